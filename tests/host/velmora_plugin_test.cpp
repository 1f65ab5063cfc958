// The project's own plug-in as a host sees it, through the host's own
// declaration of the interface: identity, string buffers and programs.
#include "host/plugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace vsthost;

namespace {

class VelmoraPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(plugin_.load(VELMORA_PLUGIN_PATH)) << plugin_.error();
        plugin_.open();
    }

    Plugin plugin_;
};

TEST_F(VelmoraPluginTest, HasItsPublishedIdentity) {
    EXPECT_EQ(plugin_.uniqueId(), fourCC('V', 'E', 'L', '3'));
    EXPECT_EQ(plugin_.numPrograms(), 33);
    EXPECT_EQ(plugin_.numParams(), 1870);
    EXPECT_EQ(plugin_.numInputs(), 0);
    EXPECT_EQ(plugin_.numOutputs(), 2);
    EXPECT_TRUE(plugin_.isSynth());
    EXPECT_TRUE(plugin_.hasEditor());
    EXPECT_TRUE(plugin_.canReplacing());
    EXPECT_EQ(plugin_.plugCategory(), kPlugCategSynth);
    EXPECT_EQ(plugin_.canDo("receiveVstMidiEvent"), 1);
    EXPECT_FALSE(plugin_.effectName().empty());
}

// Every string reply ends at its terminator, and fits the buffer the
// documentation gives it: 64 bytes (the largest documented string buffer)
// for parameter strings, the exact documented sizes for the rest.
TEST_F(VelmoraPluginTest, KeepsEveryStringWithinItsBuffer) {
    const struct {
        int32_t opcode;
        std::size_t limit;
        bool perParameter;
    } strings[] = {
        {effGetParamName, kVstMaxLabelLen, true},
        {effGetParamLabel, kVstMaxLabelLen, true},
        {effGetParamDisplay, kVstMaxLabelLen, true},
        {effGetProgramName, kVstMaxProgNameLen, false},
        {effGetEffectName, kVstMaxEffectNameLen, false},
        {effGetVendorString, kVstMaxVendorStrLen, false},
        {effGetProductString, kVstMaxProductStrLen, false},
    };
    for (const auto& s : strings) {
        const int32_t count = s.perParameter ? plugin_.numParams() : 1;
        for (int32_t i = 0; i < count; ++i) {
            const StringReply reply = plugin_.queryString(s.opcode, i);
            ASSERT_EQ(reply.extent, reply.text.size())
                << "opcode " << s.opcode << " index " << i << " wrote past its terminator";
            ASSERT_LT(reply.extent, s.limit)
                << "opcode " << s.opcode << " index " << i << " wrote '" << reply.text << "'";
        }
    }
    for (int32_t p = 0; p < plugin_.numPrograms(); ++p) {
        const StringReply reply = plugin_.queryString(effGetProgramNameIndexed, p, -1);
        EXPECT_NE(reply.result, 0) << p;
        EXPECT_FALSE(reply.text.empty()) << p;
        ASSERT_LT(reply.extent, kVstMaxProgNameLen) << p << " '" << reply.text << "'";
    }
}

}  // namespace
