#include "sim/world.h"

#include <cmath>
#include <cstring>

#include "sim/fail.h"
#include "sim/natives_table.h"
#include "vehicles/catalogue.h"

namespace sim {

// A line of text at scale 1.0 is this high, as a fraction of the screen height.
static constexpr float LINE_HEIGHT_PER_SCALE = 0.05f;
static constexpr float PI = 3.14159265358979f;

std::vector<DrawnText> Frame::texts() const {
    std::vector<DrawnText> out;
    for (const DrawItem& item : items) {
        if (item.isText) out.push_back(item.text);
    }
    return out;
}

std::vector<DrawnRect> Frame::rects() const {
    std::vector<DrawnRect> out;
    for (const DrawItem& item : items) {
        if (!item.isText) out.push_back(item.rect);
    }
    return out;
}

World::World() {
    for (const VehicleCategory& page : vehicleCatalogue) {
        for (int i = 0; i < page.count; ++i) addModel(page.names[i], ModelKind::Vehicle);
    }
}

// FNV-1a over the lower-cased name: the game does not care about letter case.
std::uint32_t World::hashOfName(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        hash = (hash ^ static_cast<unsigned char>(lower)) * 16777619u;
    }
    return hash;
}

float World::lineHeightForScale(float scale) { return scale * LINE_HEIGHT_PER_SCALE; }

void World::addModel(std::string_view name, ModelKind kind, int loadFrames) {
    Model& model = models_[hashOfName(name)];
    model.name = std::string(name);
    model.kind = kind;
    model.loadFrames = loadFrames;
}

void World::setLoadFrames(std::string_view name, int loadFrames) {
    Model* model = findModel(name);
    if (model == nullptr) fail("setLoadFrames: no model named %.*s", int(name.size()), name.data());
    model->loadFrames = loadFrames;
}

Model* World::findModel(std::string_view name) { return modelByHash(hashOfName(name)); }

Model* World::modelByHash(std::uint32_t hash) {
    auto found = models_.find(hash);
    return found == models_.end() ? nullptr : &found->second;
}

Vehicle* World::vehicleByHandle(std::int32_t handle) {
    for (Vehicle& vehicle : vehicles) {
        if (vehicle.handle == handle) return &vehicle;
    }
    return nullptr;
}

void World::setLineCount(std::string_view text, int lines) { lineCounts_[std::string(text)] = lines; }

// Results carry junk in every byte the plug-in must ignore: the high half of each slot
// and every slot past the result, so a decoding fault shows.
void World::setInt(std::int32_t value) {
    result_[0] = (result_[0] & 0xffffffff00000000ull) | static_cast<std::uint32_t>(value);
}

void World::setFloat(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    setInt(static_cast<std::int32_t>(bits));
}

void World::setVector(float x, float y, float z) {
    const float xyz[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &xyz[i], sizeof bits);
        result_[i] = (result_[i] & 0xffffffff00000000ull) | bits;
    }
}

static std::int32_t asInt(std::uint64_t slot) { return static_cast<std::int32_t>(slot & 0xffffffffu); }

static float asFloat(std::uint64_t slot) {
    const std::uint32_t bits = static_cast<std::uint32_t>(slot);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

static const char* asString(std::uint64_t slot) {
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slot));
}

static std::int32_t* asIntPointer(std::uint64_t slot) {
    return reinterpret_cast<std::int32_t*>(static_cast<std::uintptr_t>(slot));
}

unsigned long long* World::call(std::uint64_t hash, const std::vector<std::uint64_t>& arguments,
                                std::uint64_t frame, std::uint32_t tick) {
    const NativeInfo* native = findNative(hash);
    if (native == nullptr) fail("native 0x%016llx is not a game function the world knows", (unsigned long long)hash);
    if (arguments.size() != std::strlen(native->arguments)) {
        fail("%s takes %zu argument slots, the call pushed %zu", native->name,
             std::strlen(native->arguments), arguments.size());
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const char kind = native->arguments[i];
        if ((kind == 'i' || kind == 'f') && (arguments[i] >> 32) != 0) {
            fail("%s: argument %zu (0x%016llx) has bits in its high half", native->name, i,
                 (unsigned long long)arguments[i]);
        }
        if ((kind == 's' || kind == 'p') && arguments[i] == 0) {
            fail("%s: argument %zu is a null pointer", native->name, i);
        }
    }
    for (auto& slot : result_) {
        junk_ = junk_ * 6364136223846793005ull + 1442695040888963407ull;
        slot = junk_ | 0x0101010101010101ull;
    }
    answer(native->name, arguments, frame, tick);
    return result_;
}

