// The info display's texts: row, name and value in words and numbers.
#include <gtest/gtest.h>

#include <string>

#include "core/params/catalogue/row_catalogue.h"
#include "editor/param_info_text.h"
#include "tests/support/synth_fixture.h"

namespace velmora::test {
namespace {

using namespace rowlocal;

// Checks the one-line texts of the info display. textOf() puts a parameter index in
// synth->infoParam and lets paramInfoText() write the line for it; textAfterSetting() stores a
// value through setParameter() first, so the text shows the value as the synth holds it. Some
// tests write a descriptor field directly instead, to reach values or curves that need no stored
// parameter. Rows count from 0 in the code and from 1 in the texts.
class InfoTextTest : public SynthTest {
protected:
    std::string textOf(int index, float displayValue = 0.0f) {
        synth->infoParam = index;
        // Zeroed, so a call that writes nothing reads as an empty text.
        char text[kInfoTextSize] = {};
        paramInfoText(displayValue, text, synth.get());
        return text;
    }
    std::string textAfterSetting(int index, float value) {
        synth->setParameter(index, value);
        return textOf(index);
    }
};

TEST_F(InfoTextTest, DescribesEachKindOfParameter) {
    struct Case {
        int index;
        float value;
        const char* text;
    };
    // The expected values follow from each range. Finetune has 198 steps from -99, so step 87
    // reads -12 cents; mod amount 0.25 is a quarter of the way from -100 to 100, so -50 %. Pan
    // counts from the middle: 0.3 is 0.2 off a half-range of 0.5, so 40% left. Attack falls from
    // 3000 to 1 ms, so 0.5 gives 1500.5, cut to 1500. A mod source of 16 is out of range and reads
    // "error".
    const Case cases[] = {
        {rowParamIndex(0, kSignalType), 0.5f, " 1 : signal type : saw"},
        {rowParamIndex(0, kSignalType), 0.49999f, " 1 : signal type : pulse"},  // what the row plays
        {rowParamIndex(1, kFinetune), 87.0f / 198.0f, " 2 : finetune : -12 cents"},
        {rowParamIndex(0, kLoad), 0.0f, " 1 : sample load"},
        {rowParamIndex(0, kSigMix), 1.0f, " 1 : sig mix : on"},
        {rowParamIndex(1, kChain), 0.0f, " 2 : chain : off"},
        {rowParamIndex(0, kFilterType), 1.0f / 3.0f, " 1 : filter type : low pass"},
        {rowParamIndex(2, kFilterType), 1.0f, " 3 : filter type : band pass"},
        {rowParamIndex(0, kAttack), 0.5f, " 1 : attack time : 1500 ms"},
        {rowParamIndex(0, kModAmountFirst), 0.25f, " 1 : mod amount : -50 %"},
        {rowParamIndex(0, kModSourceFirst), 1.0f, " 1 : mod source env row 1"},
        {rowParamIndex(0, kModSourceFirst + 1), 16.0f, " 1 : mod source error"},
        {rowParamIndex(0, kModDestFirst), 4.0f, " 1 : mod dest flt freq"},
        {rowParamIndex(0, kPan), 0.3f, " 1 : pan : 40% left"},
        {rowParamIndex(0, kPan), 0.52f, " 1 : pan : 04% right"},
        {rowParamIndex(0, kPan), 0.5f, " 1 : pan : centre"},
        {rowParamIndex(0, kPan), 0.0f, " 1 : pan : 100% left"},
        {rowParamIndex(0, kPan), 1.0f, " 1 : pan : 100% right"},
        {kGlobalFirst + 1, 0.2f, " glide : 20 %"},
        {kGlobalFirst + 3, 2.0f / 24.0f, " pitch bend range : 2 semitones"},
        {kGlobalFirst + 5, 1.0f / 127.0f, " user midi cc : 1 "},
        {kGlobalFirst + 4, 1.0f, " view help : on"},
        {rowParamIndex(0, kSigWin), 0.0f, ""},   // module windows have no text
        {rowParamIndex(2, 548), 0.0f, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(textAfterSetting(c.index, c.value), c.text) << c.index << " " << c.value;
}

TEST_F(InfoTextTest, WidthIsNamedByWhatTheRowPlays) {
    synth->setParameter(rowParamIndex(0, kWidth), 0.16f);
    synth->setParameter(rowParamIndex(0, kSignalType), 1.0f);
    EXPECT_EQ(textOf(rowParamIndex(0, kWidth)), " 1 : bit width : 16 %");
    // The stored width stays 0.16; only the row's signal type changes, and with it the parameter's
    // name.
    synth->setParameter(rowParamIndex(0, kSignalType), 0.25f);
    EXPECT_EQ(textOf(rowParamIndex(0, kWidth)), " 1 : sig width : 16 %");
}

TEST_F(InfoTextTest, NoteMarkersNameTheirNote) {
    struct Case {
        int note;
        const char* text;
    };
    // The octave is note / 12 - 2, so 60 gives C3 and 23 gives B-1. Notes outside 0 to 127 read
    // "Er".
    const Case cases[] = {{60, " 3 : note range lower : C3"}, {24, " 3 : note range lower : C0"},
                          {12, " 3 : note range lower : C-1"}, {23, " 3 : note range lower : B-1"},
                          {0, " 3 : note range lower : C-2"},  {36, " 3 : note range lower : C1"},
                          {128, " 3 : note range lower : Er"}, {-1, " 3 : note range lower : Er"}};
    for (const Case& c : cases) {
        // Written straight into the descriptor, which lets -1 and 128 reach the text as they are.
        synth->signal(2).desc(kNoteRangeLower).minimum = c.note;
        EXPECT_EQ(textOf(rowParamIndex(2, kNoteRangeLower)), c.text) << c.note;
    }
    // Transpose is shown as the distance from note 60: 72 reads 12 and 48 reads -12.
    synth->signal(0).desc(kTranspose).minimum = 72;
    EXPECT_EQ(textOf(rowParamIndex(0, kTranspose)), " 1 : transpose : 12");
    synth->signal(0).desc(kTranspose).minimum = 48;
    EXPECT_EQ(textOf(rowParamIndex(0, kTranspose)), " 1 : transpose : -12");
}

TEST_F(InfoTextTest, PowerCurvesMirrorFallingRanges) {
    // Attack runs from 3000 down to 1 ms; with the square curve 0.25 reads 1 - 0.75^2 = 0.4375.
    synth->envelope(0).desc(0).curve = 3;
    synth->setParameter(rowParamIndex(0, kAttack), 0.25f);
    // 3000 - 0.4375 * 2999 is 1687.9, cut to 1687. Squaring 0.25 without the mirroring would give
    // 0.0625 and 2812 ms.
    EXPECT_EQ(textOf(rowParamIndex(0, kAttack)), " 1 : attack time : 1687 ms");
}

TEST_F(InfoTextTest, OpeningTextAndNothing) {
    // kNumParams is one past the last parameter and means that none is described; only the display
    // value kOpeningText turns that into the opening text.
    EXPECT_EQ(textOf(kNumParams, kOpeningText), "velmora");
    EXPECT_EQ(textOf(kNumParams), "");
    EXPECT_EQ(textOf(-1), "");
    char text[kInfoTextSize] = {};
    paramInfoText(0.0f, text, nullptr);
    EXPECT_STREQ(text, "");
}

}  // namespace
}  // namespace velmora::test
