/*
 * Calls the game's own functions for the rest of the program, each wrapper pairing a fixed 64-bit
 * hash with arguments in the order that function takes them. invokeNative turns the arguments into
 * slots by their C++ type and decodes the result by its template argument, so both types must
 * match what the game expects. Nothing is kept here between calls, but some wrappers only work in
 * sequence. Text is opened by a begin call, filled by addTextString and closed by the matching end
 * call.
 */
#include "host/natives.h"

// The text entry that every text command and line count is opened with, and the one
// sound the menus make. The host keeps the addresses only for the call.
static const char TEXT_ENTRY_STRING[] = "STRING";
static const char SOUND_NAME[] = "NAV_UP_DOWN";
static const char SOUND_SET[] = "HUD_FRONTEND_DEFAULT_SOUNDSET";

// Fixed arguments of the game functions below.
static constexpr std::int32_t SOUND_ID_NONE = -1;
// An integer, so its slot holds 1; written as 1.0f it would arrive as 0x3f800000.
static constexpr std::int32_t FLAG_ON = 1;
static constexpr std::int32_t OPTION_OFF = 0;
static constexpr float NO_PITCH = 0.0f;
static constexpr float TEXT_SCALE_X = 0.0f;

// With no arguments nothing is pushed, and nativeInit is followed directly by nativeCall.
std::int32_t getPlayerCharacter() { return invokeNative<std::int32_t>(0xd80958fc74e988a6); }

// The result slot's low four bytes are copied as float bits, not converted from an integer:
// 0x42b40000 reads as 90.0.
float getCharacterHeading(std::int32_t character) {
    return invokeNative<float>(0xe83d4f9ba2a38914, character);
}

// Copies 24 bytes of results, so x, y and z come from byte offsets 0, 8 and 16.
NativeVector3 getPointAtOffset(std::int32_t entity, float offsetX, float offsetY, float offsetZ) {
    return invokeNative<NativeVector3>(0x1899f328b0e12848, entity, offsetX, offsetY, offsetZ);
}

void clearSpawnArea(float x, float y, float z, float radius) {
    invokeNative<void>(0xa56f01f3765b93a0, x, y, z, radius, FLAG_ON, FLAG_ON, FLAG_ON, FLAG_ON);
}

// The slot carries the address of the name, not its characters, so the string must stay alive
// through the call.
std::uint32_t hashModelName(const char* modelName) {
    return invokeNative<std::uint32_t>(0xd24d37cc275948cc, static_cast<const void*>(modelName));
}

// Only the low 32 bits of the result decide: nonzero there is true, whatever the high half holds.
bool isModelValid(std::uint32_t model) { return invokeNative<bool>(0x35b9e0803292b641, model); }

bool isVehicleModel(std::uint32_t model) { return invokeNative<bool>(0x19aac8f07bfec53e, model); }

// Loading goes on after this returns, so isModelLoaded has to be polled, with waits between,
// before the model is used.
void requestModelLoad(std::uint32_t model) { invokeNative<void>(0x963d27a58df860ac, model); }

bool isModelLoaded(std::uint32_t model) { return invokeNative<bool>(0x98a4eb5d89a0c952, model); }

// Takes no heading; setVehicleHeading applies one afterwards to the handle returned here.
std::int32_t createVehicleAt(std::uint32_t model, float x, float y, float z) {
    return invokeNative<std::int32_t>(0xaf35d0d2583051b0, model, x, y, z, NO_PITCH, FLAG_ON,
                                      FLAG_ON);
}

void postCreateVehicle(std::int32_t vehicle) { invokeNative<void>(0x49733e92263139d1, vehicle); }

void setVehicleHeading(std::int32_t vehicle, float heading) {
    invokeNative<void>(0x8e2530aa8ada980e, vehicle, heading);
}

void seatCharacterInVehicle(std::int32_t character, std::int32_t vehicle, std::int32_t seat) {
    invokeNative<void>(0xf75b0d629e1c063d, character, vehicle, seat);
}

void releaseModel(std::uint32_t model) { invokeNative<void>(0xe532f5d78798daab, model); }

// Passes the address of the caller's handle rather than its value, so the pointer must refer to a
// live variable.
void releaseVehicle(std::int32_t* vehicle) {
    invokeNative<void>(0x629bfa74418d6239, static_cast<const void*>(vehicle));
}

// The sizes come back through the two pointers, not through the result slots.
void queryScreenSize(std::int32_t* width, std::int32_t* height) {
    invokeNative<void>(0x888d57e407e63624, static_cast<const void*>(width),
                       static_cast<const void*>(height));
}

void selectTextFont(std::int32_t font) { invokeNative<void>(0x66e0276cc5f6b9da, font); }

void selectTextScale(float scale) { invokeNative<void>(0x07c837f9a01c34c9, TEXT_SCALE_X, scale); }

void selectTextColour(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha) {
    invokeNative<void>(0xbe6b23ffa53fb442, red, green, blue, alpha);
}

void clearTextOption1() { invokeNative<void>(0xc02f4dbfb51d988b, OPTION_OFF); }

void clearTextOption2() {
    invokeNative<void>(0x465c84bc39f1c351, OPTION_OFF, OPTION_OFF, OPTION_OFF, OPTION_OFF,
                       OPTION_OFF);
}

void clearTextOption3() {
    invokeNative<void>(0x441603240d202fa6, OPTION_OFF, OPTION_OFF, OPTION_OFF, OPTION_OFF,
                       OPTION_OFF);
}

void beginTextDraw() {
    invokeNative<void>(0x25fbb336df1804cb, static_cast<const void*>(TEXT_ENTRY_STRING));
}

void addTextString(const char* text) {
    invokeNative<void>(0x6c188be134e074aa, static_cast<const void*>(text));
}

void endTextDraw(float x, float y) { invokeNative<void>(0xcd015e5bb0d96a57, x, y); }

// Opens a count instead of a draw; addTextString serves both, and endLineCount returns the number
// of lines.
void beginLineCount() {
    invokeNative<void>(0x521fb041d93dd0e4, static_cast<const void*>(TEXT_ENTRY_STRING));
}

std::int32_t endLineCount(float x, float y) {
    return invokeNative<std::int32_t>(0x9040dfb09be75706, x, y);
}

float getTextLineHeight(float scale) {
    return invokeNative<float>(0xdb88a37483346780, scale, OPTION_OFF);
}

// Position is the rectangle's centre, so a left edge at 0.1 with width 0.2 needs centreX 0.2.
void drawRectangle(float centreX, float centreY, float width, float height, std::int32_t red,
                   std::int32_t green, std::int32_t blue, std::int32_t alpha) {
    invokeNative<void>(0x3a618a217e5154f0, centreX, centreY, width, height, red, green, blue,
                       alpha);
}

void playFrontendSound() {
    invokeNative<void>(0x67c540aa08e4a6f5, SOUND_ID_NONE, static_cast<const void*>(SOUND_NAME),
                       static_cast<const void*>(SOUND_SET), OPTION_OFF);
}
