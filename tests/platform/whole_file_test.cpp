// Whole files: read only when they fit, replaced only when every byte was written.
#include "platform/linux/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/platform/test_support.h"

namespace velmora::linux_platform {
namespace {

using test::TempFolder;
using Bytes = std::vector<unsigned char>;

TEST(WholeFile, ReadsOnlyRegularFilesThatFit) {
    TempFolder temp;
    const Bytes four{1, 2, 3, 4};
    const std::string file = temp.write("four.fxp", four);
    unsigned char data[8] = {};
    size_t size = 99;
    ASSERT_TRUE(readWholeFile(file.c_str(), data, 4, size));
    EXPECT_EQ(Bytes(data, data + size), four);
    size = 99;
    EXPECT_FALSE(readWholeFile(file.c_str(), data, 3, size));  // one byte too many
    EXPECT_FALSE(readWholeFile((temp / "missing").c_str(), data, 8, size));
    EXPECT_FALSE(readWholeFile(temp.path().c_str(), data, 8, size));  // a folder
    EXPECT_EQ(size, 99u);
}

TEST(WholeFile, ReplacesThroughARenameAndLeavesNoTemporaryFile) {
    TempFolder temp;
    const std::string file = temp.write("bank.fxb", {9, 9});
    const Bytes bytes{5, 6, 7};
    ASSERT_TRUE(replaceWholeFile(file.c_str(), bytes.data(), bytes.size(), 0644));
    unsigned char data[8];
    size_t size = 0;
    ASSERT_TRUE(readWholeFile(file.c_str(), data, sizeof data, size));
    EXPECT_EQ(Bytes(data, data + size), bytes);
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(temp.entries(), std::vector<std::string>{"bank.fxb"});
    // A folder that is not there: nothing written, nothing left.
    EXPECT_FALSE(replaceWholeFile((temp / "no/such.fxb").c_str(), bytes.data(), bytes.size(), 0644));
    EXPECT_EQ(temp.entries(), std::vector<std::string>{"bank.fxb"});
}

}  // namespace
}  // namespace velmora::linux_platform
