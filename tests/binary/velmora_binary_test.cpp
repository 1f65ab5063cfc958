// The built Velmora.so loaded through our host library exactly as a host loads it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "host/plugin.h"

using namespace vsthost;

namespace {

// Loads the built plugin for each test and checks it from the host's side: identity, string
// replies, parameters and programs, editor calls and rendered sound. The fixture loads and starts
// the plugin before the test body runs. The sound tests pass timed messages to play, which renders
// block by block, and then measure the returned left channel with rmsBetween and fundamentalHz.
// Sample positions count at kRate, so 4410 is a tenth of a second.
constexpr double kRate = 44100.0;
constexpr int kBlock = 256;

class VelmoraBinary : public ::testing::Test {
protected:
    // The fatal assertion ends SetUp and keeps the test body from running, so no test calls into a
    // plugin that failed to load.
    void SetUp() override {
        ASSERT_TRUE(plugin.load(VELMORA_PLUGIN_PATH)) << plugin.error();
        plugin.start(kRate, kBlock);
    }

    // Renders `seconds`, sending each block's messages first; returns the left channel.
    std::vector<float> play(const std::vector<std::pair<int64_t, MidiMessage>>& events, double seconds) {
        // Whole blocks are rendered, so the result can be longer than asked: 3.0 seconds is 132300
        // frames but gives 517 blocks, 132352 samples. Callers therefore measure the tail from
        // out.size().
        const int64_t total = int64_t(seconds * kRate);
        AudioBlock block(0, 2, kBlock);
        std::vector<float> left;
        size_t next = 0;
        for (int64_t pos = 0; pos < total; pos += kBlock) {
            std::vector<MidiMessage> now;
            // The scan stops at the first event due in a later block, so events must be listed in
            // block order. Within one block they keep their listed order even when their frames do
            // not.
            while (next < events.size() && events[next].first < pos + kBlock) {
                MidiMessage m = events[next].second;
                // Frames become offsets into the block about to be rendered: 4410 falls in the
                // block starting at 4352, giving 58.
                m.deltaFrames = int32_t(events[next].first - pos);
                now.push_back(m);
                ++next;
            }
            if (!now.empty()) plugin.sendMidi(now);
            plugin.processReplacing(block, kBlock);
            // Moves the clock after rendering, so the block is processed while the host's time
            // still stands at its start.
            plugin.host().advanceTime(kBlock);
            auto out = block.output(0);
            left.insert(left.end(), out.begin(), out.end());
        }
        return left;
    }

