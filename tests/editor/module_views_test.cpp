// What the module windows show of their row, headless: the waveform and sample previews, the
// key range, the flow lines that routing shows and hides, and the envelope stages; and that
// a stored change repaints the windows it concerns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/params/catalogue/layout.h"
#include "core/params/catalogue/row_catalogue.h"
#include "editor/module_window.h"
#include "editor/synth_editor.h"
#include "editor/toolkit/png_file.h"
#include "editor/views/sample_view.h"
#include "editor/views/waveform_view.h"
#include "tests/samples/sample_file_builder.h"
#include "tests/support/synth_fixture.h"

namespace velmora::test {
namespace {

using namespace rowlocal;

// Row locals of the windows.
constexpr int kSigLn1Win = 13, kMixUpWin = 17, kMixPr2Win = 19;
// The chain windows have consecutive numbers, so a test can loop from kChaWin1 to kChaWin5. The
// three envelope line windows follow directly, at kMixPanWin + 6 to + 8.
constexpr int kMixPanWin = 545, kChaWin1 = 546, kChaWin5 = 550;
constexpr int kAttWindow = 561, kDecWindow = 562, kRelWindow = 563;
// Signal type values.
constexpr float kOff = 0.0f, kPulse = 0.25f, kSaw = 0.5f, kNoise = 0.75f, kSample = 1.0f;

// Opens the editor headless and judges the module windows by the pixels in its frame buffer. A
// test stores parameters with set(), finds a window with rect(), and reads back what was painted
// with drawnIn(), colouredIn(), drawnRows() or picture(). No idle() call comes between storing and
// reading: set() runs on the thread that opened the editor, and the tests count on the repaint
// having happened when it returns. The editor stays at 100 %, so view rectangles serve directly as
// buffer coordinates.
class ModuleViewsTest : public SynthTest {
protected:
    void SetUp() override {
        SynthTest::SetUp();
        synth->setSampleRate(44100.0f);
        ASSERT_TRUE(editor().openHeadless());
    }

    SynthEditor& editor() { return *editorOf(*synth); }
    // Takes a row and a row-local number. Stored values last for the whole test, so a case
    // inherits what earlier cases set unless it sets it again.
    void set(int row, int local, float value) { synth->setParameter(rowParamIndex(row, local), value); }
    gui::CRect rect(int row, int local) { return editor().control(rowParamIndex(row, local))->getViewSize(); }

    // Where an envelope window's view draws: below the legend rows.
    gui::CRect viewArea(int row, int local) {
        // The legend rows are cut off the top only; the width stays that of the window.
        const gui::CRect r = rect(row, local);
        return {r.left, r.top + kEnvelopeLegendRows, r.right, r.bottom};
    }

    gui::CColor pixel(int x, int y) { return editor().frame()->buffer().get(x, y); }
    // Whether something was drawn over the background at (x, y).
    bool drawn(int x, int y) { return pixel(x, y) != editor().frame()->getBackground()->pixels().get(x, y); }
    // The drawn pixels of a window (the part inside the frame).
    std::vector<gui::CPoint> drawnIn(const gui::CRect& r) {
        std::vector<gui::CPoint> points;
        // Windows may reach beyond the frame, so the area is clipped before pixels are read.
        // "Drawn" means different from the background picture, so a shape in exactly the
        // background's colour would not be counted.
        const gui::CRect area = r.intersect({0, 0, SynthEditor::kWidth, SynthEditor::kHeight});
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (drawn(x, y)) points.push_back({x, y});
        return points;
    }
    // The pixels of a window in a colour.
    int colouredIn(const gui::CRect& r, gui::CColor colour) {
        int count = 0;
        // A window may start above the frame, so reading begins at row 0 at the earliest.
        for (int y = std::max(r.top, 0); y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) count += pixel(x, y) == colour;
        return count;
    }
    std::vector<gui::CColor> picture(const gui::CRect& r) {
        // Row by row from the top left, so two pictures of the same rectangle compare pixel by
        // pixel.
        std::vector<gui::CColor> colours;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) colours.push_back(pixel(x, y));
        return colours;
    }
    // The drawn rows of one column of a window.
    std::vector<int> drawnRows(const gui::CRect& r, int x) {
        // Collected from top to bottom: the first entry is the highest drawn pixel on the screen
        // and the last the lowest.
        std::vector<int> rows;
        for (int y = r.top; y < r.bottom; ++y)
            if (drawn(x, y)) rows.push_back(y);
        return rows;
    }

