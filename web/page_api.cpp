// What the settings page calls in its WebAssembly module: the settings checker of
// `rolvanta-sim check` on the file as edited, the edits themselves, the key names and
// the catalogue the page offers, and the preview, the plug-in itself on the simulated
// host, driven by the page's keyboard and drawn by the page.
//
// Every function answers through one buffer, read by the page with resultData() and
// resultSize() before its next call: UTF-8 text or JSON, or the file's bytes. Texts the
// plug-in draws are 8-bit and go to the page as Latin-1.
#include <emscripten/emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "checker/check_command.h"
#include "checker/ini_check.h"
#include "editor/settings_edit.h"
#include "host/hostlib.h"
#include "host/settings_file.h"
#include "menu/menus.h"
#include "settings/settings.h"
#include "settings/settings_line.h"
#include "sim/host.h"
#include "sim/world.h"
#include "toolkit/json.h"
#include "toolkit/keys.h"
#include "tools/catalogue_models.h"
#include "tools/linked_plugin.h"
#include "tools/menu_screen.h"
#include "tools/panel.h"
#include "tools/session.h"
#include "tools/settings_watch.h"
#include "tools/trace_line.h"
#include "vehicles/catalogue.h"

namespace {

// The folder of the checked file and the simulated game's folder, in Emscripten's
// in-memory file system.
constexpr char CHECK_FOLDER[] = "/your game folder";
constexpr char GAME_FOLDER[] = "/game";
constexpr mode_t FOLDER_MODE = 0755;
// The name the report gives the file, as `rolvanta-sim check Rolvanta.ini` does.
constexpr char CHECKED_NAME[] = "Rolvanta.ini";
constexpr char CHECK_PROGRAM[] = "rolvanta-sim check";
// The preview's frames run at most per call, so a page that was hidden catches up
// without a long stall.
constexpr int MOST_FRAMES_PER_STEP = 30;
// The preview's picture at the size rolvanta-sim's play and replay draw: the game screen
// with the panel beside it.
constexpr int PREVIEW_WIDTH = tool::ScreenSize().width + tool::PANEL_WIDTH;
constexpr int PREVIEW_HEIGHT = tool::ScreenSize().height;

std::string result;
// The settings file as edited, or when it goes on past tool::CHECKED_BYTES its start, all
// that the plug-in and the checker read: the page keeps the rest and saves it after this.
std::string file;
bool fileGoesOn = false;
// The file's name, which the checker's rules on names look at.
std::string fileName = CHECKED_NAME;

std::string folderFile(const char* folder, const std::string& name = SETTINGS_FILE_NAME) {
    return std::string(folder) + "/" + name;
}

// The page cannot see the player's game folder: it checks the file as it will stand there
// once saved, beside the plug-in file and the script host library.
void placeGameFolderFiles() {
    for (const char* name : tool::GAME_FOLDER_FILES)
        std::fclose(std::fopen(folderFile(CHECK_FOLDER, name).c_str(), "ab"));
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string json(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string json(const sim::Colour& colour) {
    return "[" + std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
           std::to_string(colour.blue) + "," + std::to_string(colour.alpha) + "]";
}

std::string json(tool::Rgba colour) {
    return "[" + std::to_string(colour.r) + "," + std::to_string(colour.g) + "," +
           std::to_string(colour.b) + "," + std::to_string(colour.a) + "]";
}

// The preview: the plug-in loaded into the simulated host, its game in GAME_FOLDER.
struct Preview {
    std::unique_ptr<tool::SettingsWatch> settings;
    std::set<std::int32_t> held;
    std::vector<std::string> frameCalls;  // the calls of the last frame that drew
};
Preview preview;

void startPreview(tool::ScreenSize screen) {
    sim::HostOptions options;
    options.recordFrames = false;
    options.gameFiles = {{SETTINGS_FILE_NAME, folderFile(GAME_FOLDER)}};
    sim::Host& host = sim::host();
    host.reset(options);
    host.world().screenWidth = screen.width;
    host.world().screenHeight = screen.height;
    tool::addCatalogue(host.world());
    sim::loadPlugin(tool::LINKED_PLUGIN);
    preview.settings = std::make_unique<tool::SettingsWatch>(folderFile(GAME_FOLDER));
    preview.held.clear();
    preview.frameCalls.clear();
}

void stepPreview() {
    sim::Host& host = sim::host();
    host.step();
    preview.settings->update();
    if (!host.lastFrame().items.empty()) {
        preview.frameCalls.clear();
        for (const sim::NativeCallRecord& call : host.calls())
            preview.frameCalls.push_back(tool::traceLine(call));
    }
    host.clearCalls();
}

// The menu a frame shows, as the preview's text equivalent reads it.
std::string menuJson(const tool::MenuScreen& menu) {
    std::string out = "{\"title\":" + tool::jsonString(menu.title, tool::JsonText::Latin1) +
                      ",\"active\":" + std::to_string(menu.active) + ",\"entries\":[";
    for (std::size_t i = 0; i < menu.entries.size(); ++i)
        out += (i == 0 ? "" : ",") + tool::jsonString(menu.entries[i], tool::JsonText::Latin1);
    return out + "]}";
}

std::string frameJson() {
    sim::Host& host = sim::host();
    std::string out = "{\"screen\":[" + std::to_string(host.world().screenWidth) + "," +
                      std::to_string(host.world().screenHeight) +
                      "],\"frame\":" + std::to_string(host.frameIndex()) + ",\"items\":[";
    bool first = true;
    for (const sim::DrawItem& item : host.lastFrame().items) {
        out += first ? "" : ",";
        first = false;
        if (item.isText) {
            const sim::DrawnText& t = item.text;
            out += "{\"text\":" + tool::jsonString(t.text, tool::JsonText::Latin1) +
                   ",\"x\":" + json(t.x) + ",\"y\":" + json(t.y) +
                   ",\"height\":" + json(sim::World::lineHeightForScale(t.scale)) +
                   ",\"font\":" + std::to_string(t.font) + ",\"colour\":" + json(t.colour) + "}";
        } else {
            const sim::DrawnRect& r = item.rect;
            out += "{\"centreX\":" + json(r.centreX) + ",\"centreY\":" + json(r.centreY) +
                   ",\"width\":" + json(r.width) + ",\"height\":" + json(r.height) +
                   ",\"colour\":" + json(r.colour) + "}";
        }
    }
    out += "],\"panel\":[";
    first = true;
    tool::PanelInfo panel = tool::currentPanel(host, *preview.settings, preview.held);
    panel.title = "Rolvanta preview";
    panel.showSeconds = false;
    for (const tool::PanelText& text : tool::panelTexts(panel)) {
        out += first ? "" : ",";
        first = false;
        out += "{\"row\":" + std::to_string(text.row) +
               ",\"indent\":" + std::to_string(text.indent) +
               ",\"bold\":" + (text.bold ? "true" : "false") +
               ",\"colour\":" + json(tool::inkColour(text.ink)) +
               ",\"text\":" + tool::jsonString(text.text, tool::JsonText::Latin1) + "}";
    }
    out += "],\"menu\":" + menuJson(tool::readMenu(host.lastFrame()));
    const std::vector<sim::Vehicle>& vehicles = host.world().vehicles;
    out += ",\"vehicleCount\":" + std::to_string(vehicles.size()) + ",\"lastVehicle\":" +
           tool::jsonString(vehicles.empty() ? "" : vehicles.back().model, tool::JsonText::Latin1);
    out += ",\"calls\":[";
    first = true;
    for (const std::string& call : preview.frameCalls) {
        out += (first ? "" : ",") + tool::jsonString(call);
        first = false;
    }
    return out + "]}";
}

// An edit's answer: 1 when the plug-in reads the edit from the file, else 0 and the file
// as it was; the result holds the players' words for it (editor::Edited), "" for none.
int edited(editor::Edited edit) {
    file = std::move(edit.file);
    result = std::move(edit.words);
    return edit.made ? 1 : 0;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* resultData() { return result.data(); }
EMSCRIPTEN_KEEPALIVE int resultSize() { return static_cast<int>(result.size()); }
// A buffer of `size` bytes for the page to fill, and to free.
EMSCRIPTEN_KEEPALIVE char* allocate(int size) { return new char[size > 0 ? size : 1]; }
EMSCRIPTEN_KEEPALIVE void release(char* buffer) { delete[] buffer; }

// The file as edited: set by the page, changed by the edits below, read back to save. With
// `goesOn`, `bytes` are its first tool::CHECKED_BYTES, and the page keeps the rest.
EMSCRIPTEN_KEEPALIVE void setFile(const char* bytes, int size, int goesOn) {
    file.assign(bytes, static_cast<std::size_t>(size));
    fileGoesOn = goesOn != 0;
}
EMSCRIPTEN_KEEPALIVE void getFile() { result = file; }
// The file's name, as the player's system gives it; Rolvanta.ini when it gives none.
EMSCRIPTEN_KEEPALIVE void setFileName(const char* name) {
    std::remove(fileName.c_str());
    fileName = *name != '\0' ? name : CHECKED_NAME;
    placeGameFolderFiles();
}
// 0: the page edits the file; else a tool::FileKind, why it is open to look at only.
EMSCRIPTEN_KEEPALIVE int fileProblem() { return static_cast<int>(tool::fileKind(file)); }

// The report of `rolvanta-sim check` on the file under its name, as text or (json) as
// JSON; returns its exit status.
EMSCRIPTEN_KEEPALIVE int check(int asJson) {
    writeFile(folderFile(CHECK_FOLDER, fileName), file);
    std::vector<std::string> arguments = {fileName};
    if (asJson != 0) arguments.emplace_back("--json");
    std::ostringstream out, err;
    int status;
    try {
        status = tool::checkCommand(arguments, out, err, CHECK_PROGRAM);
    } catch (const std::exception& error) {
        err << CHECK_PROGRAM << ": " << error.what() << "\n";
        status = 2;
    }
    result = out.str() + err.str();
    return status;
}

// What each line of the file is read for: {"lines": [{"slot", "favourites", "word"}]},
// slot -1 for none, favourites numbered from 0, in the plug-in's numbering of lines.
EMSCRIPTEN_KEEPALIVE void describeLines() {
    result = "{\"lines\":[";
    bool first = true;
    for (const editor::LineRole& role : editor::lineRoles(file)) {
        result += (first ? "" : ",") + std::string("{\"slot\":") + std::to_string(role.slot) +
                  ",\"favourites\":[";
        for (std::size_t i = 0; i < role.favourites.size(); ++i)
            result += (i == 0 ? "" : ",") + std::to_string(role.favourites[i]);
        result += "],\"word\":" + tool::jsonString(role.word, tool::JsonText::Latin1) + "}";
        first = false;
    }
    result += "]}";
}

EMSCRIPTEN_KEEPALIVE int setKey(int slot, int code) {
    if (slot < 0 || slot >= KEY_BINDING_COUNT) return 0;
    return edited(editor::keyEdited(file, slot, code, fileGoesOn));
}
// An empty name clears the favourite.
EMSCRIPTEN_KEEPALIVE int setFavourite(int index, const char* name) {
    if (index < 0 || index >= FAVORITE_COUNT) return 0;
    return edited(editor::favouriteEdited(file, index, name, fileGoesOn));
}

// The facts the page shows and goes by, each from its one table: the buttons (name, the
// checker's short words and the players' sentence), the favourites' keys, every code of
// the keyboard table with its name and whether the game's keyboard handler can ever see
// it down, the plug-in's read limits and how much of a file the page holds, the catalogue's
// size, the favourites menu's title, the host library's file, the words for each file
// problem, the button that opens the menu, what the menu shows for a favourite it rejects
// and the files the checker looks for beside the settings file.
EMSCRIPTEN_KEEPALIVE void describeFacts() {
    result = "{\"buttons\":[";
    for (int slot = 0; slot < KEY_BINDING_COUNT; ++slot) {
        result += (slot == 0 ? "" : ",") + std::string("{\"name\":") +
                  tool::jsonString(KEY_BINDING_NAMES[slot]) +
                  ",\"purpose\":" + tool::jsonString(tool::BUTTON_PURPOSES[slot]) +
                  ",\"sentence\":" + tool::jsonString(tool::BUTTON_SENTENCES[slot]) + "}";
    }
    result += "],\"favouriteKeys\":[";
    for (int index = 0; index < FAVORITE_COUNT; ++index)
        result += (index == 0 ? "" : ",") + tool::jsonString(FAVORITE_KEY_NAMES[index]);
    result += "],\"firstKeyCode\":" + std::to_string(tool::FIRST_KEY_CODE) +
              ",\"limit\":" + std::to_string(tool::KEY_CODE_LIMIT) + ",\"keys\":[";
    for (std::int32_t code = 0; code < tool::KEY_CODE_LIMIT; ++code) {
        const char* name = tool::keyName(code);
        result += (code == 0 ? "" : ",") + std::string("{\"code\":") + std::to_string(code) +
                  ",\"name\":" + (name == nullptr ? "null" : tool::jsonString(name)) +
                  ",\"neverDown\":" + (tool::isNeverDown(code) ? "true" : "false") + "}";
    }
    result += "],\"fileLimit\":" + std::to_string(SETTINGS_FILE_LIMIT) +
              ",\"lineLimit\":" + std::to_string(SETTINGS_LINE_LIMIT) +
              ",\"heldBytes\":" + std::to_string(tool::CHECKED_BYTES) +
              ",\"modelCount\":" + std::to_string(tool::catalogueModelCount()) +
              ",\"favouritesTitle\":" +
              tool::jsonString(titleWords(FAVORITES_MENU_TITLE), tool::JsonText::Latin1) +
              ",\"hostLibrary\":" + tool::jsonString(HOST_LIBRARY_FILE_NAME) +
              ",\"activateSlot\":" + std::to_string(KEY_ACTIVATE) +
              ",\"favouriteRejected\":" + tool::jsonString(FAVORITE_REJECTED) + ",\"problems\":[";
    for (int problem = 0; problem < static_cast<int>(tool::FileKind::Count); ++problem)
        result += (problem == 0 ? "" : ",") + tool::jsonString(editor::FILE_PROBLEM_WORDS[problem]);
    result += "],\"gameFolderFiles\":[";
    for (int i = 0; i < tool::GAME_FOLDER_FILE_COUNT; ++i)
        result += (i == 0 ? "" : ",") + tool::jsonString(tool::GAME_FOLDER_FILES[i]);
    result += "]}";
}

// The catalogue's pages: caption and model names.
EMSCRIPTEN_KEEPALIVE void describeCatalogue() {
    result = "[";
    for (int page = 0; page < VEHICLE_CATEGORY_COUNT; ++page) {
        const VehicleCategory& category = vehicleCatalogue[page];
        result += (page == 0 ? "" : ",") + std::string("{\"caption\":") +
                  tool::jsonString(titleWords(category.caption), tool::JsonText::Latin1) +
                  ",\"names\":[";
        for (int i = 0; i < category.count; ++i)
            result +=
                (i == 0 ? "" : ",") + tool::jsonString(category.names[i], tool::JsonText::Latin1);
        result += "]}";
    }
    result += "]";
}

// The preview, started afresh on the game screen rolvanta-sim's play and replay start with.
EMSCRIPTEN_KEEPALIVE void previewStart() { startPreview(tool::ScreenSize()); }
// The file as edited, where the plug-in reads it, as a save in the game's folder would.
EMSCRIPTEN_KEEPALIVE void previewUseFile() { writeFile(folderFile(GAME_FOLDER), file); }
EMSCRIPTEN_KEEPALIVE void previewKey(int code, int down) {
    if (code <= 0 || code >= tool::KEY_CODE_LIMIT) return;
    sim::Host& host = sim::host();
    if (down != 0 && preview.held.insert(code).second) host.press(static_cast<std::uint32_t>(code));
    if (down == 0 && preview.held.erase(code) != 0) host.release(static_cast<std::uint32_t>(code));
}
// Runs `frames` frames (at most MOST_FRAMES_PER_STEP) of the host's frame time.
EMSCRIPTEN_KEEPALIVE void previewStep(int frames) {
    for (int i = 0; i < std::min(frames, MOST_FRAMES_PER_STEP); ++i) stepPreview();
}
EMSCRIPTEN_KEEPALIVE int previewFrameMs() { return static_cast<int>(sim::HostOptions().frameMs); }
// The last frame's drawing, the panel, and the native calls of the last frame that drew,
// as trace.txt writes them.
EMSCRIPTEN_KEEPALIVE void previewFrame() { result = frameJson(); }
// The colours around the game screen, the panel's geometry, the picture's size and the
// frames the page runs at most between two of its ticks.
EMSCRIPTEN_KEEPALIVE void previewLayout() {
    result = "{\"backdrop\":" + json(tool::BACKDROP) + ",\"letterbox\":" + json(tool::LETTERBOX) +
             ",\"panelBack\":" + json(tool::PANEL_BACK) +
             ",\"panelRule\":" + json(tool::PANEL_RULE) +
             ",\"panelWidth\":" + std::to_string(tool::PANEL_WIDTH) +
             ",\"panelMargin\":" + std::to_string(tool::PANEL_MARGIN) +
             ",\"panelTextHeight\":" + std::to_string(tool::PANEL_TEXT_HEIGHT) +
             ",\"panelLineHeight\":" + std::to_string(tool::PANEL_LINE_HEIGHT) +
             ",\"panelHeight\":" + std::to_string(tool::PANEL_NATURAL_HEIGHT) +
             ",\"panelSmallestScale\":" + json(tool::PANEL_SMALLEST_SCALE) +
             ",\"width\":" + std::to_string(PREVIEW_WIDTH) +
             ",\"height\":" + std::to_string(PREVIEW_HEIGHT) +
             ",\"mostFramesPerStep\":" + std::to_string(MOST_FRAMES_PER_STEP) + "}";
}

}  // extern "C"

int main() {
    // The folders exist before the first check or preview.
    mkdir(CHECK_FOLDER, FOLDER_MODE);
    mkdir(GAME_FOLDER, FOLDER_MODE);
    placeGameFolderFiles();
    // The checker names the file as it is given, relative to here.
    chdir(CHECK_FOLDER);
    return 0;
}
