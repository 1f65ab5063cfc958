/*
 * Checks how the installation folder is found: the folder of a loaded binary, the choice between
 * the configured folder and that one, and the complete lookup through a settings file. The first
 * two are called directly with chosen addresses, strings and buffer sizes. The lookup keeps its
 * answer for the life of the process, so its variants run in child processes that report back
 * through their exit code. Those children find their settings through XDG_CONFIG_HOME, which has
 * to be set before they start.
 */
#include "platform/linux/installation_folder.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/linux/binary_folder.h"
#include "platform/linux/settings_file.h"
#include "tests/platform/test_support.h"

namespace velmora::linux_platform {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;
using test::TempFolder;
using test::writeFile;

// Does nothing; its address serves as a known spot inside the test executable.
void functionInTheTestBinary() {}

std::string folderOf(const void* address) {
    char out[4096] = "?";
    // Not an ASSERT, because those return without a value and cannot be used in a function that
    // returns a string.
    EXPECT_TRUE(binaryFolderOf(address, out, sizeof out));
    return out;
}

void expectAbsoluteExistingFolder(const std::string& folder) {
    // Stops here for an empty string, on which front() and back() would be undefined.
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/') << folder;
    EXPECT_NE(folder.back(), '/') << folder;
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
    // Equality with the canonical form rules out symbolic links and "." or ".." parts in the
    // result.
    EXPECT_EQ(fs::path(folder), fs::canonical(folder)) << folder;
}

TEST(BinaryFolder, OfTheTestExecutableIsItsAbsoluteFolder) {
    const std::string folder =
        folderOf(reinterpret_cast<const void*>(&functionInTheTestBinary));
    expectAbsoluteExistingFolder(folder);
    EXPECT_EQ(fs::path(folder), fs::canonical("/proc/self/exe").parent_path());

    // The layer is linked statically, so its own binary is the same one.
    char own[4096] = "?";
    ASSERT_TRUE(ownBinaryFolder(own, sizeof own));
    EXPECT_EQ(std::string(own), folder);
}

TEST(BinaryFolder, OfASharedLibraryIsTheLibrarysFolder) {
    // dlsym gives an address inside libc's shared object, not a stub in the executable.
    const void* address = dlsym(RTLD_DEFAULT, "getpid");
    ASSERT_NE(address, nullptr);
    const std::string folder = folderOf(address);
    expectAbsoluteExistingFolder(folder);
    Dl_info info;
    ASSERT_NE(dladdr(address, &info), 0);
    // Compares the files' identity and not their spelling, since the loader may know the library
    // by a path through a link while the folder is already resolved.
    EXPECT_TRUE(fs::equivalent(fs::path(folder) / fs::path(info.dli_fname).filename(), info.dli_fname))
        << folder << " vs " << info.dli_fname;
}

TEST(BinaryFolder, FolderThatDoesNotFitIsNoFolder) {
    // Two bytes hold one character and the NUL, too little for any absolute folder below the root.
    // The '?' must be replaced by an empty string.
    char out[2] = "?";
    EXPECT_FALSE(binaryFolderOf(reinterpret_cast<const void*>(&functionInTheTestBinary), out, sizeof out));
    EXPECT_STREQ(out, "");
}

TEST(InstallationFolder, SettingWinsWhenItFits) {
    struct Case {
        const char* setting;
        const char* binary;
        size_t capacity;
        const char* expected;
    };
    // A setting that does not fit falls through to the binary's folder, and if that does not fit
    // either the result is empty. At capacity 12 both 12-character paths lack room for the NUL; at
    // capacity 8 "/vst" needs 5 bytes and is taken in place of the long setting.
    const Case cases[] = {
        {"/opt/velmora", "/usr/lib/vst", 64, "/opt/velmora"},
        {"", "/usr/lib/vst", 64, "/usr/lib/vst"},
        {"/opt/velmora", "/usr/lib/vst", 13, "/opt/velmora"},
        {"/opt/velmora", "/usr/lib/vst", 12, ""},
        {"/opt/velmora-long", "/vst", 8, "/vst"},
        {"/opt/velmora-long", "/usr/lib/vst", 8, ""},
        {"", "", 64, ""},
    };
    for (const Case& c : cases) {
        std::string out(c.capacity, '?');
        chooseInstallationFolder(c.setting, c.binary, out.data(), c.capacity);
        EXPECT_EQ(std::string(out.c_str()), c.expected)
            << c.setting << " | " << c.binary << " | " << c.capacity;
    }
}

// The cached lookup happens once per process, so each variant runs in a fresh process
// (the "threadsafe" style re-executes the test binary instead of forking it).
TEST(InstallationFolderDeathTest, ComesFromTheSettingsFileElseTheBinary) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempFolder temp;
    writeFile(temp / "named/velmora/velmora.conf", "InstallDir=/opt/velmora/\n");
    writeFile(temp / "unnamed/velmora/velmora.conf", "# nothing\n");
    char binary[4096];
    ASSERT_TRUE(ownBinaryFolder(binary, sizeof binary));

    struct Case {
        std::string configHome;
        std::string expected;
    };
    const Case cases[] = {
        {temp / "named", "/opt/velmora"},
        {temp / "unnamed", binary},
        {temp / "missing", binary},
    };
    for (const Case& c : cases) {
        // Set outside EXPECT_EXIT so that the variable is in place before the child's statement
        // makes its first, cached lookup.
        ScopedEnv xdg("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EXIT(
            {
                char first[4096];
                char second[4096];
                installationFolder(first, sizeof first);
                installationFolder(second, sizeof second);
                // The child process skips destructors; it created its own folder.
                std::error_code ignored;
                fs::remove_all(temp.path(), ignored);
                std::_Exit(c.expected == first && c.expected == second ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << c.configHome;
    }
}

}  // namespace
}  // namespace velmora::linux_platform