    // Keeps a picture of the frame for a person to look at when VELMORA_TEST_PICTURES names a folder.
    void keepPicture(const char* name) {
        if (const char* folder = std::getenv("VELMORA_TEST_PICTURES"))
            gui::writePng(std::string(folder) + "/" + name + ".png", editor().frame()->buffer());
    }

    // Stores the path as a restored song does and sets the load point.
    void loadPath(int row, const std::string& path) {
        // One character per parameter, passed through int8_t, so a byte above 127 is stored as a
        // negative number: 0xC3 becomes -61. The closing 0 ends the path even when a longer one
        // was stored before, and the load point comes last because the path must be complete when
        // it triggers the load.
        for (size_t i = 0; i < path.size(); ++i) set(row, kPathFirst + int(i), float(int8_t(path[i])));
        set(row, kPathFirst + int(path.size()), 0.0f);
        set(row, kLoadPoint, 1.0f);
    }
};

TEST_F(ModuleViewsTest, SignalTypeOffShowsAnEmptyViewAndNoSignalLines) {
    // The view itself and the three line windows beside it in the numbering, which appear and
    // vanish together with the signal.
    const int windows[] = {kSigWin, kSigLn1Win, kSigLn1Win + 1, kSigLn1Win + 2};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        set(row, kSignalType, kOff);
        for (int local : windows) EXPECT_TRUE(drawnIn(rect(row, local)).empty()) << "local " << local;
        // Each row goes from off to the three generated types, so the windows must also come back
        // after having been emptied.
        for (float type : {kPulse, kSaw, kNoise}) {
            set(row, kSignalType, type);
            for (int local : windows) EXPECT_FALSE(drawnIn(rect(row, local)).empty()) << "local " << local;
        }
    }
}

TEST_F(ModuleViewsTest, PulseOfFullWidthIsOneCosinePeriodFromTheCentreLine) {
    set(0, kSignalType, kPulse);
    set(0, kWidth, 1.0f);
    const gui::CRect r = rect(0, kSigWin);
    // The centre line and the largest swing in whole pixels; a window 83 or 84 high gives 41 for
    // both the offset and the swing.
    const int yc = r.top + (r.height() - 1) / 2, a = (r.height() - 1) / 2;
    EXPECT_EQ(pixel(r.left, yc), rowColour(0));
    // One period of 4096 steps is spread over the columns between the window's first and last; at
    // 176 pixels wide that is 4096 / 174, about 23.5 steps a column.
    const double inc = 4096.0 / (r.width() - 2);
    for (int c = 0; c < r.width() - 2; ++c) {
        const int x = r.left + c + 1;
        // Step 1024 is a quarter period, where the cosine is 0, so the curve leaves from the
        // centre line. The cosine then turns negative, which is up on the screen: the top comes
        // about 43 columns in, the centre line again at 87 and the bottom near 130.
        const int expected = yc + int(a * std::cos(2 * M_PI * (1024 + c * inc) / 4096));
        const std::vector<int> rows = drawnRows(r, x);
        // A steep column may hold several drawn rows, so it is enough that one of them lies within
        // a pixel of the expected one.
        const bool near = std::any_of(rows.begin(), rows.end(), [&](int y) { return std::abs(y - expected) <= 1; });
        EXPECT_TRUE(near) << "column " << c << " expected near " << expected;
    }
}

