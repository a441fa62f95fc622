// The Windows suite: every scenario of tests/scenarios/ and the Windows-only tests, run
// on the plug-in file itself.
//
//   rolvanta-wine-tests [GOOGLETEST_FLAGS] PLUGIN_FILE
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/wine/plugin_file.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: rolvanta-wine-tests [GOOGLETEST_FLAGS] PLUGIN_FILE\n");
        return 2;
    }
    // Made absolute before each test moves to a working folder of its own.
    const std::filesystem::path plugin = std::filesystem::absolute(argv[1]);
    if (!std::filesystem::is_regular_file(plugin)) {
        std::fprintf(stderr, "rolvanta-wine-tests: no plug-in file at %s\n",
                     plugin.string().c_str());
        return 2;
    }
    test::usePluginFile(plugin);
    return RUN_ALL_TESTS();
}
