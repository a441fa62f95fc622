// rolvanta-bench: what the plug-in costs the game per frame. The plug-in runs on a host
// that answers every native as cheaply as it can, so the times are the plug-in's own:
// - frame/MENU: one frame of a menu, its title and every entry drawn (the whole of a
//   settling frame). Each iteration also replays the same frame's native calls,
//   recorded once, from flat arrays: the least code that makes those calls. The two
//   are timed in turn, so that both see the same machine, and frame/baseline is the
//   plug-in's overhead over the natives it must call anyway;
// - readSettings/FILE: one read of the settings file, as every idle frame makes; the
//   worst- files are the costliest shapes a read can meet, each up to the read's limit.
//   Each iteration also makes the floor for the same file, in turn: one read of it, one
//   scan of its lines for a number after a ':', and the natives the plug-in's read made,
//   replayed; ratio is the read's time over the floor's;
// - idleFrame/page0: one frame of the heaviest page waiting for input, drawing and
//   reading the settings.
// Each reports native calls, host library calls and heap blocks taken per iteration (by
// malloc, calloc, realloc or an aligned form, operator new's and the C library's own),
// and a summary follows the usual table.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <new>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ROLVANTA_BENCH_CALLGRIND 1
#endif

#include "bench/bench_host.h"
#include "bench/worst_settings.h"
#include "host/hostlib.h"
#include "host/settings_file.h"
#include "menu/menu_frame.h"
#include "menu/menus.h"
#include "settings/settings.h"
#include "testkit/malloc_counter.h"
#include "testkit/temp_folder.h"
#include "vehicles/catalogue.h"

