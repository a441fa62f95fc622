// The simulated host on its own, with no plug-in linked in: a script and a keyboard
// handler of the test's own register through the host library's functions, as any
// plug-in's would.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/hostlib.h"
#include "sim/host.h"
#include "sim/natives_table.h"

namespace {

// The natives the test's script calls, as a plug-in's own table names them, and the one
// the world answers.
constexpr sim::NativeInfo NATIVES[] = {
    {0xd24d37cc275948cc, "hashModelName", "s"},
    {0xe83d4f9ba2a38914, "getCharacterHeading", "i"},
};
const sim::NativeAnswer ANSWERS[] = {
    {NATIVES[0].hash, sim::answerBy<&sim::World::hashModelName>},
};
const sim::NativeSet NATIVE_SET = {NATIVES, ANSWERS};
constexpr std::uint64_t HASH_MODEL_NAME = sim::nativeHash(NATIVES, "hashModelName");
constexpr std::uint64_t CHARACTER_HEADING = sim::nativeHash(NATIVES, "getCharacterHeading");

// Any non-null value: the host only hands it back.
HINSTANCE const MODULE = reinterpret_cast<HINSTANCE>(0x1000);

// What the test's script saw: the frame of each pass, and its own count of passes, kept
// on the fiber's stack across every wait.
std::vector<std::uint64_t> passFrames;
std::vector<int> passCounts;
unsigned long scriptWaitMs = 0;

void countingScript() {
    for (int count = 1;; ++count) {
        passFrames.push_back(sim::host().frameIndex());
        passCounts.push_back(count);
        scriptWait(scriptWaitMs);
    }
}

struct KeyMessage {
    unsigned long key;
    int wasDownBefore;
    int isUpNow;
    std::uint64_t elapsedMs;
    bool operator==(const KeyMessage&) const = default;
};
void PrintTo(const KeyMessage& m, std::ostream* os) {
    *os << m.key
        << (m.isUpNow         ? " up"
            : m.wasDownBefore ? " repeat"
                              : " down")
        << " at " << m.elapsedMs << " ms";
}
std::vector<KeyMessage> keyMessages;

void recordKey(unsigned long key, unsigned short, unsigned char, int, int, int wasDownBefore,
               int isUpNow) {
    keyMessages.push_back({key, wasDownBefore, isUpNow, sim::host().elapsedMs()});
}

class SimulatedHost : public ::testing::Test {
protected:
    void SetUp() override {
        host.reset({.natives = NATIVE_SET});
        passFrames.clear();
        passCounts.clear();
        keyMessages.clear();
    }
    void TearDown() override { host.reset(); }

