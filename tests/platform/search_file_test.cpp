/*
 * Exercises the lookup of a file by its plain name: which names are accepted, which folder in a
 * list supplies the path, and what lands in the caller's buffer. The tests build real trees in a
 * temporary folder and either pass the folder list to searchFolders or steer searchFile through
 * HOME and XDG_CONFIG_HOME. Output buffers start as "?", so an empty string after a failed search
 * proves that the call cleared the buffer.
 */
#include "platform/linux/search_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/platform/test_support.h"

namespace velmora::linux_platform {
namespace {

using test::ScopedEnv;
using test::TempFolder;
using test::writeFile;

TEST(SearchFile, PlainFileNames) {
    struct Case {
        const char* name;
        bool plain;
    };
    const Case cases[] = {
        {"manual.pdf", true},   {".hidden", true},     {"...", true},
        {"a b $(x);.pdf", true}, {"", false},          {".", false},
        {"..", false},          {"../manual.pdf", false}, {"poo/manual.pdf", false},
        {"/etc/passwd", false}, {"manual.pdf/", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isPlainFileName(c.name), c.plain) << '"' << c.name << '"';
    EXPECT_FALSE(isPlainFileName(nullptr));
}

TEST(SearchFile, RefusesNamesThatLeaveTheFolder) {
    TempFolder temp;
    writeFile(temp / "secret.txt", "x");
    writeFile(temp / "poo/sub/inner.txt", "x");
    const std::string folder = temp / "poo";
    const char* folders[] = {folder.c_str()};
    // Each of these names a readable file when joined to the folder.
    for (const char* name : {"../secret.txt", "sub/inner.txt", "./sub/inner.txt"}) {
        char out[256] = "?";
        EXPECT_FALSE(searchFolders(name, folders, 1, out, sizeof out)) << name;
        EXPECT_STREQ(out, "") << name;
    }
    char out[256] = "?";
    EXPECT_FALSE(searchFile("../secret.txt", out, sizeof out));
    EXPECT_STREQ(out, "");
}

TEST(SearchFile, FirstFolderWithAReadableRegularFileWins) {
    TempFolder temp;
    std::filesystem::create_directories(temp / "a/manual.pdf");  // a folder, not a file
    std::filesystem::create_directories(temp / "b");
    // Opening a FIFO for reading normally blocks until a writer comes, and none comes here. A
    // search that simply opened each candidate would hang at b instead of moving on to c.
    ASSERT_EQ(mkfifo((temp / "b/manual.pdf").c_str(), 0600), 0);
    writeFile(temp / "c/manual.pdf", "c");
    writeFile(temp / "d/manual.pdf", "d");
    const std::vector<std::string> order = {temp / "missing", temp / "a", temp / "b", temp / "c",
                                            temp / "d"};
    // These pointers borrow from the strings in order, which must stay alive and unchanged while
    // the searches run.
    std::vector<const char*> folders;
    for (const std::string& folder : order) folders.push_back(folder.c_str());

    char out[256] = "?";
    ASSERT_TRUE(searchFolders("manual.pdf", folders.data(), folders.size(), out, sizeof out));
    EXPECT_EQ(std::string(out), temp / "c/manual.pdf");

    // The buffer still holds the path found in c, so this also checks that a failed search wipes
    // an earlier result.
    EXPECT_FALSE(searchFolders("other.pdf", folders.data(), folders.size(), out, sizeof out));
    EXPECT_STREQ(out, "");
}

TEST(SearchFile, PathThatDoesNotFitIsNotFound) {
    TempFolder temp;
    writeFile(temp / "manual.pdf", "x");
    const std::string folder = temp.path();
    const char* folders[] = {folder.c_str()};
    const std::string full = temp / "manual.pdf";
    // A path of n characters needs n + 1 bytes and this buffer offers n, so the search must fail
    // rather than return a cut path.
    std::string out(full.size(), '?');  // one byte short of the terminator
    EXPECT_FALSE(searchFolders("manual.pdf", folders, 1, out.data(), out.size()));
    EXPECT_STREQ(out.c_str(), "");
    std::string roomy(full.size() + 1, '?');
    EXPECT_TRUE(searchFolders("manual.pdf", folders, 1, roomy.data(), roomy.size()));
    EXPECT_EQ(std::string(roomy.c_str()), full);
}

TEST(SearchFile, LooksInTheUsersPluginFoldersInOrder) {
    TempFolder temp;
    ScopedEnv home("HOME", temp.path());
    ScopedEnv config("XDG_CONFIG_HOME", temp / "config");
    // The process ID keeps the name from matching a real file in folders outside the temporary
    // one.
    const std::string name = "velmora-test-manual-" + std::to_string(getpid()) + ".pdf";
    char out[4096] = "?";

    EXPECT_FALSE(searchFile(name.c_str(), out, sizeof out));

    writeFile(temp / (".lxvst/poo/" + name), "lxvst");
    ASSERT_TRUE(searchFile(name.c_str(), out, sizeof out));
    EXPECT_EQ(std::string(out), temp / (".lxvst/poo/" + name));

    // The .lxvst copy is still in place, so finding this one shows that .vst is looked at first.
    writeFile(temp / (".vst/poo/" + name), "vst");
    ASSERT_TRUE(searchFile(name.c_str(), out, sizeof out));
    EXPECT_EQ(std::string(out), temp / (".vst/poo/" + name));
}

}  // namespace
}  // namespace velmora::linux_platform
