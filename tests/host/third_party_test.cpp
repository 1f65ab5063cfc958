// Third-party Linux VST 2.x plug-ins from Debian, loaded and driven by the host.
//
// The expected values are those of Debian 12's packages (dpf-plugins-vst,
// zynaddsubfx-vst, lsp-plugins-vst). A missing plug-in is a failure, not a
// skip: CI installs the packages, so absence means a broken setup.
#include "host/plugin.h"
#include "tests/host/plugin_locator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

using namespace vsthost;
using hosttest::findInstalledPlugin;
using hosttest::missingPluginMessage;

namespace {

// The rows below fill this by position, so a field that is added or moved must be changed in every
// row too. For example, kKars reads as 0 inputs, 1 output, 1 program and 3 parameters.
struct KnownPlugin {
    const char* file;
    const char* package;
    int32_t uniqueId;
    int32_t inputs;
    int32_t outputs;
    int32_t programs;
    int32_t params;
    bool synth;
    int32_t category;
    const char* name;
    const char* vendor;
};

const KnownPlugin kKars{"Kars-vst.so", "dpf-plugins-vst", fourCC('D', 'K', 'r', 's'),
                        0, 1, 1, 3, true, kPlugCategSynth, "Kars", "falkTX"};
const KnownPlugin kNekobi{"Nekobi-vst.so", "dpf-plugins-vst", fourCC('D', 'N', 'e', 'k'),
                          0, 1, 1, 8, true, kPlugCategSynth, "Nekobi", "Sean Bolton, falkTX"};
const KnownPlugin kZyn{"ZynAddSubFX.so", "zynaddsubfx-vst", fourCC('Z', 'A', 'S', 'F'),
                       0, 2, 1, 16, true, kPlugCategSynth, "ZynAddSubFX", "ZynAddSubFX Team"};
const KnownPlugin kMVerb{"MVerb-vst.so", "dpf-plugins-vst", fourCC('M', 'V', 'r', 'b'),
                         2, 2, 1, 9, false, kPlugCategEffect, "MVerb", "Martin Eastwood, falkTX"};
const KnownPlugin kThreeBandEq{"3BandEQ-vst.so", "dpf-plugins-vst", fourCC('D', '3', 'E', 'Q'),
                               2, 2, 1, 6, false, kPlugCategEffect, "3 Band EQ", "DISTRHO"};
// This one reports no programs, so the loop in NamesEveryProgram has nothing to check for it, and
// its category is mastering rather than effect.
const KnownPlugin kLspCompressor{"compressor-stereo.so", "lsp-plugins-vst",
                                 fourCC('u', 'n', 's', 'c'), 2, 2, 0, 35, false,
                                 kPlugCategMastering, "Compressor Stereo", "LSP VST"};

// Makes failure messages show the file name instead of the struct's raw bytes.
void PrintTo(const KnownPlugin& known, std::ostream* out) { *out << known.file; }

// GoogleTest allows only letters, digits and underscores in a test name, so the file name is cut
// at its first dot and stripped of other characters: "3BandEQ-vst.so" becomes "3BandEQvst". The
// results must stay unique within a suite.
std::string testName(const ::testing::TestParamInfo<KnownPlugin>& info) {
    std::string name;
    for (const char* c = info.param.file; *c != '\0' && *c != '.'; ++c) {
        // The cast matters because std::isalnum is undefined for negative values, which a plain
        // char may hold.
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    }
    return name;
}

// Finds, loads and opens the plug-in for each row, so the suites derived from it differ only in
// what they check. A failed assertion in SetUp keeps the test body from running on an unloaded
// plug-in. Processing is not started here; the render tests call start() with their own block
// size.
class ThirdPartyTest : public ::testing::TestWithParam<KnownPlugin> {
protected:
    void SetUp() override {
        const KnownPlugin& known = GetParam();
        path_ = findInstalledPlugin(known.file);
        ASSERT_FALSE(path_.empty()) << missingPluginMessage(known.file, known.package);
        ASSERT_TRUE(plugin_.load(path_)) << plugin_.error();
        plugin_.open();
    }

