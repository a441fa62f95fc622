// The simulated game world: what the game does for the natives a plug-in calls, each an
// answer a plug-in's table of natives names (sim/natives_table.h), and what those calls
// did (vehicles created, sounds played, what each frame drew) for tests and tools to look
// at.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/colour.h"
#include "sim/natives_table.h"

namespace sim {

enum class ModelKind {
    Vehicle,      // passes both model checks
    ValidOnly,    // a model, but not of a vehicle
    VehicleOnly,  // reported as a vehicle model, but not a valid model
    Unknown,      // fails both checks, as any name the world has never heard of
};

constexpr int LOADS_NEVER = -1;

struct Model {
    std::string name;
    ModelKind kind = ModelKind::Vehicle;
    int loadFrames = 0;  // frames from request to loaded, or LOADS_NEVER
    bool requested = false;
    std::uint64_t loadedAtFrame = 0;
    int requests = 0;
    int releases = 0;
};

struct DrawnText {
    std::string text;
    float x, y;
    Colour colour;
    float scale;
    int font;
};

struct DrawnRect {
    float centreX, centreY, width, height;
    Colour colour;
};

// One thing drawn, in the order the plug-in asked for it.
struct DrawItem {
    bool isText;
    DrawnText text;
    DrawnRect rect;
};

struct Frame {
    std::uint64_t index = 0;
    std::uint32_t tick = 0;
    std::vector<DrawItem> items;

    std::vector<DrawnText> texts() const;
};

struct Vehicle {
    std::int32_t handle;
    std::string model;
    std::uint32_t modelHash;
    float x, y, z;
    float heading;
    bool driverSeated = false;
    bool released = false;
    std::uint64_t frame;
};

struct Sound {
    std::string name;
    std::string soundSet;
    std::uint64_t frame;
    std::uint32_t tick;
};

struct Player {
    std::int32_t handle = 0x42;
    float x = 100.0f, y = 200.0f, z = 30.0f;
    float heading = 0.0f;
    std::int32_t vehicle = 0;  // the vehicle it sits in, 0 on foot
};

struct NativeCallRecord {
    std::uint64_t frame;
    std::uint32_t tick;
    std::uint64_t hash;  // 0 for a scriptWait, which is recorded in line with the natives
    std::string name;
    std::vector<std::uint64_t> arguments;
    std::vector<std::string> texts;  // the text behind each string argument, in order
    std::string kinds;               // of the argument slots, "" for a native no table holds
};

// A new world knows no models: a plug-in's tests and tools add those its sessions use.
class World {
public:
    // What the host reports; settable by tests and tools.
    int screenWidth = 1920;
    int screenHeight = 1080;
    Player player;

    void addModel(std::string_view name, ModelKind kind, int loadFrames = 0);
    void setLoadFrames(std::string_view name, int loadFrames);
    Model* findModel(std::string_view name);
    // Lines a caption occupies when laid out; 1 unless set here.
    void setLineCount(std::string_view text, int lines);
    static float lineHeightForScale(float scale);

    // Answers one call, whose slots the host has checked against the plug-in's table, with
    // `answer` (none: junk alone); the result slots are valid until the next call.
    unsigned long long* answer(void (*answer)(World&, const NativeCall&), const NativeCall& call);
    // The answer to a native no table holds, when the host is told to go on: zero.
    unsigned long long* answerZero();

    // The result of the call under way, in its slots' lower halves; the rest stays junk.
    void setInt(std::int32_t value);
    void setFloat(float value);
    void setVector(float x, float y, float z);

    std::vector<Vehicle> vehicles;
    std::vector<Sound> sounds;
    Frame drawing;  // what the frame under way has drawn so far

    // What the game does for each native, as a plug-in's table names it (answerBy below).
    void playerCharacter(const NativeCall& call);
    void characterHeading(const NativeCall& call);
    void pointAtOffset(const NativeCall& call);
    void hashModelName(const NativeCall& call);
    void isModelValid(const NativeCall& call);
    void isVehicleModel(const NativeCall& call);
    void requestModelLoad(const NativeCall& call);
    void isModelLoaded(const NativeCall& call);
    void releaseModel(const NativeCall& call);
    void createVehicleAt(const NativeCall& call);
    void setVehicleHeading(const NativeCall& call);
    void seatCharacterInVehicle(const NativeCall& call);
    void releaseVehicle(const NativeCall& call);
    void queryScreenSize(const NativeCall& call);
    void selectTextFont(const NativeCall& call);
    void selectTextScale(const NativeCall& call);
    void selectTextColour(const NativeCall& call);
    void beginTextDraw(const NativeCall& call);
    void beginLineCount(const NativeCall& call);
    void addTextString(const NativeCall& call);
    void endTextDraw(const NativeCall& call);
    void endLineCount(const NativeCall& call);
    void getTextLineHeight(const NativeCall& call);
    void drawRectangle(const NativeCall& call);
    void playFrontendSound(const NativeCall& call);

private:
    struct TextSettings {
        int font = 0;
        float scale = 1.0f;
        Colour colour = {255, 255, 255, 255};
    };
    enum class TextCommand { None, Draw, LineCount };

    void fillWithJunk();
    Model* modelByHash(std::uint32_t hash);
    Model* modelOf(const NativeCall& call);
    void answerModelCheck(const NativeCall& call, ModelKind alsoPasses);
    bool loaded(const Model* model, std::uint64_t frame) const;
    Vehicle* vehicleByHandle(std::int32_t handle);
    void beginText(TextCommand command);
    TextSettings endText(TextCommand command, const char* fault);

    std::map<std::uint32_t, Model> models_;
    std::map<std::string, int, std::less<>> lineCounts_;
    TextSettings text_;
    TextCommand command_ = TextCommand::None;
    std::string pendingText_;
    std::int32_t nextVehicle_ = 0x1001;
    std::uint64_t junk_ = 0x5eed5eed5eed5eedull;
    unsigned long long result_[4] = {};
};

// A world's behaviour as the answer of a plug-in's table: {hash, answerBy<&World::x>}.
template <void (World::*behaviour)(const NativeCall&)>
void answerBy(World& world, const NativeCall& call) {
    (world.*behaviour)(call);
}

}  // namespace sim
