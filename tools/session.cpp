#include "tools/session.h"

#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "host/settings_file.h"

namespace tool {

namespace fs = std::filesystem;

namespace {

constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t ENDING_SIGNAL_COUNT = std::size(ENDING_SIGNALS);
constexpr char FOLDER_PATTERN[] = "rolvanta-sim-XXXXXX";

// The folder of the live GameFolder and its link, in plain arrays for the signal
// handler, and the handlers it replaced.
struct Folder {
    char directory[PATH_MAX];
    char link[PATH_MAX];
    struct sigaction previous[ENDING_SIGNAL_COUNT];
    bool replaced[ENDING_SIGNAL_COUNT];
};
Folder folder;

// Fit for the signal handler too: unlink, rmdir and plain stores only.
void removeFolder() {
    unlink(folder.link);
    rmdir(folder.directory);
    folder.directory[0] = folder.link[0] = '\0';
}

// Async-signal-safe calls only. The handler is reset to the default on entry
// (SA_RESETHAND) and the ending signals stay blocked until it returns, so the signal
// raised again ends the process then, as it would have without the folder.
extern "C" void removeFolderAndEnd(int signal) {
    removeFolder();
    raise(signal);
}

sigset_t endingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : ENDING_SIGNALS) sigaddset(&set, signal);
    return set;
}

// Blocks or unblocks the ending signals, so that none comes between making the folder
// and taking charge of removing it, or while it is removed.
void maskEndingSignals(int how) {
    const sigset_t set = endingSignals();
    pthread_sigmask(how, &set, nullptr);
}

// Takes the ending signals that would end the process at once; leaves those with a
// handler (SDL's turns them into a quit event, after which the folder goes as usual)
// and those ignored.
void handleEndingSignals() {
    for (std::size_t i = 0; i < ENDING_SIGNAL_COUNT; ++i) {
        sigaction(ENDING_SIGNALS[i], nullptr, &folder.previous[i]);
        folder.replaced[i] = folder.previous[i].sa_handler == SIG_DFL;
        if (!folder.replaced[i]) continue;
        struct sigaction action = {};
        action.sa_handler = removeFolderAndEnd;
        action.sa_flags = SA_RESETHAND;
        action.sa_mask = endingSignals();
        sigaction(ENDING_SIGNALS[i], &action, nullptr);
    }
}

void restoreEndingSignals() {
    for (std::size_t i = 0; i < ENDING_SIGNAL_COUNT; ++i) {
        if (folder.replaced[i]) sigaction(ENDING_SIGNALS[i], &folder.previous[i], nullptr);
        folder.replaced[i] = false;
    }
}

// Why the settings file cannot serve, or empty when it can.
std::string whyUnreadable(const std::string& iniPath) {
    std::error_code error;
    const fs::file_status status = fs::status(iniPath, error);
    if (error) return error.message();
    if (fs::is_directory(status)) return "it is a directory";
    // A device is read as the game would read it, within the read's limits; a pipe or a
    // socket would hold the plug-in's read, and the simulation with it, until a writer came.
    if (!fs::is_regular_file(status) && !fs::is_character_file(status))
        return "it is not a file or a device";
    if (!std::ifstream(iniPath)) return std::strerror(errno);
    return "";
}

// The system's temporary directory, as TMPDIR names it.
fs::path temporaryDirectory() {
    std::error_code error;
    const fs::path directory = fs::temp_directory_path(error);
    if (error) {
        const char* named = std::getenv("TMPDIR");
        throw std::runtime_error(
            "cannot use the temporary directory" +
            (named != nullptr ? " TMPDIR=" + std::string(named) : std::string()) + ": " +
            error.message());
    }
    return directory;
}

// Makes the folder with the link in it; throws with the folder gone.
void makeFolder(const fs::path& target) {
    const std::string directory = (temporaryDirectory() / FOLDER_PATTERN).string();
    const std::string link = directory + "/" + SETTINGS_FILE_NAME;
    if (link.size() >= sizeof folder.link)
        throw std::runtime_error("the temporary directory's path is too long: " + directory);
    std::strcpy(folder.directory, directory.c_str());
    if (mkdtemp(folder.directory) == nullptr) {
        const std::string reason = std::strerror(errno);
        folder.directory[0] = '\0';
        throw std::runtime_error("cannot make a working folder " + directory + ": " + reason);
    }
    std::strcpy(folder.link, (std::string(folder.directory) + "/" + SETTINGS_FILE_NAME).c_str());
    if (symlink(target.c_str(), folder.link) != 0) {
        const std::string reason = std::strerror(errno);
        const std::string made = folder.directory;
        removeFolder();
        throw std::runtime_error("cannot set up the working folder " + made + ": " + reason);
    }
}

}  // namespace

GameFolder::GameFolder(const std::string& iniPath) {
    const std::string unreadable = whyUnreadable(iniPath);
    if (!unreadable.empty())
        throw std::runtime_error("cannot read settings file " + iniPath + ": " + unreadable);
    const fs::path target = fs::absolute(iniPath);
    maskEndingSignals(SIG_BLOCK);
    try {
        makeFolder(target);
    } catch (...) {
        maskEndingSignals(SIG_UNBLOCK);
        throw;
    }
    path_ = folder.directory;
    handleEndingSignals();
    maskEndingSignals(SIG_UNBLOCK);
}

GameFolder::~GameFolder() {
    maskEndingSignals(SIG_BLOCK);
    restoreEndingSignals();
    removeFolder();
    maskEndingSignals(SIG_UNBLOCK);
}

SettingsSnapshot readSettingsLikeThePlugin(const std::string& gameFolder, const sim::World& world) {
    sim::HostOptions options;
    options.gameFolder = gameFolder;
    sim::resetPluginGlobals();
    sim::Host& host = sim::host();
    host.reset(options);
    host.world() = world;
    SettingsSnapshot snapshot;
    host.runOnScriptFiber([&snapshot] {
        readSettings(snapshot.bindings);
        std::copy(std::begin(favoriteModels), std::end(favoriteModels), snapshot.favorites);
    });
    host.reset();
    sim::resetPluginGlobals();
    return snapshot;
}

sim::Host& startPlugin(const sim::HostOptions& options) {
    sim::resetPluginGlobals();
    sim::Host& host = sim::host();
    host.reset(options);
    sim::loadPlugin();
    return host;
}

sim::Host& startPluginIn(const std::string& gameFolder, ScreenSize screen, bool recordCalls) {
    sim::HostOptions options;
    options.recordCalls = recordCalls;
    options.recordFrames = false;
    options.gameFolder = gameFolder;
    sim::Host& host = startPlugin(options);
    host.world().screenWidth = screen.width;
    host.world().screenHeight = screen.height;
    return host;
}

}  // namespace tool