TEST_F(ModuleViewsTest, PulseOfZeroWidthIsANarrowSpikeDownInTheMiddle) {
    set(0, kSignalType, kPulse);
    set(0, kWidth, 0.0f);
    const gui::CRect r = rect(0, kSigWin);
    const int yc = r.top + (r.height() - 1) / 2, a = (r.height() - 1) / 2;
    const int middle = r.left + r.width() / 2;
    // "Lowest" is on the screen, so it is the greatest y. The strict comparison below keeps the
    // first pixel found in that row.
    int lowest = 0, lowestX = 0;
    for (const gui::CPoint& p : drawnIn(r)) {
        // With a swing of 41, nothing may rise more than 20 rows above the centre line, and
        // further than 10 columns from the middle the curve must stay within 10 rows of it.
        EXPECT_GE(p.y, yc - a / 2) << "nothing reaches far up, x " << p.x;
        if (std::abs(p.x - middle) > 10) EXPECT_LE(std::abs(p.y - yc), a / 4) << "flat away from the spike, x " << p.x;
        if (p.y > lowest) lowest = p.y, lowestX = p.x;
    }
    // The spike must come within two rows of the full swing and stand within three columns of the
    // middle.
    EXPECT_GE(lowest, yc + a - 2);
    EXPECT_LE(std::abs(lowestX - middle), 3);
}

TEST_F(ModuleViewsTest, PulseHarmonicsStayBelowHalfTheRateOfTheView) {
    struct Case {
        int viewWidth;
        double width;
        int harmonics;
    };
    // A narrower pulse takes more harmonics, up to a limit of half the view's width less one: 100
    // pixels allow 49 and 60 allow 29. Width 0.5 needs only 18, so the 60-pixel view does not cut
    // it. Widths outside 0 to 1 count as the nearer end: -3 gives the 67 of width 0, and 7 the
    // single harmonic of width 1.
    const Case cases[] = {
        {176, 1.0, 1}, {176, 0.5, 18}, {176, 0.0, 67}, {176, -3.0, 67}, {176, 7.0, 1},
        {100, 0.0, 49}, {60, 0.0, 29}, {60, 0.5, 18},
    };
    for (const Case& c : cases)
        EXPECT_EQ(waveformShape(c.width, c.viewWidth, 22050.0).harmonics, c.harmonics)
            << c.viewWidth << " px, width " << c.width;
    // 87 is 176 / 2 - 1. The bound has to hold at every rate and width, not just at the values
    // tabled above.
    for (double halfRate : {11025.0, 22050.0, 48000.0})
        for (int step = 0; step <= 100; ++step)
            EXPECT_LE(waveformShape(step / 100.0, 176, halfRate).harmonics, 87);
}

TEST_F(ModuleViewsTest, SampleNameTextKeepsTheEndOfALongPathInLowerCase) {
    struct Case {
        std::string path, shown;
    };
    const std::string forty = "/Home/Music/Drums/KICKS/Deep/Kick_04.WAV";
    // The expected text depends on this length, so a changed literal is caught here first.
    ASSERT_EQ(forty.size(), 40u);
    // Up to 35 characters are shown whole. From 36 on, three dots and the last 32 characters are
    // shown, again 35 in all, so the file name at the end of the path survives.
    const Case cases[] = {
        {forty, "...sic/drums/kicks/deep/kick_04.wav"},
        {std::string(35, 'A'), std::string(35, 'a')},
        {"B" + std::string(35, 'c'), "..." + std::string(32, 'c')},
        {"", ""},
    };
    for (const Case& c : cases) {
        char text[kSampleNameTextSize];
        sampleNameText(c.path.c_str(), text);
        EXPECT_EQ(text, c.shown) << c.path;
    }
}

TEST_F(ModuleViewsTest, MixLinesFollowTheMixModeAndRowZeroHasNoLineFromAbove) {
    struct Case {
        int row, button;  // button -1: none on
        bool up;          // mixUpWin drawn, and mixPr2Win not
    };
    const Case cases[] = {
        {0, -1, false}, {0, kSigMix, false}, {0, kRingMod, false}, {0, kFreqMod, false},
        {1, -1, false}, {1, kSigMix, true},  {1, kRingMod, true},  {2, kFreqMod, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " button " << c.button);
        // All three modes are switched off first, because a mode set by the previous case would
        // otherwise still be on.
        for (int b = kSigMix; b <= kFreqMod; ++b) set(c.row, b, 0.0f);
        if (c.button >= 0) set(c.row, c.button, 1.0f);
        // The line from the row above and the mixPr2Win line replace each other, so exactly one of
        // them is drawn. Row 0 has no row above it and keeps mixPr2Win in every mode.
        EXPECT_EQ(!drawnIn(rect(c.row, kMixUpWin)).empty(), c.up);
        EXPECT_EQ(drawnIn(rect(c.row, kMixPr2Win)).empty(), c.up);
        EXPECT_FALSE(drawnIn(rect(c.row, kMixPr2Win - 1)).empty()) << "mixPr1Win is always there";
    }
}

