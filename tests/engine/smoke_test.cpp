// Every factory program sounds from the note-on and ends after its note-off.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/engine_rig.h"

namespace velmora::test {
namespace {

TEST(Engine, FactoryProgramsSoundAndEnd) {
    auto synth = std::make_unique<EngineRig>();
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        synth->setProgram(p);
        Stereo out = render(*synth, {noteOn(100, 60), noteOff(44100, 60)}, 44100 * 4);
        EXPECT_EQ(peak(out.left, 0, 100), 0.0);
        EXPECT_GT(rms(out.left, 4410, 44100), 0.005);
        EXPECT_LT(peak(out.left), 0.5);
        EXPECT_EQ(synth->engine().voices().count, 0);
        EXPECT_EQ(peak(out.left, 44100 * 3), 0.0);
    }
}

}  // namespace
}  // namespace velmora::test
