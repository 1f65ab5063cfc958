// A host's GUI thread changes programs and parameters while its audio thread plays held notes
// and turns controllers: built with ThreadSanitizer, every value that crosses is read whole
// and no output sample is anything but finite.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "core/params/catalogue/row_catalogue.h"
#include "tests/support/render_helpers.h"
#include "tests/support/synth_fixture.h"

namespace velmora::test {
namespace {

TEST_F(SynthTest, ProgramAndParameterChangesAgainstHeldNotes) {
    synth->setSampleRate(44100.0f);
    synth->setBlockSize(256);
    synth->resume();
    std::atomic<bool> done{false};
    std::atomic<bool> finite{true};
    std::thread audio([&] {
        float left[256], right[256];
        float* outputs[2] = {left, right};
        int block = 0;
        while (!done.load()) {
            if (block % 50 == 0) {
                // Held notes, and a controller now and then, as a host's MIDI in.
                render(*synth,
                       {noteOn(0, 48 + block % 24, 100), controller(10, 51, block % 128), {20, 0xE0, 0, uint8_t(block % 128)},
                        {30, 0xD0, uint8_t(block % 100), 0}},
                       1);
            }
            synth->processReplacing(nullptr, outputs, 256);
            for (int i = 0; i < 256; ++i)
                if (!std::isfinite(left[i]) || !std::isfinite(right[i])) finite = false;
            ++block;
        }
    });
    for (int round = 0; round < 150; ++round) {
        synth->setProgram(round % 4);
        for (int row = 0; row < 3; ++row) {
            synth->setParameter(rowParamIndex(row, rowlocal::kFrequency), float(round % 10) / 10);
            synth->setParameter(rowParamIndex(row, rowlocal::kSignalType), float(round % 5) / 4);
            synth->setParameter(rowParamIndex(row, rowlocal::kModSourceFirst), float(round % 16));
            synth->setParameter(rowParamIndex(row, rowlocal::kPan), float(round % 7) / 6);
            synth->setParameter(rowParamIndex(row, rowlocal::kAttack), float(round % 9) / 8);
        }
        synth->setParameter(kGlobalFirst + 2, float(round % 5) / 4);  // volume
    }
    done = true;
    audio.join();
    EXPECT_TRUE(finite.load());
}

}  // namespace
}  // namespace velmora::test
