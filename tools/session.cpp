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
#include <string_view>
#include <system_error>

#include "checker/arguments.h"
#include "checker/named_file.h"
#include "host/settings_file.h"
#include "tools/catalogue_models.h"
#include "tools/linked_plugin.h"

namespace tool {

namespace fs = std::filesystem;

namespace {

constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::size_t ENDING_SIGNAL_COUNT = std::size(ENDING_SIGNALS);
// A folder's name: the prefix, the pid of the run that made it, '-' and six random
// characters.
constexpr char FOLDER_PREFIX[] = "rolvanta-sim-";
constexpr char DEFAULT_TEMPORARY_DIRECTORY[] = "/tmp";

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

// Why the settings file cannot serve, or empty when it can. The plug-in reads it again
// and again, so a pipe cannot serve.
std::string whyUnreadable(const std::string& iniPath) {
    const std::string unfit = whyNotAnInput(iniPath, InputUse::ReadAgain);
    if (!unfit.empty()) return unfit;
    if (!std::ifstream(iniPath)) return std::strerror(errno);
    return "";
}

// The system's temporary directory: TMPDIR when it is set and not empty, else /tmp.
fs::path temporaryDirectory() {
    const char* named = std::getenv("TMPDIR");
    const bool set = named != nullptr && named[0] != '\0';
    const fs::path directory = set ? named : DEFAULT_TEMPORARY_DIRECTORY;
    std::error_code error;
    if (!fs::is_directory(directory, error)) {
        const std::string why =
            error ? error.message() : std::make_error_code(std::errc::not_a_directory).message();
        throw std::runtime_error(
            "cannot use the temporary directory" +
            (set ? " TMPDIR=" + directory.string() : " " + directory.string()) + ": " + why);
    }
    return directory;
}

// The pid in a folder's name, as FOLDER_PREFIX, the pid and '-' make it; 0 when the name
// is not one of ours.
pid_t ownerOf(const std::string& name) {
    if (name.rfind(FOLDER_PREFIX, 0) != 0) return 0;
    const std::string_view rest = std::string_view(name).substr(std::strlen(FOLDER_PREFIX));
    const std::size_t dash = rest.find('-');
    int pid = 0;
    if (dash == std::string_view::npos || !readNumber(rest.substr(0, dash), 1, INT_MAX, pid))
        return 0;
    return pid;
}

// A process killed by SIGKILL cannot remove its folder: the next run removes the folders
// of runs that no longer exist, holding nothing but the link.
void removeFoldersOfEndedRuns(const fs::path& directory) {
    std::error_code error;
    for (fs::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        const pid_t owner = ownerOf(entry->path().filename().string());
        if (owner == 0 || kill(owner, 0) == 0 || errno != ESRCH) continue;
        unlink((entry->path() / SETTINGS_FILE_NAME).c_str());
        rmdir(entry->path().c_str());
    }
}

// Makes the folder with the link in it; throws with the folder gone.
void makeFolder(const fs::path& target) {
    const fs::path temporary = temporaryDirectory();
    removeFoldersOfEndedRuns(temporary);
    const std::string directory =
        (temporary / (FOLDER_PREFIX + std::to_string(getpid()) + "-XXXXXX")).string();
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
    freshPluginGlobals();
    sim::Host& host = sim::host();
    host.reset(options);
    host.world() = world;
    SettingsSnapshot snapshot;
    host.runOnScriptFiber([&snapshot] {
        readSettings(snapshot.bindings);
        std::copy(std::begin(favoriteModels), std::end(favoriteModels), snapshot.favorites);
    });
    host.reset();
    freshPluginGlobals();
    return snapshot;
}

SettingsSnapshot readSettingsLikeThePlugin(const std::string& gameFolder) {
    sim::World world;
    addCatalogue(world);
    return readSettingsLikeThePlugin(gameFolder, world);
}

sim::Host& startPlugin(const sim::HostOptions& options) {
    sim::Host& host = sim::host();
    host.reset(options);
    addCatalogue(host.world());
    sim::loadPlugin(LINKED_PLUGIN);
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
