// rolvanta-sim ended by a signal: the process ends as the signal ends it, and its
// temporary folder is gone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/tool/tool_test.h"

namespace {

using namespace tooltest;

struct SignalCase {
    const char* name;
    int signal;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

constexpr SignalCase ENDING_SIGNALS[] = {
    {"Interrupt", SIGINT}, {"Terminate", SIGTERM}, {"HangUp", SIGHUP}};

// rolvanta-sim itself, with TMPDIR set, the signals at their defaults (a test runner
// in the background may ignore SIGINT) and its output to /dev/null.
pid_t spawnRolvantaSim(const std::vector<std::string>& arguments, const std::string& tmpdir) {
    std::vector<std::string> words = {ROLVANTA_SIM};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = {"TMPDIR=" + tmpdir};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::string_view(*variable).rfind("TMPDIR=", 0) != 0) environment.push_back(*variable);
    }
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const SignalCase& c : ENDING_SIGNALS) sigaddset(&defaults, c.signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int error = posix_spawn(&child, argv[0], &files, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        throw std::runtime_error("cannot start " + words[0] + ": " + std::strerror(error));
    return child;
}

// A child process, killed and waited for when the object goes unless it has ended.
class ChildProcess {
public:
    explicit ChildProcess(pid_t pid) : pid_(pid) {}
    ~ChildProcess() {
        if (ended_) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // waitpid's answer.
    pid_t wait(int& status, int options = 0) {
        const pid_t answer = waitpid(pid_, &status, options);
        ended_ = ended_ || answer == pid_;
        return answer;
    }

private:
    pid_t pid_;
    bool ended_ = false;
};

class EndedBySignal : public ::testing::TestWithParam<SignalCase> {};

// A replay of hours of frames, ended by the signal once it runs: the process ends as
// the signal ends it, and its temporary folder is gone.
TEST_P(EndedBySignal, RemovesTheTemporaryFolder) {
    const TempDir dir;
    const std::string tmp = dir / "tmp";
    fs::create_directory(tmp);
    std::string script = "tap F4\n";
    for (int i = 0; i < 300; ++i) script += "wait 60000\n";
    ChildProcess child(
        spawnRolvantaSim({"replay", dir.file("hours.replay", script), "--ini",
                          dir.file("Rolvanta.ini", KEYS), "--out", dir / "out", "--no-trace"},
                         tmp));
    // The list of the files to come is written once the folder and the handlers are in
    // place, just before the frames start.
    int status = 0;
    while (!fs::exists(dir / "out/.rolvanta-replay")) {
        if (child.wait(status, WNOHANG) == child.pid())
            FAIL() << "rolvanta-sim ended before the signal, status " << status;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(filesIn(tmp).size(), 1u) << "the temporary folder while it runs";
    kill(child.pid(), GetParam().signal);
    ASSERT_EQ(child.wait(status), child.pid());
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal)
        << "status " << status;
    EXPECT_EQ(filesIn(tmp), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal, ::testing::ValuesIn(ENDING_SIGNALS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
