// The controller map: its text, and the engine driving the parameters a map gives each controller.
#include <gtest/gtest.h>

#include <string>

#include "performance/controller_map.h"
#include "tests/support/engine_fixture.h"

namespace velmora::test {
namespace {

// Two parameters may share one controller because the map is indexed by parameter and stores the
// controller number. The length the writer returns is what the reader is given, so the round trip
// also covers the comments built from the names.
TEST(ControllerMap, TextReadsBackAsTheSameMap) {
    ControllerMap map;
    map.controller[140] = 21;
    map.controller[700] = 21;  // one controller, two parameters
    // The top of both ranges: the cases below refuse index 1870 and controller 128.
    map.controller[1869] = 127;
    map.holdPedal = true;
    char text[4096];
    const size_t n = writeControllerMap(
        map, text, sizeof text, [](void*, int index, char* name, size_t capacity) {
            snprintf(name, capacity, "param #%d\nwith a break", index);  // a name's break and '#' stay in the comment
        }, nullptr);
    ASSERT_GT(n, 0u);
    ControllerMap back;
    char error[128] = {};
    ASSERT_TRUE(readControllerMap(text, n, back, error, sizeof error)) << error;
    EXPECT_EQ(back, map);
    EXPECT_EQ(0u, writeControllerMap(map, text, 40));  // too small: nothing
}

TEST(ControllerMap, ADamagedTextNamesItsLineAndChangesNothing) {
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"21 140\n21\n", "line 2: expected a controller number and a parameter index"},
        {"# c\n\n21 x\n", "line 3: expected a controller number and a parameter index"},
        {"0 140\n", "line 1: the controller is not within 1..127"},
        {"128 140\n", "line 1: the controller is not within 1..127"},
        {"21 1870\n", "line 1: no parameter has this index"},
        {"21 140 7\n", "line 1: expected a controller number and a parameter index"},
        {"hold-pedal maybe\n", "line 1: expected a controller number and a parameter index"},
        {"-5 140\n", "line 1: expected a controller number and a parameter index"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ControllerMap map;
        map.controller[5] = 9;
        char error[128] = {};
        EXPECT_FALSE(readControllerMap(c.text.data(), c.text.size(), map, error, sizeof error));
        EXPECT_STREQ(error, c.message);
        // The entry set before the read must survive a refused text.
        EXPECT_EQ(map.controller[5], 9);
    }
    ControllerMap map;
    char error[128] = {};
    // Covers leading blanks, tabs between fields, trailing comments and CR LF line ends.
    const std::string fine = "  hold-pedal on  # the pedal\r\n\t33\t150 # a name\r\n";
    ASSERT_TRUE(readControllerMap(fine.data(), fine.size(), map, error, sizeof error)) << error;
    EXPECT_TRUE(map.holdPedal);
    EXPECT_EQ(map.controller[150], 33);
}

TEST_F(EngineTest, AControllerDrivesEveryParameterItsMapGivesIt) {
    ControllerMap map = synth->instrument.factoryControllers();
    // 0 marks a parameter without a controller. Freeing 21 first leaves just the two parameters
    // set below to answer it.
    for (int8_t& c : map.controller)
        if (c == 21) c = 0;
    map.controller[140] = 21;
    map.controller[700] = 21;
    synth->engine().setControllers(map);
    // Drops earlier notifications, so the list holds only what follows.
    synth->automated.clear();
    render(*synth, {controller(0, 21, 127)}, 256);
    std::vector<int> driven;
    // Controller value 127 arrives as 127/127 = 1.0.
    for (auto [index, value] : synth->automated)
        if (value == 1.0f) driven.push_back(index);
    // The comparison is ordered: 140 must be reported before 700, and each once.
    EXPECT_EQ(driven, (std::vector<int>{140, 700}));
}

}  // namespace
}  // namespace velmora::test
