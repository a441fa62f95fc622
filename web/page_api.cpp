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

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "checker/button_words.h"
#include "checker/ini_check.h"
#include "checker/report.h"
#include "editor/settings_edit.h"
#include "harness/catalogue_models.h"
#include "harness/menu_screen.h"
#include "harness/panel.h"
#include "harness/session.h"
#include "harness/settings_watch.h"
#include "harness/trace_line.h"
#include "host/hostlib.h"
#include "host/settings_file.h"
#include "menu/menu_frame.h"
#include "menu/menu_line.h"
#include "menu/menus.h"
#include "settings/settings.h"
#include "settings/settings_line.h"
#include "sim/host.h"
#include "sim/world.h"
#include "toolkit/json.h"
#include "toolkit/keys.h"
#include "vehicles/catalogue.h"
#include "web/page_check.h"

namespace {

// The folder of the checked file and the simulated game's folder, in Emscripten's
// in-memory file system.
constexpr char CHECK_FOLDER[] = "/your game folder";
constexpr char GAME_FOLDER[] = "/game";
constexpr mode_t FOLDER_MODE = 0755;
// The name the report gives the file, as `rolvanta-sim check Rolvanta.ini` does.
constexpr char CHECKED_NAME[] = "Rolvanta.ini";
// The preview's frames run at most per call, so a page that was hidden catches up
// without a long stall.
constexpr int MOST_FRAMES_PER_STEP = 30;
// The game screen's height, as rolvanta-sim's play and replay draw it.
constexpr int PREVIEW_HEIGHT = harness::ScreenSize().height;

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

using tool::Json;

// The plug-in's 8-bit texts, one character a byte.
Json latin1(std::string_view text) { return tool::jsonText(text, tool::JsonText::Latin1); }

Json json(const Colour& colour) { return {colour.red, colour.green, colour.blue, colour.alpha}; }

// The preview: the plug-in loaded into the simulated host, its game in GAME_FOLDER.
struct Preview {
    std::unique_ptr<harness::SettingsWatch> settings;
    std::set<std::int32_t> held;
    std::vector<std::string> frameCalls;  // the calls of the last frame that drew
    std::string hashed;                   // the model name hashed last
    std::string creating;                 // the model whose vehicle is being created, or ""
};
Preview preview;

void startPreview(harness::ScreenSize screen) {
    harness::startPluginIn(folderFile(GAME_FOLDER), screen, true);
    preview.settings = std::make_unique<harness::SettingsWatch>(folderFile(GAME_FOLDER));
    preview.held.clear();
    preview.frameCalls.clear();
    preview.creating.clear();
}

// A vehicle is being created from the model's request to its release, frames in which
// the plug-in draws nothing.
void followCreation(const sim::NativeCallRecord& call) {
    if (call.name == "hashModelName" && !call.texts.empty()) preview.hashed = call.texts[0];
    if (call.name == "requestModelLoad") preview.creating = preview.hashed;
    if (call.name == "releaseModel") preview.creating.clear();
}

void stepPreview() {
    sim::Host& host = sim::host();
    host.step();
    preview.settings->update();
    for (const sim::NativeCallRecord& call : host.calls()) followCreation(call);
    if (!host.lastFrame().items.empty()) {
        preview.frameCalls.clear();
        for (const sim::NativeCallRecord& call : host.calls())
            preview.frameCalls.push_back(harness::traceLine(call));
    }
    host.clearCalls();
}

// The menu a frame shows, as the preview's text equivalent reads it.
Json menuJson(const harness::MenuScreen& menu) {
    return {{"title", latin1(menu.title)},
            {"active", menu.active},
            {"entries",
             tool::jsonArray(menu.entries.size(), [&](int i) { return latin1(menu.entries[i]); })}};
}

Json itemJson(const sim::DrawItem& item) {
    if (item.isText) {
        const sim::DrawnText& t = item.text;
        return {{"text", latin1(t.text)},
                {"x", t.x},
                {"y", t.y},
                {"height", sim::World::lineHeightForScale(t.scale)},
                {"font", t.font},
                {"colour", json(t.colour)}};
    }
    const sim::DrawnRect& r = item.rect;
    return {{"centreX", r.centreX},
            {"centreY", r.centreY},
            {"width", r.width},
            {"height", r.height},
            {"colour", json(r.colour)}};
}

Json panelJson(sim::Host& host) {
    harness::PanelInfo panel = harness::currentPanel(host, *preview.settings, preview.held);
    panel.title = "Rolvanta preview";
    panel.showSeconds = false;
    const std::vector<harness::PanelText> texts = harness::panelTexts(panel);
    return tool::jsonArray(texts.size(), [&](int i) {
        const harness::PanelText& text = texts[i];
        return Json{{"row", text.row},
                    {"indent", text.indent},
                    {"bold", text.bold},
                    {"colour", json(harness::inkColour(text.ink))},
                    {"text", latin1(text.text)}};
    });
}

Json frameJson() {
    sim::Host& host = sim::host();
    const std::vector<sim::DrawItem>& items = host.lastFrame().items;
    const std::vector<sim::Vehicle>& vehicles = host.world().vehicles;
    return {{"screen", {host.world().screenWidth, host.world().screenHeight}},
            {"frame", host.frameIndex()},
            {"items", tool::jsonArray(items.size(), [&](int i) { return itemJson(items[i]); })},
            {"panel", panelJson(host)},
            {"menu", menuJson(harness::readMenu(host.lastFrame()))},
            {"vehicleCount", vehicles.size()},
            {"lastVehicle", latin1(vehicles.empty() ? "" : vehicles.back().model)},
            {"creating", latin1(preview.creating)},
            {"calls", tool::jsonArray(preview.frameCalls.size(),
                                      [](int i) { return preview.frameCalls[i]; })}};
}

// A code of the keyboard table: its name, null for none, and whether the game's keyboard
// handler can ever see it down.
Json keyJson(int code) {
    const char* name = tool::keyName(code);
    return {{"code", code},
            {"name", name == nullptr ? Json() : Json(name)},
            {"neverDown", tool::isNeverDown(code)}};
}

// The checker's analysis of the file as edited, under its name, as `rolvanta-sim check`
// makes it; kept until either changes, as the page asks for both reports of a change.
struct Analysis {
    std::string file, name;
    std::optional<tool::CheckReport> report;  // none: the file cannot be read
};
std::optional<Analysis> analysis;

// The analysis of the file as it stands, or null when it cannot be read (checkCommand
// then says why, as the command does).
const tool::CheckReport* analysed() {
    if (!analysis || analysis->file != file || analysis->name != fileName) {
        writeFile(folderFile(CHECK_FOLDER, fileName), file);
        analysis = Analysis{file, fileName, page::analysis(fileName)};
    }
    return analysis->report ? &*analysis->report : nullptr;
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
// JSON; returns its exit status. One change's two reports share one analysis.
EMSCRIPTEN_KEEPALIVE int check(int asJson) {
    const tool::CheckReport* report = analysed();
    if (report == nullptr) return page::checkCommandOn(fileName, asJson != 0, result);
    std::ostringstream out;
    asJson != 0 ? tool::printReportJson(*report, out) : tool::printReport(*report, out);
    result = out.str();
    return report->exitCode();
}

// What each line of the file is read for: {"lines": [{"slot", "favourites", "word"}]},
// slot -1 for none, favourites numbered from 0, in the plug-in's numbering of lines.
EMSCRIPTEN_KEEPALIVE void describeLines() {
    const std::vector<editor::LineRole> roles = editor::lineRoles(file);
    result = Json{
        {"lines", tool::jsonArray(roles.size(), [&](int i) {
             return Json{{"slot", roles[i].slot},
                         {"favourites", roles[i].favorites},
                         {"word", latin1(roles[i].word)}};
         })}}.dump();
}

EMSCRIPTEN_KEEPALIVE int setKey(int slot, int code) {
    if (slot < 0 || slot >= KEY_BINDING_COUNT) return 0;
    return edited(editor::keyEdited(file, slot, code, fileGoesOn));
}
// An empty name clears the favourite.
EMSCRIPTEN_KEEPALIVE int setFavourite(int index, const char* name) {
    if (index < 0 || index >= FAVORITE_COUNT) return 0;
    return edited(editor::favoriteEdited(file, index, name, fileGoesOn));
}

// The facts the page shows and goes by, each from its one table: the buttons (name, the
// checker's short words and the players' sentence), the favourites' keys, every code of
// the keyboard table with its name and whether the game's keyboard handler can ever see
// it down, the plug-in's read limits and how much of a file the page holds, the catalogue's
// size, the favourites menu's title, the host library's file, the words for each file
// problem and for a name that 8-bit text cannot hold, the button that opens the menu, what
// the menu shows for a favourite it rejects and the files the checker looks for beside the
// settings file.
EMSCRIPTEN_KEEPALIVE void describeFacts() {
    result = Json{{"buttons", tool::jsonArray(KEY_BINDING_COUNT,
                                              [](int slot) {
                                                  return Json{
                                                      {"name", KEY_BINDING_NAMES[slot]},
                                                      {"purpose", tool::BUTTON_PURPOSES[slot]},
                                                      {"sentence", tool::BUTTON_SENTENCES[slot]}};
                                              })},
                  {"favouriteKeys", FAVORITE_KEY_NAMES},
                  {"firstKeyCode", tool::FIRST_KEY_CODE},
                  {"limit", tool::KEY_CODE_LIMIT},
                  {"keys", tool::jsonArray(tool::KEY_CODE_LIMIT, keyJson)},
                  {"fileLimit", SETTINGS_FILE_LIMIT},
                  {"lineLimit", SETTINGS_LINE_LIMIT},
                  {"heldBytes", tool::CHECKED_BYTES},
                  {"modelCount", tool::catalogueModelCount()},
                  {"favouritesTitle", latin1(titleWords(FAVORITES_MENU_TITLE))},
                  {"hostLibrary", HOST_LIBRARY_FILE_NAME},
                  {"activateSlot", KEY_ACTIVATE},
                  {"favouriteRejected", FAVORITE_REJECTED},
                  {"problems", editor::FILE_PROBLEM_WORDS},
                  {"nameNot8Bit", editor::NAME_NOT_8_BIT},
                  {"gameFolderFiles", tool::GAME_FOLDER_FILES}}
                 .dump();
}

// The catalogue's pages: caption and model names.
EMSCRIPTEN_KEEPALIVE void describeCatalogue() {
    result = tool::jsonArray(CATALOGUE_PAGE_COUNT, [](int page) {
                 const CataloguePage& category = vehicleCatalogue[page];
                 return Json{{"caption", latin1(titleWords(category.caption))},
                             {"names", tool::jsonArray(category.count, [&](int i) {
                                  return latin1(category.names[i]);
                              })}};
             }).dump();
}

// The preview, started afresh on the game screen rolvanta-sim's play and replay start with.
EMSCRIPTEN_KEEPALIVE void previewStart() { startPreview(harness::ScreenSize()); }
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
EMSCRIPTEN_KEEPALIVE void previewFrame() { result = frameJson().dump(); }
// The backdrop of the game screen, the part of it the menu takes (its widest line with the
// margin left of it on both sides, the screen's height), the smallest menu text's height
// as a share of the screen's, the panel's geometry, the frames the page runs at most
// between two of its ticks, and how long the picture stays unchanged before the page
// takes the plug-in to wait for a key: longer than any menu settles, twice over.
EMSCRIPTEN_KEEPALIVE void previewLayout() {
    result = Json{{"backdrop", json(harness::BACKDROP)},
                  {"menuWidth", std::ceil(2 * MENU_LINE_LEFT + MENU_ACTIVE_LINE_WIDTH)},
                  {"height", PREVIEW_HEIGHT},
                  {"menuTextHeight", sim::World::lineHeightForScale(MENU_SCALE_PLAIN)},
                  {"panelBack", json(harness::PANEL_BACK)},
                  {"panelWidth", harness::PANEL_WIDTH},
                  {"panelMargin", harness::PANEL_MARGIN},
                  {"panelTextHeight", harness::PANEL_TEXT_HEIGHT},
                  {"panelLineHeight", harness::PANEL_LINE_HEIGHT},
                  {"panelHeight", harness::PANEL_NATURAL_HEIGHT},
                  {"mostFramesPerStep", MOST_FRAMES_PER_STEP},
                  {"quietMs", 2 * MENU_OPENING_DELAY_LONG_MS}}
                 .dump();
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
