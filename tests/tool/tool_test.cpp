/*
 * Runs rolvanta-sim in two ways that both give a Result: as a function call writing to string
 * streams, or as a forked child that executes the built program with its output sent to files. For
 * the child, arguments and environment are laid out before the fork; the child then redirects,
 * resets its signals and executes, while the parent waits and reads the files back.
 */
#include "tests/tool/tool_test.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tools/commands.h"

namespace tooltest {

Result rolvantaSim(const std::vector<std::string>& words) {
    std::ostringstream out, err;
    const int exit = tool::runRolvantaSim(words, out, err);
    return {exit, out.str(), err.str()};
}

namespace {

// An ignored signal stays ignored across execve, so these are put back by hand in the child.
constexpr int DEFAULT_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
constexpr int EXEC_FAILED = 127;
constexpr int SIGNAL_STATUS_BASE = 128;
constexpr char SANITIZER_FIBER_NOTE[] = "ASan doesn't fully support makecontext/swapcontext";

// The pointers lead into `words`, which must outlive the list unchanged; execve finds the end by
// the closing null.
std::vector<char*> pointers(std::vector<std::string>& words) {
    std::vector<char*> list;
    for (std::string& word : words) list.push_back(word.data());
    list.push_back(nullptr);
    return list;
}

// The test's environment with `changes` made.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes) {
    // Without a '=' find gives npos and substr keeps the whole text, so "TMPDIR" and "TMPDIR=/x"
    // both name TMPDIR.
    const auto nameOf = [](std::string_view variable) {
        return variable.substr(0, variable.find('='));
    };
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const bool changed = std::any_of(changes.begin(), changes.end(), [&](const auto& change) {
            return nameOf(change) == nameOf(*variable);
        });
        if (!changed) environment.push_back(*variable);
    }
    // A bare "NAME" was dropped above and is not added back, which removes it; "NAME=" sets it to
    // an empty value.
    for (const std::string& change : changes) {
        if (change.find('=') != std::string::npos) environment.push_back(change);
    }
    return environment;
}

// In the child after fork: async-signal-safe calls only.
[[noreturn]] void becomeRolvantaSim(char** argv, char** envp, const ProcessOptions& options,
                                    const char* outFile, const char* errFile) {
    dup2(open(outFile, O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
    dup2(open(errFile, O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
    for (const int signal : DEFAULT_SIGNALS) std::signal(signal, SIG_DFL);
    // The signal mask also survives execve: a signal blocked in the test would otherwise stay
    // blocked in the program.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (options.fileSizeLimit >= 0) {
        const rlim_t limit = static_cast<rlim_t>(options.fileSizeLimit);
        const struct rlimit size = {limit, limit};
        setrlimit(RLIMIT_FSIZE, &size);
        std::signal(SIGXFSZ, SIG_IGN);
    }
    execve(argv[0], argv, envp);
    // _exit skips the exit handlers and stream buffers copied from the test process, which exit
    // would run and flush a second time.
    _exit(EXEC_FAILED);
}

// The error output without AddressSanitizer's note on the script fiber's context
// switches, which the sanitizer build prints once a run.
std::string withoutSanitizerNotes(const std::string& err) {
    std::string kept;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        // getline strips the line end, so it is put back; a last line without one gains it.
        if (line.find(SANITIZER_FIBER_NOTE) == std::string::npos) kept += line + "\n";
    }
    return kept;
}

}  // namespace

pid_t startRolvantaSim(const std::vector<std::string>& words, const ProcessOptions& options,
                       const std::string& outFile, const std::string& errFile) {
    std::vector<std::string> arguments = {ROLVANTA_SIM};
    arguments.insert(arguments.end(), words.begin(), words.end());
    std::vector<std::string> environment = environmentWith(options.environment);
    // Built before the fork because allocating memory is not async-signal-safe.
    std::vector<char*> argv = pointers(arguments), envp = pointers(environment);
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error(std::string("cannot fork: ") + std::strerror(errno));
    if (child == 0)
        becomeRolvantaSim(argv.data(), envp.data(), options, outFile.c_str(), errFile.c_str());
    return child;
}

Result runRolvantaSim(const std::vector<std::string>& words, const ProcessOptions& options) {
    const TempDir outputs;
    const pid_t child = startRolvantaSim(words, options, outputs / "out", outputs / "err");
    int status = 0;
    waitpid(child, &status, 0);
    // As in a shell: SIGTERM, 15, gives 143.
    const int exit =
        WIFEXITED(status) ? WEXITSTATUS(status) : SIGNAL_STATUS_BASE + WTERMSIG(status);
    return {exit, contents(outputs / "out"), withoutSanitizerNotes(contents(outputs / "err"))};
}

// A file that cannot be opened reads as empty text.
std::string contents(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    // The directory iterator promises no order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tooltest