void World::answer(const std::string& name, const std::vector<std::uint64_t>& a,
                   std::uint64_t frame, std::uint32_t tick) {
    if (name == "getPlayerCharacter") {
        setInt(player.handle);
    } else if (name == "getCharacterHeading") {
        setFloat(asInt(a[0]) == player.handle ? player.heading : 0.0f);
    } else if (name == "getPointAtOffset") {
        const bool isPlayer = asInt(a[0]) == player.handle;
        const float h = (isPlayer ? player.heading : 0.0f) * PI / 180.0f;
        const float ox = asFloat(a[1]), oy = asFloat(a[2]), oz = asFloat(a[3]);
        const float bx = isPlayer ? player.x : 0.0f, by = isPlayer ? player.y : 0.0f,
                    bz = isPlayer ? player.z : 0.0f;
        setVector(bx + ox * std::cos(h) - oy * std::sin(h), by + ox * std::sin(h) + oy * std::cos(h),
                  bz + oz);
    } else if (name == "hashModelName") {
        setInt(static_cast<std::int32_t>(hashOfName(asString(a[0]))));
    } else if (name == "isModelValid" || name == "isVehicleModel") {
        const Model* model = modelByHash(static_cast<std::uint32_t>(asInt(a[0])));
        const ModelKind passes = name == "isModelValid" ? ModelKind::ValidOnly : ModelKind::VehicleOnly;
        setInt(model != nullptr && (model->kind == ModelKind::Vehicle || model->kind == passes));
    } else if (name == "requestModelLoad") {
        if (Model* model = modelByHash(static_cast<std::uint32_t>(asInt(a[0])))) {
            if (!model->requested) model->loadedAtFrame = frame + static_cast<std::uint64_t>(model->loadFrames);
            model->requested = true;
            ++model->requests;
        }
    } else if (name == "isModelLoaded") {
        const Model* model = modelByHash(static_cast<std::uint32_t>(asInt(a[0])));
        setInt(model != nullptr && model->requested && model->loadFrames != LOADS_NEVER &&
               frame >= model->loadedAtFrame);
    } else if (name == "releaseModel") {
        if (Model* model = modelByHash(static_cast<std::uint32_t>(asInt(a[0])))) {
            model->requested = false;
            ++model->releases;
        }
    } else if (name == "createVehicleAt") {
        const Model* model = modelByHash(static_cast<std::uint32_t>(asInt(a[0])));
        const bool loaded = model != nullptr && model->requested && model->loadFrames != LOADS_NEVER &&
                            frame >= model->loadedAtFrame;
        if (!loaded) {
            setInt(0);  // the game creates nothing from a model that is not in memory
            return;
        }
        Vehicle vehicle = {nextVehicle_++, model->name, static_cast<std::uint32_t>(asInt(a[0])),
                           asFloat(a[1]), asFloat(a[2]), asFloat(a[3]), 0.0f, false, false, frame};
        vehicles.push_back(vehicle);
        setInt(vehicle.handle);
    } else if (name == "setVehicleHeading") {
        if (Vehicle* vehicle = vehicleByHandle(asInt(a[0]))) vehicle->heading = asFloat(a[1]);
    } else if (name == "seatCharacterInVehicle") {
        Vehicle* vehicle = vehicleByHandle(asInt(a[1]));
        if (asInt(a[0]) == player.handle && vehicle != nullptr) {
            if (Vehicle* previous = vehicleByHandle(player.vehicle)) previous->driverSeated = false;
            vehicle->driverSeated = true;
            player.vehicle = vehicle->handle;
        }
    } else if (name == "releaseVehicle") {
        if (Vehicle* vehicle = vehicleByHandle(*asIntPointer(a[0]))) vehicle->released = true;
    } else if (name == "queryScreenSize") {
        *asIntPointer(a[0]) = screenWidth;
        *asIntPointer(a[1]) = screenHeight;
    } else if (name == "selectTextFont") {
        text_.font = asInt(a[0]);
    } else if (name == "selectTextScale") {
        text_.scale = asFloat(a[1]);
    } else if (name == "selectTextColour") {
        text_.colour = {asInt(a[0]), asInt(a[1]), asInt(a[2]), asInt(a[3])};
    } else if (name == "beginTextDraw" || name == "beginLineCount") {
        command_ = name == "beginTextDraw" ? TextCommand::Draw : TextCommand::LineCount;
        pendingText_.clear();
    } else if (name == "addTextString") {
        pendingText_ = asString(a[0]);
    } else if (name == "endTextDraw") {
        if (command_ != TextCommand::Draw) fail("endTextDraw without beginTextDraw");
        DrawItem item{true, {pendingText_, asFloat(a[0]), asFloat(a[1]), text_.colour, text_.scale, text_.font}, {}};
        drawing.items.push_back(std::move(item));
        command_ = TextCommand::None;
        text_ = TextSettings{};
    } else if (name == "endLineCount") {
        if (command_ != TextCommand::LineCount) fail("endLineCount without beginLineCount");
        auto found = lineCounts_.find(pendingText_);
        setInt(found == lineCounts_.end() ? 1 : found->second);
        command_ = TextCommand::None;
        text_ = TextSettings{};
    } else if (name == "getTextLineHeight") {
        setFloat(lineHeightForScale(asFloat(a[0])));
    } else if (name == "drawRectangle") {
        DrawItem item{false, {}, {asFloat(a[0]), asFloat(a[1]), asFloat(a[2]), asFloat(a[3]),
                                  {asInt(a[4]), asInt(a[5]), asInt(a[6]), asInt(a[7])}}};
        drawing.items.push_back(std::move(item));
    } else if (name == "playFrontendSound") {
        sounds.push_back({asString(a[1]), asString(a[2]), frame, tick});
    }
    // clearSpawnArea, postCreateVehicle, clearTextOption1 to 3: nothing to keep.
}

}  // namespace sim
