/*
 * Takes a model name through the checks, loading, clearing the ground, and creating and turning
 * the vehicle, then releases both model and vehicle; the waits yield, so the character may move
 * between steps.
 */
#include "vehicles/spawn.h"

#include "host/hostlib.h"
#include "host/natives.h"

// Polls once per frame until the model is loaded; the first test comes before any
// wait, so a model already in memory costs no frame.
static bool waitForModel(std::uint32_t model) {
    const std::uint32_t requested = GetTickCount();
    while (!isModelLoaded(model)) {
        // Unsigned subtraction survives the tick count's wrap: from 0xFFFFFFF0 to 0x10 it still
        // gives 32 ms.
        if (GetTickCount() - requested >= MODEL_LOAD_TIMEOUT_MS) return false;
        scriptWait(0);
    }
    return true;
}

void spawnVehicle(const char* modelName, bool seatPlayer) {
    const std::uint32_t model = hashModelName(modelName);
    if (!isModelValid(model)) return;
    if (!isVehicleModel(model)) return;
    requestModelLoad(model);
    if (!waitForModel(model)) {
        // Balances the request above when loading times out.
        releaseModel(model);
        return;
    }

    const NativeVector3 point =
        getPointAtOffset(getPlayerCharacter(), SPAWN_OFFSET_X, SPAWN_OFFSET_Y, SPAWN_OFFSET_Z);
    clearSpawnArea(point.x, point.y, point.z, SPAWN_CLEAR_RADIUS);
    scriptWait(SPAWN_WAIT_AFTER_CLEAR_MS);

    std::int32_t vehicle = createVehicleAt(model, point.x, point.y, point.z);
    postCreateVehicle(vehicle);
    // Read after the wait, while the point dates from before it; a heading of 30 turns the vehicle
    // to 120.
    const float heading = getCharacterHeading(getPlayerCharacter());
    setVehicleHeading(vehicle, heading + SPAWN_HEADING_TURN);
    if (seatPlayer) seatCharacterInVehicle(getPlayerCharacter(), vehicle, DRIVER_SEAT);
    scriptWait(SPAWN_WAIT_BEFORE_RELEASE_MS);

    releaseModel(model);
    releaseVehicle(&vehicle);
}