TEST_F(ModuleViewsTest, ChainShowsItsLinesInsteadOfThePanLineExceptInTheLastRow) {
    for (int row = 0; row < 3; ++row) {
        // On first and then off, so the return of the pan line is checked as well as its
        // disappearance.
        for (float chain : {1.0f, 0.0f}) {
            SCOPED_TRACE(testing::Message() << "row " << row << " chain " << chain);
            set(row, kChain, chain);
            // Row 2 has no chain button, so nothing repaints there: the state shows on opening.
            editor().close();
            ASSERT_TRUE(editor().openHeadless());
            // The last row has no row below to chain to: even with the value stored as 1 it must
            // look unchained.
            const bool chained = row != 2 && chain != 0;
            // Looked for by the row's colour: row 2's chain windows lie over the keyboard, and
            // controls opened after a line cover some of it.
            EXPECT_EQ(colouredIn(rect(row, kMixPanWin), rowColour(row)) == 0, chained);
            for (int local = kChaWin1; local <= kChaWin5; ++local)
                EXPECT_EQ(colouredIn(rect(row, local), rowColour(row)) > 0, chained) << local;
            // These envelope lines do not depend on the chain setting and must be there in both
            // states.
            for (int local = kMixPanWin + 6; local <= kMixPanWin + 8; ++local)
                EXPECT_FALSE(drawnIn(rect(row, local)).empty()) << "EnvWin " << local;
        }
    }
}

// The envelope views leave their windows' legend rows to the skin's legends: no shape draws
// there, the longest wobble and the highest sustain included.
TEST_F(ModuleViewsTest, EnvelopeCurvesKeepOutOfTheLegends) {
    struct Shape {
        float attack, decay, sustain, release, amount, time;
    };
    // The shapes take the extremes: full sustain with no wobble, everything at its maximum, zero
    // sustain with full wobble, and two mixtures in between.
    const Shape shapes[] = {{0, 0, 1, 0, 0, 0.5f},  {1, 1, 1, 1, 1, 0.0f},   {0, 0, 0, 0, 1, 1.0f},
                            {0.5f, 0.2f, 0.5f, 0.7f, 1, 0.3f}, {0, 0, 0.9f, 1, 1, 0.1f}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(testing::Message() << "sustain " << s.sustain << ", amount " << s.amount);
        for (int row = 0; row < 3; ++row) {
            set(row, kAttack, s.attack);
            set(row, kDecay, s.decay);
            set(row, kSustain, s.sustain);
            set(row, kRelease, s.release);
            set(row, kSineAmount, s.amount);
            set(row, kSineTime, s.time);
            for (int local : {kAttWindow, kDecWindow, kRelWindow}) {
                const gui::CRect r = rect(row, local);
                EXPECT_TRUE(drawnIn({r.left, r.top, r.right, r.top + kEnvelopeLegendRows}).empty()) << row << " " << local;
                // Without this check the legend rows would also count as empty if the window had
                // not been painted at all.
                EXPECT_FALSE(drawnIn(r).empty()) << "the curve is drawn";
            }
        }
    }
}

