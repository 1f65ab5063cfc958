/*
 * Opens documents through a fake viewer and checks what it was started with. The fixture puts a
 * shell script named xdg-open at the front of PATH; the script writes its streams, an
 * inherited-descriptor flag and its arguments into a FIFO, and readRecording takes them apart
 * again. Tests that launch the viewer must create the FIFO first and read it after openDocument
 * returns. Refused documents, a missing viewer and the rewriting of relative paths are checked
 * without a recording.
 */
#include "platform/linux/open_document.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/test_support.h"

namespace velmora::linux_platform {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;
using test::ScopedWorkingFolder;
using test::TempFolder;
using test::writeFile;

// A descriptor the test leaves open across the spawn; the viewer must not inherit it.
constexpr int kHostDescriptor = 77;

// Stands in for xdg-open: reports where its standard streams go, whether it inherited the
// host's descriptor, and its arguments, NUL-separated, into the FIFO named by RECORD_FIFO.
constexpr char kRecorderScript[] = R"(#!/bin/sh
in=$(readlink /proc/$$/fd/0)
out=$(readlink /proc/$$/fd/1)
err=$(readlink /proc/$$/fd/2)
if [ -e /proc/$$/fd/77 ]; then inherited=yes; else inherited=no; fi
{
  printf '%s\000' "$in" "$out" "$err" "$inherited" "$#"
  for argument in "$@"; do printf '%s\000' "$argument"; done
} > "$RECORD_FIFO"
)";

// Filled from the script's output by position, so a change to the order of its printf fields must
// be repeated in readRecording.
struct Recording {
    std::string stdinTarget, stdoutTarget, stderrTarget, inheritedDescriptor;
    std::vector<std::string> arguments;
};

class OpenDocumentTest : public testing::Test {
protected:
    void SetUp() override {
        writeFile(temp_ / "bin/xdg-open", kRecorderScript);
        fs::permissions(temp_ / "bin/xdg-open", fs::perms::owner_all);
        const char* path = getenv("PATH");
        // The old PATH stays behind the fake folder because the script itself needs readlink.
        path_.emplace("PATH", (temp_ / "bin") + ":" + (path ? path : "/usr/bin:/bin"));
        // This sets just the name; a test that expects a recording makes the FIFO with mkfifo.
        fifo_ = temp_ / "record.fifo";
        fifoEnv_.emplace("RECORD_FIFO", fifo_);
    }

    // Reads what the recorder wrote; blocks until it has run and closed the FIFO.
    Recording readRecording() {
        // Opening a FIFO for reading waits for a writer, so this line also waits for the script to
        // reach its output block.
        const int fd = open(fifo_.c_str(), O_RDONLY);
        EXPECT_GE(fd, 0);
        std::string data;
        char chunk[512];
        ssize_t got;
        while ((got = read(fd, chunk, sizeof chunk)) > 0) data.append(chunk, static_cast<size_t>(got));
        close(fd);

        std::vector<std::string> fields;
        size_t start = 0;
        // A field ends at its NUL, so spaces and line breaks inside an argument survive, and text
        // after the last NUL is dropped as incomplete.
        for (size_t end; (end = data.find('\0', start)) != std::string::npos; start = end + 1)
            fields.push_back(data.substr(start, end - start));
        Recording recording;
        // Four facts and the argument count precede the arguments; fewer fields would make the
        // indexing below run past the end.
        if (fields.size() < 5) {
            ADD_FAILURE() << "short recording: " << data;
            return recording;
        }
        recording.stdinTarget = fields[0];
        recording.stdoutTarget = fields[1];
        recording.stderrTarget = fields[2];
        recording.inheritedDescriptor = fields[3];
        recording.arguments.assign(fields.begin() + 5, fields.end());
        // The script's own "$#" must agree with the number of fields received, which shows that no
        // argument was lost on the way.
        EXPECT_EQ(fields[4], std::to_string(recording.arguments.size()));
        return recording;
    }

    TempFolder temp_;
    std::string fifo_;
    // Optional because the values are known only in SetUp. Being declared after temp_, both
    // variables are restored before the folder goes away.
    std::optional<ScopedEnv> path_;
    std::optional<ScopedEnv> fifoEnv_;
};