    Plugin plugin_;
    std::string path_;
};

// ---- identity, for every plug-in ----

class IdentityTest : public ThirdPartyTest {};

TEST_P(IdentityTest, MatchesThePackagedPlugin) {
    const KnownPlugin& known = GetParam();
    EXPECT_EQ(plugin_.uniqueId(), known.uniqueId);
    EXPECT_EQ(plugin_.numInputs(), known.inputs);
    EXPECT_EQ(plugin_.numOutputs(), known.outputs);
    EXPECT_EQ(plugin_.numPrograms(), known.programs);
    EXPECT_EQ(plugin_.numParams(), known.params);
    EXPECT_EQ(plugin_.isSynth(), known.synth);
    EXPECT_TRUE(plugin_.canReplacing());
    EXPECT_EQ(plugin_.plugCategory(), known.category);
    EXPECT_EQ(plugin_.effectName(), known.name);
    EXPECT_EQ(plugin_.vendorString(), known.vendor);
    EXPECT_FALSE(plugin_.productString().empty());
    EXPECT_EQ(plugin_.vstVersion(), 2400);
    // Effects are free to give another answer here, so only synths are held to it.
    if (known.synth) {
        EXPECT_EQ(plugin_.canDo("receiveVstMidiEvent"), 1);
    }
}

TEST_P(IdentityTest, NamesAndShowsEveryParameter) {
    for (int32_t i = 0; i < plugin_.numParams(); ++i) {
        SCOPED_TRACE("parameter " + std::to_string(i));
        const StringReply name = plugin_.queryString(effGetParamName, i);
        // The label is measured but may be empty, since a parameter need not have a unit; the name
        // and the display must have text.
        const StringReply label = plugin_.queryString(effGetParamLabel, i);
        const StringReply display = plugin_.queryString(effGetParamDisplay, i);
        EXPECT_FALSE(name.text.empty());
        EXPECT_FALSE(display.text.empty());
        // Nothing written after the terminating zero, and far from the end.
        for (const StringReply* reply : {&name, &label, &display}) {
            EXPECT_EQ(reply->extent, reply->text.size()) << reply->text;
            EXPECT_LT(reply->extent, 64u) << reply->text;
        }
        // VST 2 parameters are normalised, so the plug-in's own default has to lie between 0 and
        // 1.
        const float value = plugin_.parameter(i);
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
    }
}

TEST_P(IdentityTest, NamesEveryProgram) {
    for (int32_t p = 0; p < plugin_.numPrograms(); ++p) {
        const auto name = plugin_.programNameIndexed(p);
        ASSERT_TRUE(name.has_value()) << p;
        EXPECT_FALSE(name->empty()) << p;
    }
}

INSTANTIATE_TEST_SUITE_P(Debian, IdentityTest,
                         ::testing::Values(kKars, kNekobi, kZyn, kMVerb, kThreeBandEq,
                                           kLspCompressor),
                         testName);

// ---- synths render a note ----

class SynthRenderTest : public ThirdPartyTest {};

// Follows one note through its life: exact silence before it, silence up to its delta, sound in
// the same block, a bounded level while held, and near silence after the release.
TEST_P(SynthRenderTest, PlaysANoteAtItsDeltaAndFallsSilentAfterNoteOff) {
    constexpr int32_t kBlock = 512;
    constexpr int32_t kDelta = 100;
    plugin_.start(48000.0, kBlock);
    AudioBlock block(plugin_.numInputs(), plugin_.numOutputs(), kBlock);

    // Reads whatever the latest processReplacing left in the block and returns the peak of the
    // loudest channel, so it must be called after the block it is meant to judge.
    auto blockPeak = [&] {
        float peak = 0.0f;
        for (int32_t c = 0; c < block.numOutputs(); ++c) peak = std::max(peak, peakOf(block.output(c)));
        return peak;
    };

    ASSERT_TRUE(plugin_.processReplacing(block, kBlock));
    EXPECT_EQ(blockPeak(), 0.0f) << "sound before any note";

    // The delta counts frames from the start of the next processed block, so the note has to be
    // sent before that call and the delta must be below kBlock.
    plugin_.sendMidi({MidiMessage::noteOn(0, 60, 100, kDelta)});
    ASSERT_TRUE(plugin_.processReplacing(block, kBlock));
    // Frames 0 to 99 must be exactly zero; a plug-in that starts notes at the block's beginning
    // fails here. The sound then has frames 100 to 511 to pass the peak check below.
    for (int32_t c = 0; c < block.numOutputs(); ++c) {
        for (int32_t i = 0; i < kDelta; ++i) ASSERT_EQ(block.output(c)[i], 0.0f) << "frame " << i;
    }
    EXPECT_GT(blockPeak(), 0.01f) << "the note did not start in its block";

    // Half a second of the held note.
    float rms = 0.0f;
    // 47 blocks of 512 are 24064 frames, about 0.5 s at 48 kHz. The loudest block counts for the
    // RMS, so a slow attack or a decaying note still passes, while the peak limit catches a
    // runaway output.
    for (int n = 0; n < 47; ++n) {
        ASSERT_TRUE(plugin_.processReplacing(block, kBlock));
        for (int32_t c = 0; c < block.numOutputs(); ++c) rms = std::max(rms, rmsOf(block.output(c)));
        EXPECT_LT(blockPeak(), 4.0f);
    }
    EXPECT_GT(rms, 0.02f);

    plugin_.sendMidi({MidiMessage::noteOff(0, 60)});
    // 60 blocks are 30720 frames, or 0.64 s. Only the last one is measured, which leaves the
    // release time to fade.
    for (int n = 0; n < 60; ++n) {
        ASSERT_TRUE(plugin_.processReplacing(block, kBlock));
    }
    EXPECT_LT(blockPeak(), 1e-4f) << "still sounding long after note off";
}

INSTANTIATE_TEST_SUITE_P(Debian, SynthRenderTest, ::testing::Values(kKars, kNekobi, kZyn),
                         testName);

// ---- effects process their input ----

class EffectProcessTest : public ThirdPartyTest {};

// Silence runs first, because an effect with a tail, such as a reverb, would still sound if the
// sine came before it.
TEST_P(EffectProcessTest, TurnsASineIntoSoundAndSilenceIntoSilence) {
    constexpr int32_t kBlock = 256;
    plugin_.start(48000.0, kBlock);
    AudioBlock block(plugin_.numInputs(), plugin_.numOutputs(), kBlock);

    auto outputRms = [&] {
        float rms = 0.0f;
        for (int32_t c = 0; c < block.numOutputs(); ++c) rms = std::max(rms, rmsOf(block.output(c)));
        return rms;
    };

    // The input has not been written yet. Eight blocks run but only the last is measured, so a
    // short transient after the start does not count.
    for (int n = 0; n < 8; ++n) ASSERT_TRUE(plugin_.processReplacing(block, kBlock));
    EXPECT_LT(outputRms(), 1e-6f) << "output from silent input";

    double phase = 0.0;
    float rms = 0.0f;
    for (int n = 0; n < 40; ++n) {
        for (int32_t c = 0; c < block.numInputs(); ++c) {
            auto in = block.input(c);
            // Each channel starts from the same phase, so all inputs carry the same signal. The
            // shared phase moves on only after the channel loop, by 256 * 440 / 48000, about 2.35
            // cycles, which keeps the sine continuous from block to block.
            double p = phase;
            for (float& s : in) {
                s = static_cast<float>(0.5 * std::sin(p));
                p += 2.0 * std::numbers::pi * 440.0 / 48000.0;
            }
        }
        phase += kBlock * 2.0 * std::numbers::pi * 440.0 / 48000.0;
        ASSERT_TRUE(plugin_.processReplacing(block, kBlock));
        rms = std::max(rms, outputRms());
        for (int32_t c = 0; c < block.numOutputs(); ++c) {
            // Checked sample by sample because std::max(rms, NaN) returns rms, so a NaN would not
            // show in the level.
            for (float s : block.output(c)) ASSERT_TRUE(std::isfinite(s));
        }
    }
    // The input sine has an RMS of 0.5 / sqrt(2), about 0.35, so the effect may lower the level a
    // good deal and still pass.
    EXPECT_GT(rms, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Debian, EffectProcessTest,
                         ::testing::Values(kMVerb, kThreeBandEq, kLspCompressor), testName);

}  // namespace
