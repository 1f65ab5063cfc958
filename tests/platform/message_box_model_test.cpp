// The message box's text wrapping and answers.
#include "platform/linux/dialogs/message_box_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::linux_platform {
namespace {

using Lines = std::vector<std::string>;

// One unit per character (a UTF-8 sequence counts once), so widths read as character counts.
int characters(const std::string& text) {
    int count = 0;
    // UTF-8 continuation bytes have the top bits 10 and are not counted. For C3 A9, C3 & C0 is C0
    // and adds one, while A9 & C0 is 80 and adds nothing, so the pair measures 1.
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

TEST(MessageBoxModel, WrapsBetweenWordsAtLineFeedsAndInsideTooLongWords) {
    struct Case {
        const char* text;
        int width;
        Lines expected;
    };
    // Widths are inclusive: "Would you like to search" is exactly 24 characters and stays on one
    // line, while "Could not find manual!" has 22 and the next word would make it 28. Runs of
    // blanks shrink to one, but an empty line between line feeds is kept. Empty and null text
    // still give one empty line.
    const Case cases[] = {
        {"Could not find manual!", 40, {"Could not find manual!"}},
        {"Could not find manual! Would you like to search for it?", 24,
         {"Could not find manual!", "Would you like to search", "for it?"}},
        {"two  blanks   here", 40, {"two blanks here"}},
        {"first\nsecond\n\nfourth", 40, {"first", "second", "", "fourth"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"ab \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 3, {"ab", "\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"}},
        {"x", 0, {"x"}},  // at least one character a line
        {"", 10, {""}},
        {nullptr, 10, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
        EXPECT_EQ(wrapText(c.text, c.width, characters), c.expected);
    }
}

TEST(MessageBoxModel, ButtonsAndTheDeclinedAnswer) {
    const std::vector<MessageBoxButton> yesNo = messageBoxButtons(MessageButtons::YesNo);
    // Asserted, since the indexing below needs both entries.
    ASSERT_EQ(yesNo.size(), 2u);
    EXPECT_STREQ(yesNo[0].label, "Yes");
    EXPECT_EQ(yesNo[0].answer, MessageAnswer::Yes);
    EXPECT_STREQ(yesNo[1].label, "No");
    EXPECT_EQ(yesNo[1].answer, MessageAnswer::No);
    const std::vector<MessageBoxButton> ok = messageBoxButtons(MessageButtons::Ok);
    ASSERT_EQ(ok.size(), 1u);
    EXPECT_STREQ(ok[0].label, "OK");
    EXPECT_EQ(ok[0].answer, MessageAnswer::Ok);
    // With a No button, declining means No; a box with only OK has no other answer to give.
    EXPECT_EQ(declinedAnswer(MessageButtons::YesNo), MessageAnswer::No);
    EXPECT_EQ(declinedAnswer(MessageButtons::Ok), MessageAnswer::Ok);
}

}  // namespace
}  // namespace velmora::linux_platform
