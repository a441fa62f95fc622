/*
 * Ties the hashes of Rolvanta's natives to the methods of the simulated world that answer them.
 * Each row looks its hash up by name while compiling, so the number itself is written only in the
 * header's table. The method is a template argument of sim::answerBy, which gives each row an
 * adapter of its own. The finished set goes into the harnessed plug-in's description in
 * session.cpp, and from there into the host's options before a load. A native added to the
 * header's table needs a row here when the world has to keep something of it or return a value.
 */
#include "harness/rolvanta_natives.h"

#include "sim/world.h"

namespace harness {

using sim::World;

// The natives the world keeps something of or answers with a value. The others
// (clearSpawnArea, postCreateVehicle, clearTextOption1 to 3) leave nothing to keep.
static const sim::NativeAnswer ANSWERS[] = {
    {nativeHash("getPlayerCharacter"), sim::answerBy<&World::playerCharacter>},
    {nativeHash("getCharacterHeading"), sim::answerBy<&World::characterHeading>},
    {nativeHash("getPointAtOffset"), sim::answerBy<&World::pointAtOffset>},
    {nativeHash("hashModelName"), sim::answerBy<&World::hashModelName>},
    {nativeHash("isModelValid"), sim::answerBy<&World::isModelValid>},
    {nativeHash("isVehicleModel"), sim::answerBy<&World::isVehicleModel>},
    {nativeHash("requestModelLoad"), sim::answerBy<&World::requestModelLoad>},
    {nativeHash("isModelLoaded"), sim::answerBy<&World::isModelLoaded>},
    {nativeHash("releaseModel"), sim::answerBy<&World::releaseModel>},
    {nativeHash("createVehicleAt"), sim::answerBy<&World::createVehicleAt>},
    {nativeHash("setVehicleHeading"), sim::answerBy<&World::setVehicleHeading>},
    {nativeHash("seatCharacterInVehicle"), sim::answerBy<&World::seatCharacterInVehicle>},
    {nativeHash("releaseVehicle"), sim::answerBy<&World::releaseVehicle>},
    {nativeHash("queryScreenSize"), sim::answerBy<&World::queryScreenSize>},
    {nativeHash("selectTextFont"), sim::answerBy<&World::selectTextFont>},
    {nativeHash("selectTextScale"), sim::answerBy<&World::selectTextScale>},
    {nativeHash("selectTextColour"), sim::answerBy<&World::selectTextColour>},
    {nativeHash("beginTextDraw"), sim::answerBy<&World::beginTextDraw>},
    {nativeHash("beginLineCount"), sim::answerBy<&World::beginLineCount>},
    {nativeHash("addTextString"), sim::answerBy<&World::addTextString>},
    {nativeHash("endTextDraw"), sim::answerBy<&World::endTextDraw>},
    {nativeHash("endLineCount"), sim::answerBy<&World::endLineCount>},
    {nativeHash("getTextLineHeight"), sim::answerBy<&World::getTextLineHeight>},
    {nativeHash("drawRectangle"), sim::answerBy<&World::drawRectangle>},
    {nativeHash("playFrontendSound"), sim::answerBy<&World::playFrontendSound>},
};

// Both arrays last as long as the program, so the set stays usable in whichever host options it is
// put.
const sim::NativeSet ROLVANTA_NATIVES = {NATIVES, ANSWERS};

}  // namespace harness