    sim::Host& host = sim::host();
};

struct WaitCase {
    unsigned long waitMs;
    std::vector<std::uint64_t> frames;  // of the script's passes in the first 15
};
void PrintTo(const WaitCase& c, std::ostream* os) { *os << "a wait of " << c.waitMs << " ms"; }

class ScriptWaits : public SimulatedHost, public ::testing::WithParamInterface<WaitCase> {};

// The script runs in the first frame, and again in the first frame at least its wait
// later; frames are 16 ms.
TEST_P(ScriptWaits, ResumeOnTheFrameTheWaitHasPassed) {
    scriptWaitMs = GetParam().waitMs;
    scriptRegister(MODULE, countingScript);
    host.runFrames(15);
    EXPECT_EQ(passFrames, GetParam().frames);
    std::vector<int> counts;
    for (std::size_t i = 1; i <= passFrames.size(); ++i) counts.push_back(static_cast<int>(i));
    EXPECT_EQ(passCounts, counts) << "the script's own stack lives on between its passes";
}

INSTANTIATE_TEST_SUITE_P(
    Waits, ScriptWaits,
    ::testing::Values(WaitCase{0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
                      WaitCase{16, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
                      WaitCase{17, {1, 3, 5, 7, 9, 11, 13, 15}}, WaitCase{100, {1, 8, 15}}),
    [](const ::testing::TestParamInfo<WaitCase>& info) {
        return "Wait" + std::to_string(info.param.waitMs) + "ms";
    });

// A held key goes down, repeats after the delay and then at the interval, as a Windows
// key does, and comes up when released.
TEST_F(SimulatedHost, AHeldKeyRepeatsUntilReleased) {
    host.reset({.repeatDelayMs = 48, .repeatIntervalMs = 32});
    keyboardHandlerRegister(recordKey);
    host.press('A');
    host.runFor(112);
    host.release('A');
    const std::vector<KeyMessage> expected = {
        {'A', 0, 0, 0}, {'A', 1, 0, 48}, {'A', 1, 0, 80}, {'A', 1, 0, 112}, {'A', 1, 1, 112}};
    EXPECT_EQ(keyMessages, expected);
}

// The host delivers only what the game's keyboard handler can get: a mouse button's code
// is a fault of its caller, never a key message.
TEST_F(SimulatedHost, NeverDeliversAMouseButton) {
    for (const std::int32_t mouse : MOUSE_BUTTON_CODES) {
        EXPECT_DEATH(host.press(static_cast<std::uint32_t>(mouse)), "is a mouse button") << mouse;
    }
}

// The game's files open from the paths the host was given for them, any other from the
// working directory.
TEST_F(SimulatedHost, OpensAGameFileFromTheGivenPath) {
    host.reset({.gameFiles = {{"Game.ini", "/settings/mine.ini"}}});
    EXPECT_STREQ(simulatedFilePath("Game.ini"), "/settings/mine.ini");
    EXPECT_STREQ(simulatedFilePath("Other.ini"), "Other.ini");
}

// Makes one native call from a script fiber, as a plug-in does: its hash, its slots.
void callNative(std::uint64_t hash, const std::vector<std::uint64_t>& slots) {
    sim::host().runOnScriptFiber([&] {
        nativeInit(hash);
        for (const std::uint64_t slot : slots) nativePush64(slot);
        nativeCall();
    });
}

// Makes one native call from a script fiber and hands back the lower half of its answer.
std::uint32_t answerTo(std::uint64_t hash, const std::vector<std::uint64_t>& slots) {
    std::uint32_t answer = 0;
    sim::host().runOnScriptFiber([&] {
        nativeInit(hash);
        for (const std::uint64_t slot : slots) nativePush64(slot);
        answer = static_cast<std::uint32_t>(*nativeCall());
    });
    return answer;
}

TEST_F(SimulatedHost, AnswersANativeAndRecordsItsArguments) {
    const char name[] = "Adder";
    EXPECT_EQ(answerTo(HASH_MODEL_NAME, {nativeSlot(static_cast<const void*>(name))}),
              sim::modelNameHash("Adder"));
    ASSERT_EQ(host.calls().size(), 2u);  // the call, and the wait that ends the fiber's frame
    EXPECT_EQ(host.calls()[0].name, "hashModelName");
    EXPECT_EQ(host.calls()[0].texts, std::vector<std::string>{"Adder"});
}

// Told to go on, the host records a native no table holds, slots as they came, and
// answers zero; one the table holds without an answer gets junk alone, not a stale value.
TEST_F(SimulatedHost, AnswersZeroToAnUnknownNativeWhenToldToGoOn) {
    host.reset({.natives = NATIVE_SET, .unknownNatives = sim::UnknownNatives::AnswerZero});
    EXPECT_EQ(answerTo(0x1234, {7, 8}), 0u);
    ASSERT_EQ(host.calls().size(), 2u);
    EXPECT_EQ(host.calls()[0].name, "0x0000000000001234");
    EXPECT_EQ(host.calls()[0].arguments, (std::vector<std::uint64_t>{7, 8}));
    EXPECT_NE(answerTo(CHARACTER_HEADING, {1}), 0u);
}

struct RefusedCall {
    const char* name;
    std::uint64_t hash;
    std::vector<std::uint64_t> slots;
    const char* message;
};

class RefusedNative : public SimulatedHost, public ::testing::WithParamInterface<RefusedCall> {};

// A call the game would not take fails loudly, naming what is wrong with it.
TEST_P(RefusedNative, FailsNamingTheFault) {
    EXPECT_DEATH(callNative(GetParam().hash, GetParam().slots), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, RefusedNative,
    ::testing::Values(
        RefusedCall{"Unknown", 0x1234, {}, "0x0000000000001234 is not a game function"},
        RefusedCall{"TooFewSlots",
                    CHARACTER_HEADING,
                    {},
                    "getCharacterHeading takes 1 argument slots, the call pushed 0"},
        RefusedCall{"TooManySlots",
                    CHARACTER_HEADING,
                    {1, 2},
                    "getCharacterHeading takes 1 argument slots, the call pushed 2"},
        RefusedCall{"HighBitsInAnInteger",
                    CHARACTER_HEADING,
                    {0x100000001},
                    "argument 0 .0x0000000100000001. has bits in its high half"},
        RefusedCall{"MoreSlotsThanTheHostKeeps", CHARACTER_HEADING,
                    std::vector<std::uint64_t>(sim::MOST_CALL_SLOTS + 1),
                    "pushed more than 32 argument slots"},
        RefusedCall{
            "NullString", HASH_MODEL_NAME, {0}, "hashModelName: argument 0 is a null pointer"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
