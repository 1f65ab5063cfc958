/*
 * Runs one table of settings texts through both ways of parsing, a single call on the whole text
 * and a parser fed byte by byte, and expects the same outcome from both. A case gives the text,
 * the folder it should yield and the size of the output buffer; expectResult then checks the
 * return value and the buffer together. Buffers start out filled with '?', so an empty result has
 * to be written and cannot be there by chance. A buffer of size zero is tested apart from the
 * table, because it must stay untouched.
 */
#include "platform/linux/install_dir_setting.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velmora::linux_platform {
namespace {

struct SettingCase {
    const char* name;
    std::string text;
    std::optional<std::string> folder;  // nullopt: names no folder
    // Counts the terminating NUL: "/opt/velmora" has 12 characters, so it fits in 13 bytes and is
    // refused at 12.
    size_t capacity = 256;
};

// The slash plus the run of 'a' is exactly kMaxValueLength long, and the cases that append "b" go
// one byte over. It must stay above kCases, which copies it while the file's globals are
// initialized in order.
const std::string kLongFolder = "/" + std::string(InstallDirParser::kMaxValueLength - 1, 'a');

// The NUL case passes its length of 25 explicitly, since a string built from the bare literal
// would end at "/opt/vel" and look like a valid folder. The overlong cases check that a refused or
// ignored line does not disturb the one after it.
const SettingCase kCases[] = {
    {"plain line", "InstallDir=/opt/velmora\n", "/opt/velmora"},
    {"no final newline", "InstallDir=/opt/velmora", "/opt/velmora"},
    {"among other lines", "Theme=dark\nInstallDir=/opt/velmora\nScale=2\n", "/opt/velmora"},
    {"commented out", "# InstallDir=/opt/old\n#InstallDir=/opt/older\n", std::nullopt},
    {"comment before the line", "#InstallDir=/opt/old\nInstallDir=/opt/new\n", "/opt/new"},
    {"blanks around the value", "InstallDir=  \t/opt/my velmora \t \n", "/opt/my velmora"},
    {"windows line ending", "InstallDir=/opt/velmora\r\n", "/opt/velmora"},
    {"trailing slash", "InstallDir=/opt/velmora/\n", "/opt/velmora"},
    {"several trailing slashes", "InstallDir=/opt/velmora/// \n", "/opt/velmora"},
    {"last line counts", "InstallDir=/opt/a\nInstallDir=/opt/b\n", "/opt/b"},
    {"empty last line counts", "InstallDir=/opt/a\nInstallDir=\n", std::nullopt},
    {"empty value", "InstallDir=\n", std::nullopt},
    {"blank value", "InstallDir=   \n", std::nullopt},
    {"only the root", "InstallDir=/\n", std::nullopt},
    {"relative folder", "InstallDir=opt/velmora\n", std::nullopt},
    {"key in other case", "installdir=/opt/velmora\n", std::nullopt},
    {"longer key", "InstallDirectory=/opt/velmora\n", std::nullopt},
    {"blank before '='", "InstallDir =/opt/velmora\n", std::nullopt},
    {"blank before the key", " InstallDir=/opt/velmora\n", std::nullopt},
    {"key alone", "InstallDir\n", std::nullopt},
    {"empty text", "", std::nullopt},
    {"NUL in the value", std::string("InstallDir=/opt/vel\0mora\n", 25), std::nullopt},
    {"exactly fits the buffer", "InstallDir=/opt/velmora\n", "/opt/velmora", 13},
    {"one byte too long for the buffer", "InstallDir=/opt/velmora\n", std::nullopt, 12},
    {"longest folder kept", "InstallDir=" + kLongFolder + "\n", kLongFolder, 8192},
    {"longest folder, then blanks", "InstallDir=" + kLongFolder + std::string(300, ' ') + "\n",
     kLongFolder, 8192},
    {"longer than any path", "InstallDir=" + kLongFolder + "b\n", std::nullopt, 8192},
    {"overlong line, then a good one", "InstallDir=" + kLongFolder + "b\nInstallDir=/opt/v\n",
     "/opt/v", 8192},
    {"overlong comment ignored", "#" + std::string(10000, 'x') + "\nInstallDir=/opt/v\n", "/opt/v"},
};

std::string describe(const SettingCase& c) {
    return std::string(c.name) + " (capacity " + std::to_string(c.capacity) + ")";
}

// A failed parse must leave an empty string as well as return false, so a caller that reads the
// buffer finds no partial folder.
void expectResult(const SettingCase& c, bool found, const std::string& out) {
    if (c.folder) {
        EXPECT_TRUE(found) << describe(c);
        EXPECT_EQ(out, *c.folder) << describe(c);
    } else {
        EXPECT_FALSE(found) << describe(c);
        EXPECT_EQ(out, "") << describe(c);
    }
}

TEST(InstallDirSetting, ParsesWholeText) {
    for (const SettingCase& c : kCases) {
        std::string out(c.capacity, '?');
        const bool found = parseInstallDirSetting(c.text.data(), c.text.size(), out.data(), c.capacity);
        expectResult(c, found, out.c_str());
    }
}

TEST(InstallDirSetting, ParsesTextFedByteByByte) {
    for (const SettingCase& c : kCases) {
        InstallDirParser parser;
        // Single bytes put a call boundary inside the key, the value and the line ending. For the
        // empty text feed() is never called and finish() has to cope alone.
        for (char byte : c.text) parser.feed(&byte, 1);
        std::string out(c.capacity, '?');
        // A last line without a newline can be completed only here, because the parser cannot know
        // earlier that the text has ended.
        const bool found = parser.finish(out.data(), c.capacity);
        expectResult(c, found, out.c_str());
    }
}

TEST(InstallDirSetting, ZeroCapacityWritesNothing) {
    const std::string text = "InstallDir=/opt/velmora\n";
    char untouched = '?';
    // With capacity 0 there is no room even for the terminating NUL.
    EXPECT_FALSE(parseInstallDirSetting(text.data(), text.size(), &untouched, 0));
    EXPECT_EQ(untouched, '?');
}

}  // namespace
}  // namespace velmora::linux_platform
