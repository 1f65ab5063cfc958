// A SynthEffect on the scripted platform, with a host callback that records what it is told.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/plugin/synth_effect.h"
#include "editor/synth_editor.h"
#include "platform/fake/fake_services.h"

namespace velmora::test {

struct HostRecord {
    std::vector<std::pair<int, float>> automated;
    std::vector<vst::VstMidiEvent> midiOut;
    int wantMidi = 0;
    int updateDisplay = 0;
    std::vector<std::pair<int, int>> sizeWindow;  // every audioMasterSizeWindow: width, height
    intptr_t version = 2400;
    bool timeInfoOn = false;  // answer audioMasterGetTime with `time`
    vst::VstTimeInfo time{};
};

HostRecord& hostRecord();
intptr_t recordingHost(vst::AEffect*, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

class SynthTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Calls the instance through its published AEffect, as a host does.
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0);
    std::string paramName(int index);

    FakeServices services;
    std::unique_ptr<SynthEffect> synth;
};

}  // namespace velmora::test