TEST_F(ModuleViewsTest, SineAmountZeroGivesStraightSustainAndRelease) {
    set(0, kDecay, 0.5f);
    set(0, kSustain, 0.5f);
    set(0, kRelease, 0.5f);
    set(0, kSineTime, 0.3f);
    const gui::CRect dec = viewArea(0, kDecWindow), rel = viewArea(0, kRelWindow);
    // The pixel positions below are worked out for these widths, so a changed layout stops the
    // test here instead of failing in odd columns.
    ASSERT_EQ(dec.width(), 72);
    ASSERT_EQ(rel.width(), 43);
    const int W = dec.width() - 1, H = dec.height() - 1;
    // The column where the decay ends and the sustain begins: W is 71, so half of 71 - 33 is 19,
    // plus the 2 pixels of margin, 21 from the left edge.
    const int px = dec.left + 2 + int(0.5 * (W - 33));
    const int ys = dec.top + int(0.5 * H);
    // The release: from (x, y0) n pixels right and m down.
    const int relH = rel.height() - 1, n = int(0.5 * (rel.width() - 7)) + 6, m = int(0.5 * relH) + 1;
    const int y0 = rel.top + int(0.5 * relH);
    for (float amount : {0.0f, 1.0f}) {
        SCOPED_TRACE(amount);
        set(0, kSineAmount, amount);
        bool sustainStraight = true;
        for (int x = px + 1; x < dec.right - 3; ++x) {
            // Straight means that the column holds exactly one drawn pixel, at the sustain's
            // height. One other row anywhere makes the whole stretch count as wobbling.
            const std::vector<int> rows = drawnRows(dec, x);
            sustainStraight = sustainStraight && rows == std::vector<int>{ys};
        }
        bool releaseStraight = true;
        // The first two columns are left out. The rest must stay within one row of the sloping
        // line and end before column n.
        for (const gui::CPoint& p : drawnIn({rel.left + 2, rel.top, rel.right, rel.bottom}))
            releaseStraight = releaseStraight && p.x < rel.left + n &&
                              std::abs(p.y - (y0 + (p.x - rel.left) * m / n)) <= 1;
        // The amount of 1 must fail both straightness checks, which shows that they can tell a
        // wobble from a line.
        EXPECT_EQ(sustainStraight, amount == 0.0f);
        EXPECT_EQ(releaseStraight, amount == 0.0f);
    }
}

TEST_F(ModuleViewsTest, KeyRangeSpansTheNotesAndReachesTheEdgesBeyondTheShownOctaves) {
    struct Case {
        int lower, upper, transpose, noteOfSample;
        int first, afterLast;  // drawn columns of the line, relative to the window
        int dot, box;          // left edges of the marker boxes
    };
    // X(n) = 9 + (n - 24) * 498 / 84 in a 516-pixel window.
    const Case cases[] = {
        {12, 127, 60, 127, 0, 516, 9 + 36 * 498 / 84, 508},
        {0, 127, 0, 0, 0, 516, 0, 0},
        {36, 84, 60, 24, 80, 9 + 61 * 498 / 84, 9 + 36 * 498 / 84, 9},
        {24, 108, 108, 109, 9, 9 + 85 * 498 / 84, 9 + 84 * 498 / 84, 508},
    };
    // The line runs from X(lower) up to, but not including, X(upper + 1), so the top key is
    // covered in full. Notes 36 to 84 give X(36) = 9 + 71 = 80 and X(85) = 9 + 361 = 370. Notes
    // below 24 or above 108 lie outside the shown octaves, and the line then runs to the window's
    // edge.
    for (int row = 0; row < 3; ++row) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "row " << row << " notes " << c.lower << ".." << c.upper);
            set(row, kKeyLow, float(c.lower));
            set(row, kKeyHigh, float(c.upper));
            set(row, kTransposeNote, float(c.transpose));
            set(row, kSampleNote, float(c.noteOfSample));
            const gui::CRect r = rect(row, kRangeWin);
            ASSERT_EQ(r.width(), 516);
            const int y = r.top + 3;
            if (c.first > 0) EXPECT_FALSE(drawn(r.left + c.first - 1, y)) << "before the line";
            EXPECT_EQ(pixel(r.left + c.first, y), rowColour(row));
            EXPECT_EQ(pixel(r.left + c.afterLast - 1, y), rowColour(row));
            // A marker box is seven columns wide and may cover the pixel just past the line's end.
            // With notes 24 to 108 the line ends at 512, while the box at 508 reaches 514, so that
            // pixel says nothing about the line and is skipped.
            const auto underBox = [&](int at) { return (at >= c.dot && at < c.dot + 7) || (at >= c.box && at < c.box + 7); };
            if (c.afterLast < r.width() && !underBox(c.afterLast)) EXPECT_FALSE(drawn(r.left + c.afterLast, y));
            // The dot's middle and the box's corners.
            EXPECT_EQ(pixel(r.left + c.dot + 3, r.top + 1), rowColour(row));
            EXPECT_EQ(pixel(r.left + c.box, r.top), rowColour(row));
            EXPECT_EQ(pixel(r.left + c.box + 6, r.top + 5), rowColour(row));
        }
    }
}

