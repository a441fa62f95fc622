#include "tools/facts_command.h"

#include <stdexcept>

#include "harness/session.h"
#include "toolkit/arguments.h"
#include "toolkit/named_file.h"
#include "tools/facts.h"

namespace tool {

namespace {

constexpr int EXIT_STALE = 1;
// An input that cannot serve exits as bad usage does: 1 says only that a block differs.
constexpr int EXIT_FAILED = EXIT_USAGE;

// The players' texts are tens of KiB; a file past this is not one of them, and a
// device that never ends stops here.
constexpr std::size_t LONGEST_INPUT_BYTES = std::size_t{1} << 20;
constexpr char LONGEST_INPUT_WORDS[] = "1 MiB";

const char PROGRAM[] = "rolvanta-facts";
const char USAGE[] =
    "usage: rolvanta-facts --sample INI [--write] FILE...\n"
    "  Fills each FILE's blocks between '<!-- facts: NAME -->' and '<!-- /facts -->' from\n"
    "  the tables, the sample settings INI and what the plug-in does with them on the\n"
    "  simulated host: Markdown for a .md file, plain text for others. Without --write it\n"
    "  changes nothing and fails, naming each block that differs.\n";

struct FactsRun {
    std::string samplePath;
    bool write = false;
    std::vector<std::string> files;
};

FactsRun parseArguments(const std::vector<std::string>& arguments) {
    FactsRun run;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--write") {
            run.write = true;
        } else if (argument == "--sample") {
            run.samplePath = nameAfter(arguments, i, "a file");
        } else if (!isOption(argument)) {
            run.files.push_back(argument);
        } else {
            throw unexpectedArgument(argument);
        }
    }
    if (run.samplePath.empty() || run.files.empty())
        throw UsageError("a sample and a file are needed");
    return run;
}

// All of the file at `path`, which messages call `name`: a text is written back whole,
// so a part of it will not do.
std::string readWhole(const std::string& path, const std::string& name) {
    FileStart start = readFileStart(path, LONGEST_INPUT_BYTES, name);
    if (start.cut) {
        throw std::runtime_error(name + " is longer than " + LONGEST_INPUT_WORDS + ", the most " +
                                 PROGRAM + " reads");
    }
    return std::move(start.bytes);
}

// The sample's keys and favourite, and the plug-in measured over it; the measuring
// reads the file again and again, as the plug-in does.
FactSources sourcesFrom(const std::string& samplePath) {
    harness::requireSettingsFile(samplePath);
    FactSources sources;
    const std::string sampleError =
        readSample(readWhole(samplePath, "settings file " + samplePath), sources.sample);
    if (!sampleError.empty()) throw std::runtime_error(samplePath + ": " + sampleError);
    try {
        sources.measured = measureBehaviour(samplePath);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error("measuring the plug-in with " + samplePath + ": " + error.what());
    }
    return sources;
}

TextFormat formatOf(const std::string& path) {
    return path.ends_with(".md") ? TextFormat::Markdown : TextFormat::Plain;
}

// Checks one text's blocks, or fills the stale ones anew; true when any was stale.
bool factsOf(const std::string& path, const FactSources& sources, bool write, std::ostream& out,
             std::ostream& err) {
    const FilledText filled = fillFacts(readWhole(path, path), formatOf(path), sources);
    if (!filled.error.empty()) throw std::runtime_error(path + ": " + filled.error);
    if (write && !filled.stale.empty()) writeWhole(path, filled.text);
    for (const StaleBlock& block : filled.stale) {
        if (write)
            out << path << ": block '" << block.name << "' filled anew\n";
        else
            err << path << ": " << describeStale(block);
    }
    return !filled.stale.empty();
}

int runFacts(const FactsRun& run, std::ostream& out, std::ostream& err) {
    const FactSources sources = sourcesFrom(run.samplePath);
    bool stale = false;
    for (const std::string& path : run.files)
        stale = factsOf(path, sources, run.write, out, err) || stale;
    if (!stale || run.write) return 0;
    err << "scripts/facts fills the blocks anew.\n";
    return EXIT_STALE;
}

}  // namespace

int runRolvantaFacts(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err) {
    if (asksForHelp(arguments)) {
        out << USAGE;
        return 0;
    }
    try {
        return runFacts(parseArguments(arguments), out, err);
    } catch (const UsageError& error) {
        err << PROGRAM << ": " << error.what() << "\n" << USAGE;
        return EXIT_USAGE;
    } catch (const std::runtime_error& error) {
        err << PROGRAM << ": " << error.what() << "\n";
        return EXIT_FAILED;
    }
}

}  // namespace tool