namespace {

constexpr int THOUSAND_LINES = 1000;
constexpr double MICROSECONDS_PER_NANOSECOND = 1e-3;
constexpr double FRAME_60HZ_MICROSECONDS = 1e6 / 60.0;
constexpr double PERCENT = 100.0;
constexpr std::size_t SUMMARY_LINE_SIZE = 160;
constexpr std::string_view FRAME_PREFIX = "frame/";
constexpr int HEAVIEST_PAGE = 0;

const char* favoriteNames[FAVORITE_COUNT];

struct BenchMenu {
    std::string name;
    MenuList list;
};

MenuList pageList(int page) {
    const CataloguePage& category = vehicleCatalogue[page];
    return {category.caption, category.names, category.count, 0};
}

std::vector<BenchMenu> benchMenus() {
    std::vector<BenchMenu> menus;
    menus.push_back({"main", {MAIN_MENU_TITLE, MAIN_MENU_LABELS.data(), MAIN_MENU_ENTRY_COUNT, 0}});
    for (int page = 0; page < CATALOGUE_PAGE_COUNT; ++page) {
        menus.push_back({"page" + std::to_string(page), pageList(page)});
    }
    menus.push_back({"favorites", {FAVORITES_MENU_TITLE, favoriteNames, FAVORITE_COUNT, 0}});
    return menus;
}

void useSettings(const std::string& text) {
    std::ofstream(SETTINGS_FILE_NAME, std::ios::binary | std::ios::trunc) << text;
}

// The favourites menu shows what the last read left in favoriteModels.
void readFavorites(const std::string& ini) {
    useSettings(ini);
    KeyBindings bindings = KEY_BINDINGS_UNSET;
    readSettings(bindings);
    for (int slot = 0; slot < FAVORITE_COUNT; ++slot)
        favoriteNames[slot] = favoriteModels[slot].c_str();
}

// What a benchmark reports per iteration beside its time: heap allocations counted over
// the timed loop, and host calls of one more run of its body, counted apart from the
// timing. Under callgrind (valgrind --tool=callgrind --collect-atstart=no) one further
// run of each body is the only code measured, its count dumped under the body's name.
void countInstructions(const std::string& name, const std::function<void()>& body) {
#if ROLVANTA_BENCH_CALLGRIND
    CALLGRIND_TOGGLE_COLLECT;
    body();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(name.c_str());
#else
    (void)name;
    (void)body;
#endif
}

std::uint64_t blocksTaken() { return static_cast<std::uint64_t>(heap::blocksTaken.load()); }

void reportCounts(benchmark::State& state, std::uint64_t allocations,
                  const std::function<void()>& body) {
    bench::HostCounts counts;
    bench::startCounting(&counts);
    body();
    bench::stopCounting();
    using benchmark::Counter;
    state.counters["allocs"] = Counter(static_cast<double>(allocations), Counter::kAvgIterations);
    state.counters["natives"] = static_cast<double>(counts.natives);
    state.counters["hostCalls"] = static_cast<double>(counts.hostCalls);
}

void timeAndCount(benchmark::State& state, const std::string& name,
                  const std::function<void()>& body) {
    const std::uint64_t allocationsBefore = blocksTaken();
    for (auto _ : state) body();
    reportCounts(state, blocksTaken() - allocationsBefore, body);
    countInstructions(name, body);
}

// A frame's native calls in flat arrays: hashes, the slot count of each, all slots.
struct NativeReplay {
    std::vector<std::uint64_t> hashes;
    std::vector<std::uint32_t> slotCounts;
    std::vector<std::uint64_t> slots;
};

std::int32_t replayWidth;
std::int32_t replayHeight;

std::uint64_t pointerSlot(const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

// The native calls `body` makes, in order, ready to replay.
NativeReplay recordNatives(const std::function<void()>& body) {
    std::vector<bench::RecordedNative> recorded;
    bench::startRecording(&recorded);
    body();
    bench::stopRecording();
    NativeReplay replay;
    for (bench::RecordedNative& native : recorded) {
        // The screen size is written into the caller's integers: the replay's own.
        if (native.hash == bench::QUERY_SCREEN_SIZE)
            native.slots = {pointerSlot(&replayWidth), pointerSlot(&replayHeight)};
        replay.hashes.push_back(native.hash);
        replay.slotCounts.push_back(static_cast<std::uint32_t>(native.slots.size()));
        replay.slots.insert(replay.slots.end(), native.slots.begin(), native.slots.end());
    }
    return replay;
}

NativeReplay recordFrame(const MenuList& list) {
    return recordNatives([&] { settleMenu(list, 0); });
}

void replayNatives(const NativeReplay& replay) {
    const std::uint64_t* slot = replay.slots.data();
    for (std::size_t call = 0; call < replay.hashes.size(); ++call) {
        nativeInit(replay.hashes[call]);
        for (std::uint32_t n = replay.slotCounts[call]; n > 0; --n) nativePush64(*slot++);
        nativeCall();
    }
}

void replayFrame(const NativeReplay& replay) {
    replayNatives(replay);
    scriptWait(0);
}

// Times `measured` and `baseline` in turn for each iteration; the reported time is
// `measured`'s, the baseline's comes as counters. Which of the two goes first changes
// every iteration, so neither always finds the other's traces in the caches.
void timeInTurn(benchmark::State& state, const std::function<void()>& measured,
                const std::function<void()>& baseline) {
    using Clock = std::chrono::steady_clock;
    Clock::duration measuredTime{};
    Clock::duration baselineTime{};
    bool measuredFirst = true;
    // The baseline's own allocations, taken once, are not the measured code's.
    const std::uint64_t baselineBefore = blocksTaken();
    baseline();
    const std::uint64_t baselineAllocations = blocksTaken() - baselineBefore;
    const std::uint64_t allocationsBefore = blocksTaken();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        (measuredFirst ? measured : baseline)();
        const Clock::time_point middle = Clock::now();
        (measuredFirst ? baseline : measured)();
        const Clock::time_point end = Clock::now();
        const Clock::duration measuredNow = measuredFirst ? middle - start : end - middle;
        measuredTime += measuredNow;
        baselineTime += measuredFirst ? end - middle : middle - start;
        state.SetIterationTime(std::chrono::duration<double>(measuredNow).count());
        measuredFirst = !measuredFirst;
    }
    reportCounts(state,
                 blocksTaken() - allocationsBefore - baselineAllocations * state.iterations(),
                 measured);
    const double baselineNs = std::chrono::duration<double, std::nano>(baselineTime).count();
    state.counters["baselineNs"] =
        benchmark::Counter(baselineNs, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] =
        static_cast<double>(measuredTime.count()) / static_cast<double>(baselineTime.count());
}

// The plug-in's frame against the replay of its natives.
void menuFrame(benchmark::State& state, const std::string& menu, const MenuList& list,
               const NativeReplay& replay) {
    const auto draw = [&] { settleMenu(list, 0); };
    const auto natives = [&] { replayFrame(replay); };
    timeInTurn(state, draw, natives);
    countInstructions(std::string(FRAME_PREFIX) + menu, draw);
    countInstructions("baseline/" + menu, natives);
}

// The least work a read of the same file needs: the file opened, read in one call and
// closed, its lines split and the number after each one's ':' read, and the natives the
// plug-in's read made, replayed from flat arrays.
char floorBytes[SETTINGS_FILE_LIMIT];

std::int64_t numberAfterColon(const char* line, const char* end) {
    const auto* colon = static_cast<const char*>(std::memchr(line, ':', end - line));
    if (colon == nullptr) return 0;
    const char* digit = colon + 1;
    while (digit < end && *digit == ' ') ++digit;
    std::int64_t number = 0;
    for (; digit < end && *digit >= '0' && *digit <= '9'; ++digit)
        number = number * 10 + (*digit - '0');
    return number;
}

void readFloor(const NativeReplay& natives) {
    std::FILE* file = openSettingsFile();
    if (file == nullptr) return;
    std::setvbuf(file, nullptr, _IONBF, 0);
    const std::size_t size = std::fread(floorBytes, 1, sizeof floorBytes, file);
    std::fclose(file);
    std::int64_t numbers = 0;
    const char* end = floorBytes + size;
    for (const char* line = floorBytes; line < end;) {
        const auto* feed = static_cast<const char*>(std::memchr(line, '\n', end - line));
        if (feed == nullptr) feed = end;
        numbers += numberAfterColon(line, feed);
        line = feed + 1;
    }
    benchmark::DoNotOptimize(numbers);
    replayNatives(natives);
}

// One read against its floor, timed in turn.
void settingsRead(benchmark::State& state, const std::string& name, const std::string& ini) {
    useSettings(ini);
    KeyBindings bindings = KEY_BINDINGS_UNSET;
    const auto read = [&] { readSettings(bindings); };
    const NativeReplay natives = recordNatives(read);
    timeInTurn(state, read, [&] { readFloor(natives); });
    countInstructions(name, read);
}

void idleFrame(benchmark::State& state, const std::string& name, const MenuList& list,
               const std::string& ini) {
    useSettings(ini);
    timeAndCount(state, name, [&] {
        settleMenu(list, 0);
        benchmark::DoNotOptimize(pollMenuButtons());
    });
}

constexpr std::string_view WORST_READ_PREFIX = "readSettings/worst-";

std::string thousandLinesOf(const std::string& ini) {
    std::vector<std::string> lines;
    std::istringstream in(ini);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string out;
    for (int i = 0; i < THOUSAND_LINES; ++i)
        out += lines[static_cast<std::size_t>(i) % lines.size()] + "\n";
    return out;
}

// The usual table, then per menu the plug-in's frame against the baseline, and the
// cost of an idle frame of the heaviest page against a 60 Hz frame. Where the runs are
// repeated, the medians are taken.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred) continue;
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate && run.aggregate_name != "median") continue;
            if (!aggregate && run.repetitions > 1) continue;
            const std::string& name = run.run_name.function_name;
            if (results_.find(name) == results_.end()) order_.push_back(name);
            Result& result = results_[name];
            result.nanoseconds = run.GetAdjustedRealTime() / unitsPerNanosecond(run.time_unit);
            for (const auto& [counterName, counter] : run.counters)
                result.counters[counterName] = counter.value;
        }
    }

    void Finalize() override {
        std::ostream& out = GetOutputStream();
        out << "\nmenu        frame ns  baseline ns  frame/baseline  natives  host calls  allocs\n";
        for (const std::string& name : order_) {
            if (name.rfind(FRAME_PREFIX, 0) != 0) continue;
            const Result& frame = results_.at(name);
            char line[SUMMARY_LINE_SIZE];
            std::snprintf(line, sizeof line, "%-10s %9.0f %12.0f %15.2f %8.0f %11.0f %7.0f\n",
                          name.substr(FRAME_PREFIX.size()).c_str(), frame.nanoseconds,
                          frame.counters.at("baselineNs"), frame.counters.at("ratio"),
                          frame.counters.at("natives"), frame.counters.at("hostCalls"),
                          frame.counters.at("allocs"));
            out << line;
        }
        reportWorstRead(out);
        const auto idle = results_.find("idleFrame/page0");
        if (idle != results_.end()) {
            const double microseconds = idle->second.nanoseconds * MICROSECONDS_PER_NANOSECOND;
            char line[SUMMARY_LINE_SIZE];
            std::snprintf(line, sizeof line,
                          "\nidle frame of page 0 (draw and settings read): %.1f us, %.3f%% of a "
                          "60 Hz frame\n",
                          microseconds, microseconds / FRAME_60HZ_MICROSECONDS * PERCENT);
            out << line;
        }
    }