TEST_F(ModuleViewsTest, SampleViewShowsItsStateAndTheLoopAsAGap) {
    using namespace fixtures;
    TempFolder folder;
    // 176 columns of 8 frames, each swinging to half scale either way: peaks -16 and 16 pixels.
    std::vector<int32_t> values;
    // The samples alternate in sign, so each column of eight frames holds both peaks and all
    // columns outside the loop look alike.
    for (int i = 0; i < 176 * 8; ++i) values.push_back(i % 2 ? 16384 : -16384);
    const std::string path = folder.write("Loop.wav", waveFile(1, 44100, 16, waveSamples(16, values)));
    const gui::CRect r = rect(0, kSigWin);
    const int yc = r.top + 41;
    // The strips where the name and the format are written, and a band in the middle for the
    // messages. All keep 10 pixels off the sides, so nothing at the window's side edges is taken
    // for text.
    const gui::CRect topLine{r.left + 10, r.top, r.right - 10, r.top + 9};
    const gui::CRect bottomLine{r.left + 10, r.bottom - 9, r.right - 10, r.bottom};
    const gui::CRect middle{r.left + 10, r.top + 30, r.right - 10, r.bottom - 30};

    set(0, kWidth, 0.0f);
    set(0, kSignalType, kSample);
    loadPath(0, folder / "missing.wav");
    EXPECT_FALSE(drawnIn(middle).empty()) << "file not found";
    EXPECT_FALSE(drawnIn(topLine).empty()) << "the missing file's name";

    // An empty path stores only the closing 0, which leaves the message in the middle but no name
    // at the top.
    loadPath(0, "");
    EXPECT_FALSE(drawnIn(middle).empty()) << "no sample loaded";
    EXPECT_TRUE(drawnIn(topLine).empty());

    struct Case {
        int start, end;
        bool gap;  // the column at x 125 shows the loop gap
    };
    // Only the markers 100 and 150 put a gap at x 125. With the pair reversed, with both at 0 or
    // with the start at 50, the wave is drawn there as usual.
    const Case cases[] = {{100, 150, true}, {50, 150, false}, {150, 100, false}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "markers " << c.start << ", " << c.end);
        set(0, kLoopStart, float(c.start));
        set(0, kLoopEnd, float(c.end));
        loadPath(0, path);
        // Outside the loop: lowest to highest, inclusive.
        const std::vector<int> outside = drawnRows(r, 80);
        ASSERT_FALSE(outside.empty());
        EXPECT_EQ(outside.front(), yc - 16);
        EXPECT_EQ(outside.back(), yc + 16);
        // 16 rows above the centre line, the line itself and 16 below: 33 with no row missing.
        EXPECT_EQ(int(outside.size()), 33);
        // In the gap the column is turned inside out: empty at the centre line and drawn 15 rows
        // from the top and bottom edges.
        EXPECT_EQ(drawn(125, yc), !c.gap);
        EXPECT_EQ(drawn(125, r.top + 15), c.gap);
        EXPECT_EQ(drawn(125, r.bottom - 15), c.gap);
        // The markers inside the view, dotted in black, while the end marker is set.
        for (int marker : {c.start, c.end}) {
            // Markers are x positions in the frame, so one outside the window's columns has no
            // line to look for.
            if (marker < r.left || marker >= r.right) continue;
            // An end marker of 0 means that no loop is set. The reversed pair still shows its
            // markers although it makes no gap.
            const bool shown = c.end != 0;
            // Rows 14 and 16 are black and row 15 is not, which is what makes the line dotted.
            EXPECT_EQ(pixel(marker, r.top + 14) == gui::kBlackCColor, shown) << marker;
            EXPECT_EQ(pixel(marker, r.top + 16) == gui::kBlackCColor, shown) << marker;
            EXPECT_NE(pixel(marker, r.top + 15), gui::kBlackCColor) << marker;
        }
        EXPECT_FALSE(drawnIn(topLine).empty()) << "name";
        EXPECT_FALSE(drawnIn(bottomLine).empty()) << "format";
        if (c.gap) keepPicture("module-views-sample-loop");
    }
}

