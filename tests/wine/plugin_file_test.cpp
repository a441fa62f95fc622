// What only the Windows build has: the plug-in file's version resource, and the settings
// file opened the way an editor beside the game needs.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "commit_id.h"
#include "host/settings_file.h"
#include "tests/fixture.h"
#include "tests/wine/plugin_file.h"

namespace {

using namespace test;

std::string versionString(const std::vector<char>& info, const char* name) {
    char* value = nullptr;
    UINT length = 0;
    const std::string key = std::string("\\StringFileInfo\\040904b0\\") + name;
    if (!VerQueryValueA(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length))
        return "";
    return std::string(value);
}

// A version of the resource's fixed part, as "major.minor.patch.build".
std::string fixedVersion(DWORD high, DWORD low) {
    return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." +
           std::to_string(HIWORD(low)) + "." + std::to_string(LOWORD(low));
}

TEST(PluginFile, ItsVersionResourceSaysWhatItIs) {
    const std::filesystem::path& plugin = usedPluginFile();
    std::vector<char> info(GetFileVersionInfoSizeW(plugin.c_str(), nullptr));
    ASSERT_TRUE(!info.empty() && GetFileVersionInfoW(plugin.c_str(), 0,
                                                     static_cast<DWORD>(info.size()), info.data()));
    EXPECT_EQ(versionString(info, "FileDescription"), PLUGIN_FILE_DESCRIPTION);
    EXPECT_EQ(versionString(info, "ProductName"), "Rolvanta");
    EXPECT_EQ(versionString(info, "FileVersion"), ROLVANTA_VERSION);
    // The version and the commit's id, as this build wrote them.
    EXPECT_EQ(versionString(info, "ProductVersion"), ROLVANTA_PRODUCT_VERSION);
    EXPECT_EQ(std::string(ROLVANTA_PRODUCT_VERSION).rfind(ROLVANTA_VERSION "+", 0), 0u);
    EXPECT_EQ(versionString(info, "OriginalFilename"), PLUGIN_FILE_NAME);
    EXPECT_EQ(versionString(info, "CompanyName"), "");
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length) &&
                fixed != nullptr);
    EXPECT_EQ(fixedVersion(fixed->dwFileVersionMS, fixed->dwFileVersionLS), ROLVANTA_VERSION ".0");
    EXPECT_EQ(fixedVersion(fixed->dwProductVersionMS, fixed->dwProductVersionLS),
              ROLVANTA_VERSION ".0");
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
}

using SettingsFileSharing = PluginTest;

// An editor may rename, delete or rewrite the file while the plug-in has it open.
TEST_F(SettingsFileSharing, AnOpenSettingsFileCanBeRewrittenRenamedAndDeleted) {
    EXPECT_EQ(openSettingsFile(), nullptr);
    std::ofstream(SETTINGS_FILE_NAME, std::ios::binary) << "bActivate: 115\n";
    std::FILE* file = openSettingsFile();
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(std::ofstream(SETTINGS_FILE_NAME, std::ios::binary | std::ios::app).is_open());
    EXPECT_TRUE(MoveFileExA(SETTINGS_FILE_NAME, "Rolvanta.ini.bak", MOVEFILE_REPLACE_EXISTING));
    EXPECT_TRUE(DeleteFileA("Rolvanta.ini.bak"));
    char line[16] = {};
    EXPECT_EQ(std::string(std::fgets(line, sizeof line, file) ? line : ""), "bActivate: 115\n");
    std::fclose(file);
}

}  // namespace
