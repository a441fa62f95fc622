// Creating one vehicle of a named model beside the player's character.
#pragma once

#include <cstdint>

constexpr float SPAWN_OFFSET_X = 0.0f;
constexpr float SPAWN_OFFSET_Y = 5.0f;
constexpr float SPAWN_OFFSET_Z = 0.0f;
constexpr float SPAWN_CLEAR_RADIUS = 5.0f;
constexpr float SPAWN_HEADING_TURN = 90.0f;
constexpr std::int32_t DRIVER_SEAT = -1;
constexpr unsigned long SPAWN_WAIT_AFTER_CLEAR_MS = 50;
constexpr unsigned long SPAWN_WAIT_BEFORE_RELEASE_MS = 100;
// A model that passed both checks but is still not loaded after this long is given up,
// so that a model the game never loads cannot hang the menu for good.
constexpr std::uint32_t MODEL_LOAD_TIMEOUT_MS = 10000;

// Creates the model at the point 5 m ahead of the character, turned across its path,
// and seats the character at the wheel when asked. A name that fails either model
// check creates nothing. Runs on the script fiber and yields for at least two frames.
void spawnVehicle(const char* modelName, bool seatPlayer);
