/*
 * Exercises the two halves of finding the user's install folder, then both together.
 * settingsFilePath derives the file's place from XDG_CONFIG_HOME and HOME, readInstallDirSetting
 * takes the folder out of a given file, and userInstallDirSetting does both with the live
 * environment. In the tables an expected path or folder that is absent goes with a false result
 * and an emptied buffer.
 */
#include "platform/linux/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>

#include "tests/platform/test_support.h"

namespace velmora::linux_platform {
namespace {

using test::ScopedEnv;
using test::TempFolder;
using test::writeFile;

TEST(SettingsFile, PathFollowsXdgConfigHomeThenHome) {
    struct Case {
        const char* xdgConfigHome;
        const char* home;
        std::optional<std::string> path;
    };
    // An empty or relative XDG_CONFIG_HOME counts as unset and gives way to HOME/.config. HOME
    // must be absolute too, or there is no path at all.
    const Case cases[] = {
        {"/cfg", "/home/ann", "/cfg/velmora/velmora.conf"},
        {nullptr, "/home/ann", "/home/ann/.config/velmora/velmora.conf"},
        {"", "/home/ann", "/home/ann/.config/velmora/velmora.conf"},
        {"relative/cfg", "/home/ann", "/home/ann/.config/velmora/velmora.conf"},
        {"/cfg", nullptr, "/cfg/velmora/velmora.conf"},
        {nullptr, nullptr, std::nullopt},
        {"", "", std::nullopt},
        {nullptr, "relative/home", std::nullopt},
    };
    for (const Case& c : cases) {
        // The null checks are needed because appending a null char pointer to a std::string is
        // undefined.
        const std::string context = std::string("XDG_CONFIG_HOME=") +
                                    (c.xdgConfigHome ? c.xdgConfigHome : "(unset)") +
                                    " HOME=" + (c.home ? c.home : "(unset)");
        char out[256] = "?";
        const bool found = settingsFilePath(c.xdgConfigHome, c.home, out, sizeof out);
        EXPECT_EQ(found, c.path.has_value()) << context;
        EXPECT_EQ(std::string(out), c.path.value_or("")) << context;
    }
}

TEST(SettingsFile, PathThatDoesNotFitIsNoPath) {
    // The path would be /cfg/velmora/velmora.conf, 25 characters plus the terminator, so 16 bytes
    // cannot hold it.
    char out[16] = "?";
    EXPECT_FALSE(settingsFilePath("/cfg", nullptr, out, sizeof out));
    EXPECT_STREQ(out, "");
}

TEST(SettingsFile, ReadsOnlyRegularFiles) {
    TempFolder temp;
    // The expected folder is the last line's value without its trailing slash. Neither the comment
    // line nor the line with spaces around the equals sign may supply the value.
    writeFile(temp / "good.conf", "# Velmora\nInstallDir = ignored\nInstallDir=/opt/velmora/\n");
    writeFile(temp / "none.conf", "Theme=dark\n");
    std::filesystem::create_directory(temp / "folder.conf");
    ASSERT_EQ(mkfifo((temp / "fifo.conf").c_str(), 0600), 0);

    struct Case {
        const char* file;
        std::optional<std::string> folder;
    };
    const Case cases[] = {
        {"good.conf", "/opt/velmora"},
        {"none.conf", std::nullopt},
        {"missing.conf", std::nullopt},
        {"folder.conf", std::nullopt},
        {"fifo.conf", std::nullopt},  // must not block
    };
    for (const Case& c : cases) {
        char out[256] = "?";
        const bool found = readInstallDirSetting((temp / c.file).c_str(), out, sizeof out);
        EXPECT_EQ(found, c.folder.has_value()) << c.file;
        EXPECT_EQ(std::string(out), c.folder.value_or("")) << c.file;
    }
}

TEST(SettingsFile, FolderTooLongForTheBufferIsNoFolder) {
    TempFolder temp;
    writeFile(temp / "velmora.conf", "InstallDir=/opt/velmora\n");
    // The folder /opt/velmora takes 12 characters and a terminator, more than these 8 bytes.
    char out[8] = "?";
    EXPECT_FALSE(readInstallDirSetting((temp / "velmora.conf").c_str(), out, sizeof out));
    EXPECT_STREQ(out, "");
}

TEST(SettingsFile, UserSettingComesFromTheEnvironmentsFile) {
    TempFolder temp;
    writeFile(temp / "config/velmora/velmora.conf", "InstallDir=/from/xdg\n");
    writeFile(temp / "home/.config/velmora/velmora.conf", "InstallDir=/from/home\n");
    struct Case {
        std::optional<std::string> xdgConfigHome;
        std::string folder;
    };
    // The last row names a config folder without a settings file. The result is then empty: an
    // absolute XDG_CONFIG_HOME settles the place, and the file under HOME is not tried as a second
    // choice.
    const Case cases[] = {
        {temp / "config", "/from/xdg"},
        {std::nullopt, "/from/home"},
        {"", "/from/home"},
        {temp / "empty-config", ""},
    };
    ScopedEnv home("HOME", temp / "home");
    for (const Case& c : cases) {
        // Declared inside the loop so that each case's value is undone before the next case sets
        // its own.
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdgConfigHome);
        char out[256] = "?";
        EXPECT_EQ(userInstallDirSetting(out, sizeof out), !c.folder.empty()) << c.folder;
        EXPECT_EQ(std::string(out), c.folder);
    }
}

}  // namespace
}  // namespace velmora::linux_platform
