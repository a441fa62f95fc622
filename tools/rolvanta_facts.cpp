// rolvanta-facts: checks the facts blocks of the players' texts against the tables and
// the plug-in's measured behaviour, or fills them anew (scripts/facts). A developer
// tool; nothing of it ships.
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/facts.h"

namespace {

constexpr int EXIT_STALE = 1;
constexpr int EXIT_USAGE = 2;

const char USAGE[] =
    "usage: rolvanta-facts --sample INI [--write] FILE...\n"
    "  Fills each FILE's blocks between '<!-- facts: NAME -->' and '<!-- /facts -->' from\n"
    "  the tables, the sample settings INI and what the plug-in does with them on the\n"
    "  simulated host: Markdown for a .md file, plain text for others. Without --write it\n"
    "  changes nothing and fails, naming each block that differs.\n";

bool readFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    bytes = text.str();
    return static_cast<bool>(in);
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

int usageError(const std::string& message) {
    std::cerr << "rolvanta-facts: " << message << "\n" << USAGE;
    return EXIT_USAGE;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string samplePath;
    bool write = false;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--help" || arguments[i] == "-h") {
            std::cout << USAGE;
            return 0;
        }
        if (arguments[i] == "--write") {
            write = true;
        } else if (arguments[i] == "--sample") {
            if (++i == arguments.size()) return usageError("--sample needs a file");
            samplePath = arguments[i];
        } else {
            files.push_back(arguments[i]);
        }
    }
    if (samplePath.empty() || files.empty()) return usageError("a sample and a file are needed");

    std::string sampleBytes;
    if (!readFile(samplePath, sampleBytes)) return usageError("cannot read " + samplePath);
    tool::FactSources sources;
    const std::string sampleError = tool::readSample(sampleBytes, sources.sample);
    if (!sampleError.empty()) return usageError(samplePath + ": " + sampleError);
    try {
        sources.measured = tool::measureBehaviour(samplePath);
    } catch (const std::runtime_error& error) {
        std::cerr << "rolvanta-facts: measuring the plug-in with " << samplePath << ": "
                  << error.what() << "\n";
        return EXIT_USAGE;
    }

    int status = 0;
    for (const std::string& path : files) {
        std::string text;
        if (!readFile(path, text)) return usageError("cannot read " + path);
        const tool::TextFormat format =
            endsWith(path, ".md") ? tool::TextFormat::Markdown : tool::TextFormat::Plain;
        const tool::FilledText filled = tool::fillFacts(text, format, sources);
        if (!filled.error.empty()) {
            std::cerr << path << ": " << filled.error << "\n";
            return EXIT_USAGE;
        }
        if (filled.stale.empty()) continue;
        if (write) {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << filled.text;
            if (!out.flush()) {
                std::cerr << "rolvanta-facts: cannot write " << path << "\n";
                return EXIT_USAGE;
            }
        }
        for (const tool::StaleBlock& block : filled.stale) {
            if (write)
                std::cout << path << ": block '" << block.name << "' filled anew\n";
            else
                std::cerr << path << ": " << tool::describeStale(block);
        }
        if (!write) status = EXIT_STALE;
    }
    if (status != 0) std::cerr << "scripts/facts fills the blocks anew.\n";
    return status;
}
