// rolvanta-sim ended by a signal: the process ends as the signal ends it, and its
// temporary folder is gone.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <stdexcept>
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
    {"Interrupt", SIGINT}, {"Terminate", SIGTERM}, {"HangUp", SIGHUP}, {"Quit", SIGQUIT}};

pid_t spawnRolvantaSim(const std::vector<std::string>& words, const std::string& tmpdir) {
    return startRolvantaSim(words, {{"TMPDIR=" + tmpdir}}, "/dev/null", "/dev/null");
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

// A replay of hours of frames, started with its temporary folder in `tmp`, once its
// frames run.
std::unique_ptr<ChildProcess> startLongReplay(const TempDir& dir, const std::string& tmp) {
    std::string script = "tap F4\n";
    for (int i = 0; i < 300; ++i) script += "wait 60000\n";
    auto child = std::make_unique<ChildProcess>(spawnRolvantaSim(
        {"replay", dir.file("hours.replay", script), "--ini", dir.file("Rolvanta.ini", KEYS),
         "--out", dir / "out", "--no-trace", "--time-limit", "86400"},
        tmp));
    // The list of the files to come is written once the folder and the handlers are in
    // place, just before the frames start.
    int status = 0;
    while (!fs::exists(dir / "out/.rolvanta-replay")) {
        if (child->wait(status, WNOHANG) == child->pid())
            throw std::runtime_error("rolvanta-sim ended before the signal, status " +
                                     std::to_string(status));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return child;
}

class EndedBySignal : public ::testing::TestWithParam<SignalCase> {};

// Ended by the signal while its frames run: the process ends as the signal ends it,
// and its temporary folder is gone.
TEST_P(EndedBySignal, RemovesTheTemporaryFolder) {
    const TempDir dir;
    const std::string tmp = dir / "tmp";
    fs::create_directory(tmp);
    const std::unique_ptr<ChildProcess> child = startLongReplay(dir, tmp);
    EXPECT_EQ(filesIn(tmp).size(), 1u) << "the temporary folder while it runs";
    kill(child->pid(), GetParam().signal);
    int status = 0;
    ASSERT_EQ(child->wait(status), child->pid());
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal)
        << "status " << status;
    EXPECT_EQ(filesIn(tmp), std::vector<std::string>{});
}

// SIGKILL cannot be caught: the folder stays until the next run, which removes the
// folders of runs that no longer exist and leaves those of runs that do.
TEST(KilledRun, NextRunRemovesItsFolder) {
    const TempDir dir;
    const std::string tmp = dir / "tmp";
    fs::create_directory(tmp);
    const std::string alive = tmp + "/rolvanta-sim-" + std::to_string(getpid()) + "-abcdef";
    fs::create_directory(alive);
    const std::unique_ptr<ChildProcess> child = startLongReplay(dir, tmp);
    kill(child->pid(), SIGKILL);
    int status = 0;
    ASSERT_EQ(child->wait(status), child->pid());
    ASSERT_EQ(filesIn(tmp).size(), 2u) << "the killed run's folder and the live one";

    const Result next = runRolvantaSim({"replay", dir.file("short.replay", "wait 100\n"), "--ini",
                                        dir / "Rolvanta.ini", "--out", dir / "out", "--no-trace"},
                                       {{"TMPDIR=" + tmp}});
    EXPECT_EQ(next.exit, 0) << next.err;
    EXPECT_EQ(filesIn(tmp), std::vector<std::string>{fs::path(alive).filename().string()});
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal, ::testing::ValuesIn(ENDING_SIGNALS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