// The path line shows an underscore (and the descenders) whole: it lies in the row below the
// baseline, where letters without descent draw nothing.
TEST_F(ModuleViewsTest, ThePathLineDrawsTheUnderscore) {
    const gui::CRect r = rect(0, kSigWin);
    const gui::CRect belowBaseline{r.left + 10, r.top + 10, r.right - 10, r.top + 11};
    set(0, kSignalType, kSample);
    loadPath(0, "/nonexist abcdef");
    // No letter in this path descends, so the row must be empty; it is the control for the two
    // paths below. None of the files needs to exist, since the path is shown even when the load
    // fails.
    EXPECT_TRUE(drawnIn(belowBaseline).empty());
    for (const char* path : {"/nonexist_abcdef", "/gggg"}) {
        loadPath(0, path);
        EXPECT_FALSE(drawnIn(belowBaseline).empty()) << path;
    }
}

TEST_F(ModuleViewsTest, StoredChangesRepaintTheWindowsTheyConcern) {
    set(1, kSignalType, kPulse);
    struct Case {
        int local;
        float before, after;
        std::vector<int> windows;
    };
    // Sustain concerns two windows because the decay ends at its level and the release starts from
    // it; the sine amount bends both curves. Each case starts from its own "before" value, so it
    // does not matter where the last one left that parameter.
    const Case cases[] = {
        {kWidth, 1.0f, 0.0f, {kSigWin}},
        {kSignalType, kPulse, kSaw, {kSigWin}},
        {kSignalType, kSaw, kOff, {kSigWin, kSigLn1Win, kSigLn1Win + 1, kSigLn1Win + 2}},
        {kAttack, 0.0f, 1.0f, {kAttWindow}},
        {kDecay, 0.0f, 1.0f, {kDecWindow}},
        {kRelease, 0.0f, 1.0f, {kRelWindow}},
        {kSustain, 0.2f, 0.9f, {kDecWindow, kRelWindow}},
        {kSineAmount, 0.0f, 1.0f, {kDecWindow, kRelWindow}},
        {kKeyLow, 30.0f, 50.0f, {kRangeWin}},
        {kChain, 0.0f, 1.0f, {kMixPanWin, kChaWin1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "local " << c.local);
        set(1, c.local, c.before);
        // Taken after the "before" value is stored, so the only thing that can alter these
        // pictures is the one change that follows.
        std::vector<std::vector<gui::CColor>> before, around;
        for (int w : c.windows) before.push_back(picture(rect(1, w)));
        // A frame one pixel wide around each window: drawings never leave their window.
        for (int w : c.windows) {
            const gui::CRect r = rect(1, w);
            // Two strips for each window, the row above it and the row below it, corners included.
            // Window i therefore finds its strips at 2 * i and 2 * i + 1 in the comparison further
            // down.
            around.push_back(picture({r.left - 1, r.top - 1, r.right + 1, r.top}));
            around.push_back(picture({r.left - 1, r.bottom, r.right + 1, r.bottom + 1}));
        }
        set(1, c.local, c.after);
        for (size_t i = 0; i < c.windows.size(); ++i) {
            const gui::CRect r = rect(1, c.windows[i]);
            // The window must look different without any idle() or reopening, while the rows just
            // above and below it stay as they were.
            EXPECT_NE(picture(r), before[i]) << "window " << c.windows[i];
            EXPECT_EQ(picture({r.left - 1, r.top - 1, r.right + 1, r.top}), around[2 * i]);
            EXPECT_EQ(picture({r.left - 1, r.bottom, r.right + 1, r.bottom + 1}), around[2 * i + 1]);
        }
    }
}

}  // namespace
}  // namespace velmora::test
