// The chooser's folder memory in the settings file, and the user's Desktop and Music folders.
#include "platform/linux/folder_memory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/linux/install_dir_setting.h"
#include "platform/linux/settings_file.h"
#include "platform/linux/user_folders.h"
#include "tests/platform/test_support.h"

namespace velmora::linux_platform {
namespace {

using test::readFile;
using test::ScopedEnv;
using test::TempFolder;
using test::writeFile;
using Folders = std::vector<std::string>;

TEST(FolderMemory, TheLastFolderComesFirstAndOtherLinesStay) {
    TempFolder temp;
    const std::string conf = temp / "cfg/velmora/velmora.conf";
    // Missing file and folder: both are made.
    EXPECT_EQ(readRememberedFolders(conf.c_str()), Folders{});
    ASSERT_TRUE(rememberFolder(conf.c_str(), "/music/drums"));
    EXPECT_EQ(readFile(conf), "LastFolder=/music/drums\n");

    // The last line has no line break. The writer has to end it before adding its own lines, or
    // "Theme=dark" and the next key would run together.
    writeFile(conf, "# mine\nInstallDir=/opt/velmora\nLastFolder=/music/drums\nTheme=dark");
    // Each call pushes the former last folder down to the RecentFolder lines: pads, drums; then
    // keys, pads, drums; then drums, keys, pads, without a second drums line.
    ASSERT_TRUE(rememberFolder(conf.c_str(), "/music/pads"));
    ASSERT_TRUE(rememberFolder(conf.c_str(), "/music/keys"));
    ASSERT_TRUE(rememberFolder(conf.c_str(), "/music/drums"));  // again: moves to the front
    EXPECT_EQ(readFile(conf),
              "# mine\nInstallDir=/opt/velmora\nTheme=dark\n"
              "LastFolder=/music/drums\nRecentFolder=/music/keys\nRecentFolder=/music/pads\n");
    EXPECT_EQ(readRememberedFolders(conf.c_str()), (Folders{"/music/drums", "/music/keys", "/music/pads"}));
    char installDir[256];
    ASSERT_TRUE(readInstallDirSetting(conf.c_str(), installDir, sizeof installDir));
    EXPECT_STREQ(installDir, "/opt/velmora");

    // Only so many are kept, the oldest dropped; no temporary file is left beside the file.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(rememberFolder(conf.c_str(), "/f" + std::to_string(i)));
    const Folders kept = readRememberedFolders(conf.c_str());
    ASSERT_EQ(kept.size(), kRememberedFolders);
    EXPECT_EQ(kept.front(), "/f9");
    // Ten rounds end with /f9 in front, so a limit of 4, say, would keep /f9 to /f6, and 10 - 4 is
    // 6. A limit above 10 would need more rounds here.
    EXPECT_EQ(kept.back(), "/f" + std::to_string(10 - kRememberedFolders));
    int files = 0;
    // The bool adds 1 for each regular file, and the settings file itself accounts for the whole
    // count.
    for (const auto& item : std::filesystem::directory_iterator(temp / "cfg/velmora")) files += item.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST(FolderMemory, ReadsWhatAHandOrADamagedFileHolds) {
    TempFolder temp;
    const std::string conf = temp / "velmora.conf";
    struct Case {
        const char* what;
        std::string text;
        Folders folders;
    };
    // Blanks, the carriage return and closing slashes are cut from the value, though "/" itself
    // stays. The key must begin the line, match in case and touch the "=". The junk texts start
    // with a zero byte, so their lengths, 20 and 3, are passed along; without them the strings
    // would be empty. Junk spoils only its own line.
    const Case cases[] = {
        {"blanks and slashes", "LastFolder= /a/b// \r\nRecentFolder=\t/c\n", {"/a/b", "/c"}},
        {"a blank before the =", "LastFolder =/a\nRecentFolder=/c\n", {"/c"}},
        {"the last LastFolder, then the recent ones once", "LastFolder=/x\nRecentFolder=/y\nLastFolder=/y\nRecentFolder=/x\n",
         {"/y", "/x"}},
        {"relative, empty and unknown keys", "LastFolder=music\nRecentFolder=\nlastfolder=/z\n RecentFolder=/w\n", {}},
        {"the root", "LastFolder=/\n", {"/"}},
        {"binary junk", std::string("\0\xff\xfeLastFolder=/ok\n\x01\n", 20), {}},
        {"junk then a line", std::string("\0\xff\n", 3) + "LastFolder=/ok\n", {"/ok"}},
    };
    for (const Case& c : cases) {
        writeFile(conf, c.text);
        EXPECT_EQ(readRememberedFolders(conf.c_str()), c.folders) << c.what;
    }
}

TEST(FolderMemory, AFileThatCannotBeReadWholeIsLeftAlone) {
    TempFolder temp;
    // A folder in place of the file, a file too large for a settings file.
    std::filesystem::create_directories(temp / "folder/velmora.conf");
    EXPECT_FALSE(rememberFolder((temp / "folder/velmora.conf").c_str(), "/a"));
    EXPECT_TRUE(std::filesystem::is_directory(temp / "folder/velmora.conf"));
    const std::string big = temp / "big.conf";
    // The first line has 18 bytes and 2 << 20 is 2097152, together 2097170. The unchanged size
    // shows that the file was neither cut nor added to.
    writeFile(big, "InstallDir=/opt/v\n" + std::string(2 << 20, '#'));
    EXPECT_FALSE(rememberFolder(big.c_str(), "/a"));
    EXPECT_EQ(std::filesystem::file_size(big), 18u + (2u << 20));
    EXPECT_EQ(readRememberedFolders(big.c_str()), Folders{});
    // A folder whose name would not read back as itself is not kept.
    const std::string conf = temp / "velmora.conf";
    // None of these would survive a round trip: "/trailing/" would read back as "/trailing" and "
    // /blank" as "/blank", relative and empty values are skipped by the reader, and the line break
    // would add an InstallDir line.
    for (const char* folder : {"/a\nInstallDir=/evil", "relative", "", "/trailing/", " /blank"})
        EXPECT_FALSE(rememberFolder(conf.c_str(), folder)) << folder;
    EXPECT_FALSE(std::filesystem::exists(conf));
    // A file that may not be read (a user other than root).
    if (geteuid() != 0) {
        writeFile(conf, "InstallDir=/opt/v\n");
        // Mode 0200 allows writing but not reading. Writing anyway would lose the InstallDir line,
        // so a failed read has to stop the whole update.
        ASSERT_EQ(chmod(conf.c_str(), 0200), 0);
        EXPECT_FALSE(rememberFolder(conf.c_str(), "/a"));
        chmod(conf.c_str(), 0600);
        EXPECT_EQ(readFile(conf), "InstallDir=/opt/v\n");
    }
}

TEST(FolderMemory, ALinkedSettingsFileStaysALinkAndKeepsItsMode) {
    TempFolder temp;
    writeFile(temp / "dotfiles/velmora.conf", "InstallDir=/opt/v\n");
    ASSERT_EQ(chmod((temp / "dotfiles/velmora.conf").c_str(), 0640), 0);
    std::filesystem::create_directories(temp / "cfg/velmora");
    // Putting a new file in place under the link's name would end the link, so the text has to
    // reach the file it points to.
    std::filesystem::create_symlink(temp / "dotfiles/velmora.conf", temp / "cfg/velmora/velmora.conf");
    ScopedEnv xdg("XDG_CONFIG_HOME", temp / "cfg");
    ASSERT_TRUE(rememberUserFolder("/samples"));
    EXPECT_TRUE(std::filesystem::is_symlink(temp / "cfg/velmora/velmora.conf"));
    EXPECT_EQ(readFile(temp / "dotfiles/velmora.conf"), "InstallDir=/opt/v\nLastFolder=/samples\n");
    struct stat info;
    ASSERT_EQ(stat((temp / "dotfiles/velmora.conf").c_str(), &info), 0);
    // The mask drops the file type bits. 0640 differs from the 0644 a new file commonly gets under
    // umask 022, so the mode cannot match by chance.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(userRememberedFolders(), Folders{"/samples"});
}

TEST(UserFolders, FromUserDirsElseTheHomeFolder) {
    TempFolder temp;
    const std::string home = temp / "home";
    struct Case {
        const char* what;
        const char* dirs;  // user-dirs.dirs, or null for none
        std::string desktop, music;
    };
    // "$HOME" stands for the home folder, and a closing slash is dropped. A folder that equals
    // home counts as none and gives "", while an entry that is absent, commented out or unquoted
    // falls back to Desktop or Music under home.
    const Case cases[] = {
        {"no user-dirs.dirs", nullptr, home + "/Desktop", home + "/Music"},
        {"named under $HOME", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_MUSIC_DIR=\"$HOME/Musik/\"\n",
         home + "/Schreibtisch", home + "/Musik"},
        {"absolute, and Music as the home folder (none)", "XDG_DESKTOP_DIR=\"/data/desk\"\nXDG_MUSIC_DIR=\"$HOME/\"\n",
         "/data/desk", ""},
        {"comments and unquoted values are no names", "# XDG_MUSIC_DIR=\"/x\"\nXDG_MUSIC_DIR=/y\n", home + "/Desktop",
         home + "/Music"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(temp / "cfg");
        if (c.dirs != nullptr) writeFile(temp / "cfg/user-dirs.dirs", c.dirs);
        const std::string config = temp / "cfg";
        EXPECT_EQ(userFolder(UserFolder::Desktop, config.c_str(), home.c_str()), c.desktop) << c.what;
        EXPECT_EQ(userFolder(UserFolder::Music, config.c_str(), home.c_str()), c.music) << c.what;
    }
    // Without XDG_CONFIG_HOME: ~/.config; without a home: nothing.
    writeFile(home + "/.config/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Tunes\"\n");
    EXPECT_EQ(userFolder(UserFolder::Music, nullptr, home.c_str()), home + "/Tunes");
    // A relative configuration folder is treated like an unset one, as the XDG rules ask, so
    // ~/.config is read again.
    EXPECT_EQ(userFolder(UserFolder::Music, "relative", home.c_str()), home + "/Tunes");
    EXPECT_EQ(userFolder(UserFolder::Music, nullptr, nullptr), "");
}

}  // namespace
}  // namespace velmora::linux_platform
