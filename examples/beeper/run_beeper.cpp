// The beeper plug-in on the simulated host: its natives and their answers, from its own
// side; a frame, B pressed for a frame, a frame more; then what each frame drew and played.
#include <cstdio>

#include "sim/host.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);
void freshBeeperGlobals();

namespace {

using sim::answerBy;
using sim::World;

constexpr sim::NativeInfo NATIVES[] = {
    {0x25fbb336df1804cb, "beginText", "s"},
    {0x6c188be134e074aa, "addText", "s"},
    {0xcd015e5bb0d96a57, "drawText", "ff"},
    {0x67c540aa08e4a6f5, "playSound", "issi"},
};
const sim::NativeAnswer ANSWERS[] = {
    {NATIVES[0].hash, answerBy<&World::beginTextDraw>},
    {NATIVES[1].hash, answerBy<&World::addTextString>},
    {NATIVES[2].hash, answerBy<&World::endTextDraw>},
    {NATIVES[3].hash, answerBy<&World::playFrontendSound>},
};

}  // namespace

int main() {
    sim::Host& host = sim::host();
    host.reset({.natives = {NATIVES, ANSWERS}});
    if (!sim::loadPlugin({DllMain, freshBeeperGlobals})) return 1;
    host.step();
    host.press('B');
    host.step();
    host.release('B');
    host.step();
    for (const sim::Frame& frame : host.frames()) {
        for (const sim::DrawnText& text : frame.texts())
            std::printf("frame %llu: drew \"%s\"\n", (unsigned long long)frame.index,
                        text.text.c_str());
    }
    for (const sim::Sound& sound : host.world().sounds)
        std::printf("frame %llu: played %s\n", (unsigned long long)sound.frame, sound.name.c_str());
}
