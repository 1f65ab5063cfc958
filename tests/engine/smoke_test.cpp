#include <gtest/gtest.h>

#include "tests/support/render_helpers.h"
#include "tests/support/synth_fixture.h"

namespace velmora::test {
namespace {

TEST_F(SynthTest, FactoryProgramsSound) {
    for (int p = 0; p < 4; ++p) {
        synth->setProgram(p);
        Stereo out = render(*synth, {noteOn(100, 60), noteOff(44100, 60)}, 44100 * 4);
        printf("program %d peak %f rms %f first %ld hz %f tail %f\n", p, peak(out.left), rms(out.left, 0, 44100),
               long(firstAbove(out.left, 0)), zeroCrossingHz(out.left, 44100, 10000, 40000),
               peak(out.left, 44100 * 3));
        EXPECT_EQ(synth->engine().voices().count, 0);
    }
}

}  // namespace
}  // namespace velmora::test