private:
    struct Result {
        double nanoseconds = 0;
        std::map<std::string, double> counters;
    };

    // Each of the costliest files a read can meet against its floor, and the slowest
    // against a 60 Hz frame.
    void reportWorstRead(std::ostream& out) const {
        const std::string* worst = nullptr;
        for (const std::string& name : order_) {
            if (name.rfind(WORST_READ_PREFIX, 0) != 0) continue;
            if (worst == nullptr) out << "\nworst file            floor us  plug-in us  ratio\n";
            const Result& read = results_.at(name);
            char line[SUMMARY_LINE_SIZE];
            std::snprintf(line, sizeof line, "%-20s %9.1f %11.1f %6.2f\n",
                          name.substr(WORST_READ_PREFIX.size()).c_str(),
                          read.counters.at("baselineNs") * MICROSECONDS_PER_NANOSECOND,
                          read.nanoseconds * MICROSECONDS_PER_NANOSECOND,
                          read.counters.at("ratio"));
            out << line;
            if (worst == nullptr || read.nanoseconds > results_.at(*worst).nanoseconds)
                worst = &name;
        }
        if (worst == nullptr) return;
        const double microseconds = results_.at(*worst).nanoseconds * MICROSECONDS_PER_NANOSECOND;
        char line[SUMMARY_LINE_SIZE];
        std::snprintf(line, sizeof line,
                      "\nworst settings read (%s): %.1f us, %.3f%% of a 60 Hz frame\n",
                      worst->substr(WORST_READ_PREFIX.size()).c_str(), microseconds,
                      microseconds / FRAME_60HZ_MICROSECONDS * PERCENT);
        out << line;
    }

    static double unitsPerNanosecond(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kSecond: return 1e-9;
            case benchmark::kMillisecond: return 1e-6;
            case benchmark::kMicrosecond: return 1e-3;
            case benchmark::kNanosecond: break;
        }
        return 1.0;
    }

    std::map<std::string, Result> results_;
    std::vector<std::string> order_;  // as the benchmarks ran
};

