// The simulated game world: it answers every game function the plug-in calls, by
// hash, and keeps what those calls did (vehicles created, sounds played, what each
// frame drew) for tests and tools to look at.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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

struct Colour {
    int red, green, blue, alpha;
    bool operator==(const Colour&) const = default;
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

    // Answers one call, whose slots the host has checked against the natives' table; the
    // result slots are valid until the next call.
    unsigned long long* call(std::uint64_t hash, const std::vector<std::uint64_t>& arguments,
                             std::uint64_t frame, std::uint32_t tick);

    std::vector<Vehicle> vehicles;
    std::vector<Sound> sounds;
    Frame drawing;  // what the frame under way has drawn so far

private:
    struct TextSettings {
        int font = 0;
        float scale = 1.0f;
        Colour colour = {255, 255, 255, 255};
    };
    enum class TextCommand { None, Draw, LineCount };
    struct Call;  // one native call as its answer reads it
    using Answer = void (World::*)(const Call&);
    struct NativeAnswer {
        std::uint64_t hash;
        Answer answer;
    };
    static const NativeAnswer ANSWERS[];

    void fillWithJunk();
    void setInt(std::int32_t value);
    void setFloat(float value);
    void setVector(float x, float y, float z);
    Model* modelByHash(std::uint32_t hash);
    Model* modelOf(const Call& call);
    void answerModelCheck(const Call& call, ModelKind alsoPasses);
    bool loaded(const Model* model, std::uint64_t frame) const;
    Vehicle* vehicleByHandle(std::int32_t handle);
    void beginText(TextCommand command);
    TextSettings endText(TextCommand command, const char* fault);

    // The answers, one a native the world keeps something of or answers with a value.
    void playerCharacter(const Call& call);
    void characterHeading(const Call& call);
    void pointAtOffset(const Call& call);
    void hashModelName(const Call& call);
    void isModelValid(const Call& call);
    void isVehicleModel(const Call& call);
    void requestModelLoad(const Call& call);
    void isModelLoaded(const Call& call);
    void releaseModel(const Call& call);
    void createVehicleAt(const Call& call);
    void setVehicleHeading(const Call& call);
    void seatCharacterInVehicle(const Call& call);
    void releaseVehicle(const Call& call);
    void queryScreenSize(const Call& call);
    void selectTextFont(const Call& call);
    void selectTextScale(const Call& call);
    void selectTextColour(const Call& call);
    void beginTextDraw(const Call& call);
    void beginLineCount(const Call& call);
    void addTextString(const Call& call);
    void endTextDraw(const Call& call);
    void endLineCount(const Call& call);
    void getTextLineHeight(const Call& call);
    void drawRectangle(const Call& call);
    void playFrontendSound(const Call& call);

    std::map<std::uint32_t, Model> models_;
    std::map<std::string, int, std::less<>> lineCounts_;
    TextSettings text_;
    TextCommand command_ = TextCommand::None;
    std::string pendingText_;
    std::int32_t nextVehicle_ = 0x1001;
    std::uint64_t junk_ = 0x5eed5eed5eed5eedull;
    unsigned long long result_[4] = {};
};

}  // namespace sim
