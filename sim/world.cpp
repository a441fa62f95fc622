/*
 * Plays the game's side of native calls: World::answer fills the four result slots with junk, then
 * runs one behaviour, which reads its arguments from the NativeCall, changes the world's state and
 * writes back a result if it has one. Models are keyed by the hash of their name, and vehicles are
 * found by handle, so calls refer to both by number. Text is built over several calls: the select
 * calls gather settings, a begin call opens a command, a string is added, and the matching end
 * call consumes all of it. Drawn items and sounds pile up in lists that the caller can inspect.
 */
#include "sim/world.h"

#include <cmath>
#include <numbers>

#include "host/hostlib.h"
#include "sim/fail.h"

namespace sim {

// A line of text at scale 1.0 is this high, as a fraction of the screen height.
static constexpr float LINE_HEIGHT_PER_SCALE = 0.05f;
static constexpr float DEGREES_PER_HALF_TURN = 180.0f;

std::vector<DrawnText> Frame::texts() const {
    std::vector<DrawnText> out;
    for (const DrawItem& item : items) {
        if (item.isText) out.push_back(item.text);
    }
    return out;
}

float World::lineHeightForScale(float scale) { return scale * LINE_HEIGHT_PER_SCALE; }

// Adding a name again changes its kind and load time but keeps its request state and counters.
void World::addModel(std::string_view name, ModelKind kind, int loadFrames) {
    Model& model = models_[modelNameHash(name)];
    model.name = std::string(name);
    model.kind = kind;
    model.loadFrames = loadFrames;
}

// A load already requested keeps the frame worked out at its request, unless the new value is
// LOADS_NEVER, which loaded() tests directly.
void World::setLoadFrames(std::string_view name, int loadFrames) {
    Model* model = findModel(name);
    if (model == nullptr) fail("setLoadFrames: no model named %.*s", int(name.size()), name.data());
    model->loadFrames = loadFrames;
}

Model* World::findModel(std::string_view name) { return modelByHash(modelNameHash(name)); }

Model* World::modelByHash(std::uint32_t hash) {
    // Looked up with find, since operator[] would add an empty model for every unknown hash asked
    // about.
    auto found = models_.find(hash);
    return found == models_.end() ? nullptr : &found->second;
}

Vehicle* World::vehicleByHandle(std::int32_t handle) {
    for (Vehicle& vehicle : vehicles) {
        if (vehicle.handle == handle) return &vehicle;
    }
    return nullptr;
}

void World::setLineCount(std::string_view text, int lines) {
    lineCounts_[std::string(text)] = lines;
}

unsigned long long* World::answer(void (*answer)(World&, const NativeCall&),
                                  const NativeCall& call) {
    // The junk must come first: the setters keep the high halves they find, and a behaviour that
    // sets no result leaves junk in every slot.
    fillWithJunk();
    if (answer != nullptr) answer(*this, call);
    return result_;
}

unsigned long long* World::answerZero() {
    for (auto& slot : result_) slot = 0;
    return result_;
}

// Results carry junk in every byte the plug-in must ignore: the high half of each slot
// and every slot past the result, so a decoding fault shows.
void World::fillWithJunk() {
    for (auto& slot : result_) {
        // The generator's state carries over between calls, so the junk differs from call to call
        // yet repeats from run to run.
        junk_ = junk_ * 6364136223846793005ull + 1442695040888963407ull;
        // The OR sets the lowest bit of each byte, so no junk byte is ever zero and mistaken for a
        // cleared one.
        slot = junk_ | 0x0101010101010101ull;
    }
}

void World::setInt(std::int32_t value) {
    // Going through uint32_t stops sign extension: -1 must become 0x00000000ffffffff, or the OR
    // would overwrite the junk in the high half with ones.
    result_[0] = (result_[0] & 0xffffffff00000000ull) | static_cast<std::uint32_t>(value);
}

void World::setFloat(float value) { setInt(static_cast<std::int32_t>(nativeSlot(value))); }

void World::setVector(float x, float y, float z) {
    const float xyz[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        result_[i] = (result_[i] & 0xffffffff00000000ull) | nativeSlot(xyz[i]);
    }
}

Model* World::modelOf(const NativeCall& call) {
    // A hash of 0x80000000 or more arrives as a negative integer; the cast restores the unsigned
    // key.
    return modelByHash(static_cast<std::uint32_t>(call.integer(0)));
}

// With loadFrames 3, a model requested at frame 10 is loaded from frame 13 on; with 0 it is loaded
// in the frame of its request.
bool World::loaded(const Model* model, std::uint64_t frame) const {
    return model != nullptr && model->requested && model->loadFrames != LOADS_NEVER &&
           frame >= model->loadedAtFrame;
}

void World::playerCharacter(const NativeCall&) { setInt(player.handle); }

void World::characterHeading(const NativeCall& call) {
    setFloat(call.integer(0) == player.handle ? player.heading : 0.0f);
}

// Any entity but the player's character stands at the origin with heading 0.
void World::pointAtOffset(const NativeCall& call) {
    const bool isPlayer = call.integer(0) == player.handle;
    const float h =
        (isPlayer ? player.heading : 0.0f) * std::numbers::pi_v<float> / DEGREES_PER_HALF_TURN;
    const float ox = call.real(1), oy = call.real(2), oz = call.real(3);
    const float bx = isPlayer ? player.x : 0.0f, by = isPlayer ? player.y : 0.0f,
                bz = isPlayer ? player.z : 0.0f;
    // Rotates the offset counter-clockwise by the heading, about the z axis. At (100, 200, 30)
    // with heading 90, the offset (0, 5, 0) gives about (95, 200, 30).
    setVector(bx + ox * std::cos(h) - oy * std::sin(h), by + ox * std::sin(h) + oy * std::cos(h),
              bz + oz);
}

void World::hashModelName(const NativeCall& call) {
    setInt(static_cast<std::int32_t>(modelNameHash(call.text(0))));
}

// A vehicle passes both model checks; `alsoPasses` is the kind that passes this one only.
void World::answerModelCheck(const NativeCall& call, ModelKind alsoPasses) {
    const Model* model = modelOf(call);
    setInt(model != nullptr && (model->kind == ModelKind::Vehicle || model->kind == alsoPasses));
}

void World::isModelValid(const NativeCall& call) { answerModelCheck(call, ModelKind::ValidOnly); }

void World::isVehicleModel(const NativeCall& call) {
    answerModelCheck(call, ModelKind::VehicleOnly);
}

void World::requestModelLoad(const NativeCall& call) {
    if (Model* model = modelOf(call)) {
        // Repeated requests are counted but do not restart the wait, so a plug-in may ask every
        // frame. After a release, the next request waits in full again. LOADS_NEVER wraps to the
        // frame before this one, which is why loaded() rules it out separately.
        if (!model->requested)
            model->loadedAtFrame = call.frame + static_cast<std::uint64_t>(model->loadFrames);
        model->requested = true;
        ++model->requests;
    }
}

void World::isModelLoaded(const NativeCall& call) { setInt(loaded(modelOf(call), call.frame)); }

void World::releaseModel(const NativeCall& call) {
    if (Model* model = modelOf(call)) {
        model->requested = false;
        ++model->releases;
    }
}

void World::createVehicleAt(const NativeCall& call) {
    const Model* model = modelOf(call);
    if (!loaded(model, call.frame)) {
        setInt(0);  // the game creates nothing from a model that is not in memory
        return;
    }
    // A handle is used up only when a vehicle is made. loaded() has already ruled out a null
    // model.
    Vehicle vehicle = {nextVehicle_++, model->name,  static_cast<std::uint32_t>(call.integer(0)),
                       call.real(1),   call.real(2), call.real(3),
                       0.0f,           false,        false,
                       call.frame};
    // Growing the vector can move its vehicles, so the player's link to one is kept as a handle,
    // not a pointer.
    vehicles.push_back(vehicle);
    setInt(vehicle.handle);
}

void World::setVehicleHeading(const NativeCall& call) {
    if (Vehicle* vehicle = vehicleByHandle(call.integer(0))) vehicle->heading = call.real(1);
}

void World::seatCharacterInVehicle(const NativeCall& call) {
    Vehicle* vehicle = vehicleByHandle(call.integer(1));
    if (call.integer(0) != player.handle || vehicle == nullptr) return;
    // The old seat is cleared before the new one is set, so seating the player again in the same
    // vehicle leaves it seated. On foot, handle 0 matches no vehicle created here.
    if (Vehicle* previous = vehicleByHandle(player.vehicle)) previous->driverSeated = false;
    vehicle->driverSeated = true;
    player.vehicle = vehicle->handle;
}

void World::releaseVehicle(const NativeCall& call) {
    // The handle is passed by pointer here, unlike in the other vehicle calls. The vehicle stays
    // in the list, marked.
    if (Vehicle* vehicle = vehicleByHandle(*call.integerAt(0))) vehicle->released = true;
}

void World::queryScreenSize(const NativeCall& call) {
    *call.integerAt(0) = screenWidth;
    *call.integerAt(1) = screenHeight;
}

void World::selectTextFont(const NativeCall& call) { text_.font = call.integer(0); }

void World::selectTextScale(const NativeCall& call) { text_.scale = call.real(1); }

void World::selectTextColour(const NativeCall& call) {
    text_.colour = {call.integer(0), call.integer(1), call.integer(2), call.integer(3)};
}

// Leaves the text settings alone, so those selected before the begin call still apply.
void World::beginText(TextCommand command) {
    command_ = command;
    pendingText_.clear();
}

void World::beginTextDraw(const NativeCall&) { beginText(TextCommand::Draw); }

void World::beginLineCount(const NativeCall&) { beginText(TextCommand::LineCount); }

// Replaces the pending text, so the last string added before the end call is the one used.
void World::addTextString(const NativeCall& call) { pendingText_ = call.text(0); }

// Closes the open text command, which must be `command`, and hands back its settings:
// the next command starts from the defaults.
World::TextSettings World::endText(TextCommand command, const char* fault) {
    if (command_ != command) fail("%s", fault);
    command_ = TextCommand::None;
    const TextSettings settings = text_;
    text_ = TextSettings{};
    return settings;
}

void World::endTextDraw(const NativeCall& call) {
    const TextSettings settings = endText(TextCommand::Draw, "endTextDraw without beginTextDraw");
    DrawItem item{
        true,
        {pendingText_, call.real(0), call.real(1), settings.colour, settings.scale, settings.font},
        {}};
    drawing.items.push_back(std::move(item));
}

void World::endLineCount(const NativeCall&) {
    // The returned settings are dropped, as the count depends on the exact text alone, but the
    // call still resets them for the next command.
    endText(TextCommand::LineCount, "endLineCount without beginLineCount");
    auto found = lineCounts_.find(pendingText_);
    setInt(found == lineCounts_.end() ? 1 : found->second);
}

void World::getTextLineHeight(const NativeCall& call) {
    setFloat(lineHeightForScale(call.real(0)));
}

void World::drawRectangle(const NativeCall& call) {
    DrawItem item{false,
                  {},
                  {call.real(0),
                   call.real(1),
                   call.real(2),
                   call.real(3),
                   {call.integer(4), call.integer(5), call.integer(6), call.integer(7)}}};
    // Rectangles and texts share one list, which keeps their drawing order relative to each other.
    drawing.items.push_back(std::move(item));
}

void World::playFrontendSound(const NativeCall& call) {
    sounds.push_back({call.text(1), call.text(2), call.frame, call.tick});
}

}  // namespace sim