std::string readWholeFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "rolvanta-bench: cannot read " << path << "\n";
        std::exit(1);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void registerBenchmarks(const std::string& sampleIni) {
    for (const BenchMenu& menu : benchMenus()) {
        benchmark::RegisterBenchmark((std::string(FRAME_PREFIX) + menu.name).c_str(), menuFrame,
                                     menu.name, menu.list, recordFrame(menu.list))
            ->UseManualTime();
    }
    const std::string readSample = "readSettings/sample";
    const std::string readThousand = "readSettings/1000lines";
    const std::string idlePage0 = "idleFrame/page0";
    benchmark::RegisterBenchmark(readSample.c_str(), settingsRead, readSample, sampleIni)
        ->UseManualTime();
    benchmark::RegisterBenchmark(readThousand.c_str(), settingsRead, readThousand,
                                 thousandLinesOf(sampleIni))
        ->UseManualTime();
    for (const WorstSettingsFile& file : worstSettingsFiles()) {
        const std::string name = std::string(WORST_READ_PREFIX) + file.name;
        benchmark::RegisterBenchmark(name.c_str(), settingsRead, name, fileOfLines(file.line))
            ->UseManualTime();
    }
    benchmark::RegisterBenchmark(idlePage0.c_str(), idleFrame, idlePage0, pageList(HEAVIEST_PAGE),
                                 sampleIni);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    const std::string sampleIni = readWholeFile(ROLVANTA_SAMPLE_INI);
    try {
        const test::WorkingFolder folder("rolvanta-bench-");
        readFavorites(sampleIni);
        registerBenchmarks(sampleIni);
        SummaryReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } catch (const std::runtime_error& error) {
        std::cerr << "rolvanta-bench: " << error.what() << "\n";
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
