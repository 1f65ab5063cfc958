// A voice's modulated envelope times hold wherever its envelope is stepped: by its own row's
// word, or by another row's word that uses that envelope as a modulation source, before or
// after it in the routing.
#include <gtest/gtest.h>

#include <vector>

#include "core/params/modules/modulation_module.h"
#include "tests/support/engine_fixture.h"

namespace velmora::test {
namespace {

using namespace rowlocal;

class HeldRatesTest : public EngineTest {
protected:
    // Slot 0 of a row: source to destination at amount (-1 to 1).
    void slot(int row, int source, int destination, double amount) {
        set(row, kModSourceFirst, float(source));
        set(row, kModDestFirst, float(destination));
        set(row, kModAmountFirst, float(0.5 + amount / 2));
    }
    // The voice's envelope level of one row at the end of every block.
    std::vector<double> levels(int row, const std::vector<std::vector<MidiAt>>& eventsPerBlock) {
        std::vector<double> out;
        for (const auto& events : eventsPerBlock) {
            render(*synth, events, 256);
            out.push_back(voiceCount() > 0 ? voice(0).rows[row].envLevel : -1.0);
        }
        return out;
    }
};

struct Case {
    const char* what;
    int modulated;   // the row whose time a non-envelope source moves
    int stepping;    // the row that reads the modulated row's envelope
    int source;      // what moves the time
    int destination; // "env att" or "env rel"
    bool aftertouchBackToZero;
};

TEST_F(HeldRatesTest, OneVoicesEnvelopeRunsAtOneRateWhicheverWordStepsIt) {
    const Case cases[] = {
        {"velocity to attack, stepped after", 0, 1, kSrcKeyVelocity, kDstEnvAttack, false},
        {"velocity to release, stepped after", 0, 1, kSrcKeyVelocity, kDstEnvRelease, false},
        {"velocity to attack, stepped before", 1, 0, kSrcKeyVelocity, kDstEnvAttack, false},
        {"velocity to release, stepped before", 1, 0, kSrcKeyVelocity, kDstEnvRelease, false},
        {"aftertouch to release, back to 0 before the note-off", 0, 1, kSrcMonoAftertouch, kDstEnvRelease, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same voice twice: once with the other row reading the envelope, once without.
        std::vector<double> runs[2];
        for (int withReader = 0; withReader < 2; ++withReader) {
            SetUp();  // a fresh instance
            for (int r : {0, 1}) {
                sineRow(r);
                set(r, kAttack, 0.35f);
                set(r, kRelease, 0.4f);
                set(r, kSustain, 0.7f);
            }
            slot(c.modulated, c.source, c.destination, 0.8);
            if (withReader) slot(c.stepping, kSrcEnvRow1 + c.modulated, kDstSigWidth, 0.5);

            std::vector<std::vector<MidiAt>> blocks(120);
            blocks[0] = {noteOn(10, 60, 100)};
            if (c.source == kSrcMonoAftertouch) {
                blocks[1] = {{5, 0xD0, 90, 0}};
                if (c.aftertouchBackToZero) blocks[30] = {{7, 0xD0, 0, 0}};
            }
            blocks[40] = {noteOff(3, 60)};
            runs[withReader] = levels(c.modulated, blocks);
        }
        ASSERT_EQ(runs[0].size(), runs[1].size());
        for (size_t b = 0; b < runs[0].size(); ++b) EXPECT_EQ(runs[0][b], runs[1][b]) << "block " << b;
    }
}

}  // namespace
}  // namespace velmora::test