TEST_F(OpenDocumentTest, RefusesWhatIsNotAReadableRegularFile) {
    fs::create_directory(temp_ / "folder.pdf");
    // Nobody writes to this FIFO, so an ordinary blocking open for reading would hang the test
    // instead of being refused.
    ASSERT_EQ(mkfifo((temp_ / "fifo.pdf").c_str(), 0600), 0);
    for (const std::string& path :
         {temp_ / "missing.pdf", temp_ / "folder.pdf", temp_ / "fifo.pdf", std::string()}) {
        EXPECT_FALSE(openDocument(path.c_str())) << path;
    }
    EXPECT_FALSE(openDocument(nullptr));
}

TEST_F(OpenDocumentTest, FailsWhenNoViewerIsInstalled) {
    writeFile(temp_ / "manual.pdf", "%PDF");
    fs::create_directory(temp_ / "empty-bin");
    // Replaces the fixture's PATH entirely, hiding the fake viewer as well as a real one, and puts
    // it back at the end of the test.
    ScopedEnv noViewer("PATH", temp_ / "empty-bin");
    EXPECT_FALSE(openDocument((temp_ / "manual.pdf").c_str()));
}

TEST_F(OpenDocumentTest, PassesThePathAsOneLiteralArgumentWithoutAShell) {
    ASSERT_EQ(mkfifo(fifo_.c_str(), 0600), 0);
    // The relative cases are resolved against the working folder, and a command run by a shell
    // would leave its files there too.
    ScopedWorkingFolder inTemp(temp_.path());
    const int descriptor = open("/dev/null", O_RDONLY);  // deliberately without O_CLOEXEC
    // A descriptor made by dup2 has close-on-exec off, so the viewer would inherit it unless the
    // launch prevents that. The script has the same number written out, and the two must stay
    // equal.
    ASSERT_EQ(dup2(descriptor, kHostDescriptor), kHostDescriptor);
    close(descriptor);

    struct Case {
        std::string path;
        std::string argument;
    };
    // In a shell the substitution, the backquotes or the pipe would run a touch command; the
    // quotes and wildcards would change the argument.
    const std::string tricky = "my manual $(touch pwned1); `touch pwned2` | touch pwned3 & 'q' \"d\" *?.pdf";
    // Relative names must arrive with "./" in front, so that "-h" cannot be read as an option nor
    // "http:manual.pdf" as a web address.
    const Case cases[] = {
        {temp_ / tricky, temp_ / tricky},
        {tricky, "./" + tricky},
        {"-h", "./-h"},
        {"--help.pdf", "./--help.pdf"},
        {"http:manual.pdf", "./http:manual.pdf"},
    };
    for (const Case& c : cases) {
        writeFile(temp_ / c.path, "%PDF");
        ASSERT_TRUE(openDocument(c.path.c_str())) << c.path;
        // The script waits at the FIFO until this call opens it, so openDocument has to return
        // while the viewer is still running; waiting for its end would block forever. Reading here
        // also keeps one case's output apart from the next.
        const Recording recording = readRecording();
        ASSERT_EQ(recording.arguments.size(), 1u) << c.path;
        EXPECT_EQ(recording.arguments[0], c.argument);
        EXPECT_EQ(recording.stdinTarget, "/dev/null");
        EXPECT_EQ(recording.stdoutTarget, "/dev/null");
        EXPECT_EQ(recording.stderrTarget, "/dev/null");
        EXPECT_EQ(recording.inheritedDescriptor, "no");
    }
    close(kHostDescriptor);

    for (const char* marker : {"pwned1", "pwned2", "pwned3"})
        EXPECT_FALSE(fs::exists(temp_ / marker)) << marker << " was created: a shell ran";
}

TEST(ViewerArgument, KeepsAbsolutePathsAndAnchorsRelativeOnes) {
    struct Case {
        const char* path;
        const char* argument;
    };
    const Case cases[] = {
        {"/usr/share/doc/velmora/manual.pdf", "/usr/share/doc/velmora/manual.pdf"},
        {"manual.pdf", "./manual.pdf"},
        {"-manual.pdf", "./-manual.pdf"},
        {"file:manual.pdf", "./file:manual.pdf"},
        {"", ""},
    };
    for (const Case& c : cases) {
        char out[256] = "?";
        // The table's empty argument stands for failure: an empty path must return false and clear
        // the buffer.
        EXPECT_EQ(viewerArgument(c.path, out, sizeof out), c.argument[0] != '\0') << c.path;
        EXPECT_STREQ(out, c.argument);
    }
    char small[4] = "?";
    EXPECT_FALSE(viewerArgument("abc", small, sizeof small));  // "./abc" needs 6 bytes
    EXPECT_STREQ(small, "");
}

}  // namespace
}  // namespace velmora::linux_platform
