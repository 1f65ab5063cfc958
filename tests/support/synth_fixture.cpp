/*
 * Runs a SynthEffect against a host callback that notes what the plug-in reports in one
 * process-wide record, whose fields also supply some of the answers. SetUp resets the record
 * before it builds the effect, so whatever the constructor reports is kept.
 */
#include "tests/support/synth_fixture.h"

namespace velmora::test {

HostRecord& hostRecord() {
    static HostRecord record;
    return record;
}

intptr_t recordingHost(vst::AEffect*, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    HostRecord& r = hostRecord();
    switch (opcode) {
        case vst::audioMasterVersion: return r.version;
        case vst::audioMasterAutomate: r.automated.emplace_back(index, opt); return 0;
        case vst::audioMasterWantMidi: r.wantMidi = int(value); return 1;
        case vst::audioMasterUpdateDisplay: ++r.updateDisplay; return 1;
        case vst::audioMasterSizeWindow: r.sizeWindow.emplace_back(index, int(value)); return 1;
        // The pointer leads into the static record, so it outlives the call; 0 means the host has
        // no time to give.
        case vst::audioMasterGetTime: return r.timeInfoOn ? reinterpret_cast<intptr_t>(&r.time) : 0;
        case vst::audioMasterProcessEvents: {
            auto* list = static_cast<vst::VstEvents*>(ptr);
            // Events are copied because the sender's list need not outlive the call; a null list
            // adds none.
            for (int i = 0; list && i < list->numEvents; ++i)
                r.midiOut.push_back(*reinterpret_cast<vst::VstMidiEvent*>(list->events[i]));
            return 1;
        }
        default: return 0;
    }
}

void SynthTest::SetUp() {
    hostRecord() = HostRecord{};
    services.setInstallationFolder("/opt/velmora");
    synth = std::make_unique<SynthEffect>(recordingHost, services, &SynthEditor::make);
}

void SynthTest::TearDown() { synth.reset(); }

intptr_t SynthTest::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    // Enters through the AEffect's function pointer, as a host does.
    vst::AEffect* e = synth->getAeffect();
    return e->dispatcher(e, opcode, index, value, ptr, opt);
}

std::string SynthTest::paramName(int index) {
    // Zeroed, so an opcode that writes nothing gives an empty name.
    char text[256] = {};
    dispatch(vst::effGetParamName, index, 0, text);
    return text;
}

}  // namespace velmora::test