    Plugin plugin;
};

// Covers from up to but not including to, which must be greater than from. Squares are summed in
// double, where even the smallest float squared stays above zero, so a result of exactly 0 means
// that all samples are 0.
double rmsBetween(const std::vector<float>& x, size_t from, size_t to) {
    double s = 0;
    for (size_t i = from; i < to; ++i) s += double(x[i]) * x[i];
    return std::sqrt(s / double(to - from));
}

// The fundamental from the first strong peak of the normalised autocorrelation (normalised,
// so that a level still rising under the envelope does not favour long lags).
double fundamentalHz(const std::vector<float>& x, size_t from, size_t length) {
    // Lags 22 to 1102, about 2004 down to 40 Hz. The input must reach at least index from + length
    // + 1102.
    const int minLag = int(kRate / 2000), maxLag = int(kRate / 40);
    // The two extra entries hold lag 0 and maxLag + 1, so r has a neighbour on both sides of any
    // lag tried below.
    std::vector<double> r(size_t(maxLag) + 2, 0.0);
    double e0 = 0;
    for (size_t i = from; i < from + length; ++i) e0 += double(x[i]) * x[i];
    for (int lag = 0; lag <= maxLag + 1; ++lag) {
        double el = 0;
        for (size_t i = from; i < from + length; ++i) {
            r[size_t(lag)] += double(x[i]) * x[i + size_t(lag)];
            el += double(x[i + size_t(lag)]) * x[i + size_t(lag)];
        }
        r[size_t(lag)] /= std::sqrt(e0 * el) + 1e-30;
    }
    // Multiples of the period match about as well as the period itself: 220 Hz peaks near lags
    // 200, 401 and 601. Taking the first peak within 90% of the best, not the best, avoids
    // answering an octave or more too low.
    double best = 0;
    for (int lag = minLag; lag <= maxLag; ++lag) best = std::max(best, r[size_t(lag)]);
    for (int lag = minLag; lag <= maxLag; ++lag) {
        if (r[size_t(lag)] >= 0.9 * best && r[size_t(lag)] >= r[size_t(lag) - 1] && r[size_t(lag)] >= r[size_t(lag) + 1]) {
            const double a = r[size_t(lag) - 1], b = r[size_t(lag)], c = r[size_t(lag) + 1];
            // Fits a parabola through the peak and its neighbours to place it between whole lags,
            // since lag 200 means 220.5 Hz and 201 means 219.4. With 0.98, 1.0 and 0.99 the shift
            // is about +0.17.
            const double shift = (a - c) / (2 * (a - 2 * b + c));
            return kRate / (lag + shift);
        }
    }
    // Reached when no strong local peak lies in range, for instance when the correlation still
    // rises at the last lag.
    return 0;
}

TEST_F(VelmoraBinary, IdentityAsTheHostSeesIt) {
    EXPECT_EQ(plugin.uniqueId(), fourCC('V', 'E', 'L', '3'));
    EXPECT_EQ(plugin.numPrograms(), 33);
    // 133 keyboard entries, 6 global ones and three rows of 577.
    EXPECT_EQ(plugin.numParams(), 1870);
    EXPECT_EQ(plugin.numInputs(), 0);
    EXPECT_EQ(plugin.numOutputs(), 2);
    // Compares the whole flag word, so an extra flag fails as well as a missing one.
    EXPECT_EQ(plugin.flags(), effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks | effFlagsIsSynth);
    EXPECT_EQ(plugin.version(), 1);
    EXPECT_EQ(plugin.effectName(), "Velmora");
    EXPECT_EQ(plugin.vendorString(), "Morvex SI");
    EXPECT_EQ(plugin.productString(), "Velmora VST Synth");
    EXPECT_EQ(plugin.vendorVersion(), 1);
    EXPECT_EQ(plugin.vstVersion(), 2400);
    EXPECT_EQ(plugin.canDo("sendVstMidiEvent"), 1);
    EXPECT_EQ(plugin.canDo("receiveVstMidiEvent"), 1);
    EXPECT_EQ(plugin.plugCategory(), kPlugCategSynth);
    // In this interface -1 is a definite no, while 0 would mean "don't know".
    EXPECT_EQ(plugin.canDo("receiveVstTimeInfo"), -1);
    auto right = plugin.outputProperties(1);
    ASSERT_TRUE(right.has_value());
    EXPECT_STREQ(right->label, "Vel R1");
    EXPECT_EQ(right->flags, kVstPinIsActive | kVstPinIsStereo);
    EXPECT_FALSE(plugin.outputProperties(2).has_value());
    EXPECT_EQ(plugin.host().requests().wantMidi, 1);  // resume asked for MIDI
}

// Every string reply ends at its terminator and fits the buffer the interface gives it: the
// documented sizes for names, 64 bytes (the largest string buffer) for parameter texts.
TEST_F(VelmoraBinary, KeepsEveryStringWithinItsBuffer) {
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
        const int32_t count = s.perParameter ? plugin.numParams() : 1;
        // Entries that don't depend on a parameter are asked once, with index 0.
        for (int32_t i = 0; i < count; ++i) {
            const StringReply reply = plugin.queryString(s.opcode, i);
            ASSERT_EQ(reply.extent, reply.text.size())
                << "opcode " << s.opcode << " index " << i << " wrote past its terminator";
            // Strictly less, because the terminator needs a byte too.
            ASSERT_LT(reply.extent, s.limit) << "opcode " << s.opcode << " index " << i << " wrote '" << reply.text << "'";
        }
    }
    for (int32_t p = 0; p < plugin.numPrograms(); ++p) {
        const StringReply reply = plugin.queryString(effGetProgramNameIndexed, p, -1);
        EXPECT_NE(reply.result, 0) << p;
        EXPECT_FALSE(reply.text.empty()) << p;
        ASSERT_LT(reply.extent, kVstMaxProgNameLen) << p << " '" << reply.text << "'";
    }
}

