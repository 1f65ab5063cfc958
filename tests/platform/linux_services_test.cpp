/*
 * Tests the process-wide services object, the answers given while DISPLAY is unset, and the
 * millisecond counter. The display tests hold a ScopedEnv before they ask a LinuxServices of their
 * own anything, so the machine's real display plays no part. Message text is observed by pointing
 * the stderr descriptor at a temporary file for the length of one call and reading that file
 * afterwards.
 */
#include "platform/linux/services/linux_services.h"

#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/platform/test_support.h"

namespace velmora::linux_platform {
namespace {

using test::ScopedEnv;
using test::TempFolder;

TEST(LinuxServices, SystemServicesIsOneLinuxInstance) {
    PlatformServices& services = systemServices();
    EXPECT_EQ(&services, &systemServices());
    EXPECT_NE(dynamic_cast<LinuxServices*>(&services), nullptr);
    EXPECT_EQ(services.pathSeparator(), '/');
}

// Runs body with stderr redirected into a file and returns what was written.
template <typename Body>
std::string capturedStderr(Body body) {
    TempFolder temp;
    const std::string file = temp / "stderr.txt";
    fflush(stderr);
    // Keeps a second descriptor for the real stderr, because the dup2 onto STDERR_FILENO below
    // closes the first one.
    const int saved = dup(STDERR_FILENO);
    FILE* capture = fopen(file.c_str(), "w");
    dup2(fileno(capture), STDERR_FILENO);
    body();
    // Flushed before the descriptor is switched back, or text still buffered would go to the real
    // stderr and be absent from the file.
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    fclose(capture);
    return test::readFile(file);
}

TEST(LinuxServices, MessageBoxWithoutADisplayWritesToStderrAndDeclines) {
    ScopedEnv noDisplay("DISPLAY", std::nullopt);
    struct Case {
        MessageButtons buttons;
        MessageIcon icon;
        MessageAnswer answer;
    };
    const Case cases[] = {
        {MessageButtons::YesNo, MessageIcon::Question, MessageAnswer::No},
        {MessageButtons::Ok, MessageIcon::None, MessageAnswer::Ok},
    };
    LinuxServices services;
    for (const Case& c : cases) {
        // Starts as Yes, which neither case expects, so an answer that was never assigned fails.
        MessageAnswer answer = MessageAnswer::Yes;
        const std::string written = capturedStderr([&] {
            answer = services.messageBox(nullptr, "Open the manual?", "Help", c.buttons, c.icon);
        });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(written, "Velmora: Help: Open the manual?\n");
    }
}

TEST(LinuxServices, ScreenWithoutADisplayIsFullHd) {
    ScopedEnv noDisplay("DISPLAY", std::nullopt);
    LinuxServices services;
    EXPECT_EQ(services.screenWidth(), 1920);
    EXPECT_EQ(services.screenHeight(), 1080);
}

TEST(LinuxServices, MillisecondsFollowTheMonotonicClock) {
    auto now = [] {
        timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        // Multiplied in 64 bits, then cut to 32: 4294968 seconds are 4294968000 ms, which becomes
        // 704.
        return static_cast<uint32_t>(static_cast<uint64_t>(t.tv_sec) * 1000u + t.tv_nsec / 1000000);
    };
    LinuxServices services;
    const uint32_t before = now();
    const uint32_t reading = services.milliseconds();
    const uint32_t after = now();
    // Unsigned differences, so a wrap between the readings does not matter.
    EXPECT_LE(static_cast<uint32_t>(reading - before), static_cast<uint32_t>(after - before));
}

}  // namespace
}  // namespace velmora::linux_platform