TEST_F(VelmoraBinary, ParametersAndPrograms) {
    EXPECT_EQ(plugin.parameterName(139), "signal type");
    EXPECT_EQ(plugin.parameterName(141), "sig width");
    EXPECT_EQ(plugin.parameterLabel(140), "cents");
    EXPECT_EQ(plugin.parameterName(1869), "pan");
    EXPECT_EQ(plugin.parameterDisplay(715), "centre");
    // 1870 is one past the last index; reads outside the table give an empty name or 0.
    EXPECT_EQ(plugin.parameterName(1870), "");
    EXPECT_EQ(plugin.parameter(-1), 0.0f);

    EXPECT_EQ(plugin.program(), 0);
    EXPECT_EQ(plugin.programNameIndexed(3).value_or(""), "LP Filter");
    // Indices count from 0 but the default names from 1, hence 05 for index 4.
    EXPECT_EQ(plugin.programNameIndexed(4).value_or(""), "program 05");
    plugin.setParameter(680, 0.9f);
    plugin.setProgram(1);
    EXPECT_EQ(plugin.programName(), "Simple FM");
    EXPECT_FLOAT_EQ(plugin.parameter(680), 0.0f);
    plugin.setProgram(0);
    EXPECT_FLOAT_EQ(plugin.parameter(680), 0.9f);  // the edit came back
    EXPECT_TRUE(plugin.copyProgram(7));
    EXPECT_EQ(plugin.programNameIndexed(7).value_or(""), "Velmo");
    EXPECT_FALSE(plugin.copyProgram(33));
    plugin.setProgramName("a name far longer than the limit");
    // Cut to 23 characters, the trailing blank included, which leaves room for the terminator in
    // 24 bytes.
    EXPECT_EQ(plugin.programName(), "a name far longer than ");
}

TEST_F(VelmoraBinary, EditorCallsInTheOrderHostsUse) {
    auto rect = plugin.editorRect();  // before open, as some hosts ask
    ASSERT_TRUE(rect.has_value());
    EXPECT_EQ(rect->right - rect->left, 647);
    EXPECT_EQ(rect->bottom - rect->top, 429);
    // Without a display there is no window to open; everything else goes on.
    unsetenv("DISPLAY");
    // A non-null parent, so the refusal below comes from the missing display; null is tried
    // separately at the end.
    int window = 0;
    EXPECT_FALSE(plugin.openEditor(&window));
    plugin.editorIdle();
    plugin.closeEditor();
    EXPECT_FALSE(plugin.openEditor(&window));
    EXPECT_FALSE(plugin.openEditor(nullptr));
}

// Each factory program: silent before the note, audible and in tune while held, silent after
// its release.
TEST_F(VelmoraBinary, FactoryProgramsSoundInTuneAndEnd) {
    // Note 0's frequency raised by 57 equal-tempered semitones, each a factor of the twelfth root
    // of 2.
    const double expected = 8.175798915643817 * std::pow(1.0594630943593, 57);  // note 57, A 220 Hz
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(plugin.programNameIndexed(p).value_or("?"));
        plugin.setProgram(p);
        // Held from 0.1 to 0.6 seconds. The same plugin plays all four programs, so sound left
        // over from one would break the silence check that starts the next.
        std::vector<float> out = play({{4410, MidiMessage::noteOn(0, 57, 100)}, {4410 + 22050, MidiMessage::noteOff(0, 57)}}, 3.0);
        EXPECT_EQ(rmsBetween(out, 0, 4410), 0.0);
        EXPECT_GT(rmsBetween(out, 8820, 26460), 0.002);
        // Reads samples 13230 to about 22524, well inside the held note. One per cent is 2.2 Hz,
        // about 17 cents.
        EXPECT_NEAR(fundamentalHz(out, 13230, 8192), expected, expected * 0.01);
        // The last half second begins about 1.9 seconds after the note-off.
        EXPECT_EQ(rmsBetween(out, out.size() - 22050, out.size()), 0.0);
    }
}

// A host that lists a note-off before the frame of its note-on (note-on at 200, note-off at
// 100, in that order) still ends the note: the note-off is taken at the note-on's frame.
TEST_F(VelmoraBinary, ANoteOffListedAfterItsNoteOnEndsItWhateverItsFrame) {
    // Both frames lie inside the first 256-frame block, so the two messages arrive together and
    // differ in order only by their listing.
    for (bool inOrder : {true, false}) {
        SCOPED_TRACE(inOrder ? "in frame order" : "out of frame order");
        const std::vector<float> out =
            play({{inOrder ? 100 : 200, MidiMessage::noteOn(0, 57, 100)}, {inOrder ? 200 : 100, MidiMessage::noteOff(0, 57)}}, 3.0);
        EXPECT_GT(rmsBetween(out, 0, 4410), 0.0);
        EXPECT_EQ(rmsBetween(out, out.size() - 22050, out.size()), 0.0);
    }
}

}  // namespace
