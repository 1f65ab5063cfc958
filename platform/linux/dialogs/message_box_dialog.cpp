/*
 * Builds a message box whose size follows from its text, and runs it as a modal window. The
 * constructor does the whole layout once: it wraps and measures the text, derives the window size,
 * then fills the frame with icon, lines and buttons. Buttons, keys and the window's close all end
 * in answer(), which records the result and makes finished() true. showMessageBoxDialog hands that
 * result out only when the window could be shown.
 */
#include "platform/linux/dialogs/message_box_dialog.h"

#include <algorithm>

#include "platform/linux/dialogs/dialog_views.h"

namespace velmora::linux_platform {

using namespace dialog_style;

namespace {

constexpr int kMargin = 20;
constexpr int kIconSize = 32;
constexpr int kIconGap = 16;
constexpr int kLineHeight = 17;
constexpr int kMaxTextWidth = 400;
constexpr int kMinWidth = 300;
constexpr int kStripHeight = 48;
constexpr int kButtonWidth = 84;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 10;

const gui::FontSpec kFont{kTextFont, 0, gui::kPlainFace};

// A round question mark in the accent colour.
class QuestionIcon final : public gui::CView {
public:
    using CView::CView;
    // The icon is decoration and claims no point for the pointer.
    bool hitTest(gui::CPoint) const override { return false; }
    void draw(gui::CDrawContext& context) override {
        const gui::CRect& r = getViewSize();
        context.setFillColor(kShadow);
        context.fillEllipse(r);
        context.setFillColor(kLitBottom);
        context.fillEllipse({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
        // The light ellipse is mostly covered by the darker one drawn next, 3 pixels lower at the
        // top, which leaves a bright crescent along the upper edge. The order of the fills
        // matters.
        context.setFillColor(kLitTop);
        context.fillEllipse({r.left + 4, r.top + 3, r.right - 4, r.bottom - 8});
        context.setFillColor(kLitBottom);
        context.fillEllipse({r.left + 3, r.top + 6, r.right - 3, r.bottom - 2});
        context.setFont(kTextFont, 22, gui::kBoldFace);
        context.setFontColor(kLitText);
        context.drawString("?", {r.left, r.top + 1, r.right, r.bottom + 1}, false, gui::TextAlign::Center);
    }
};

}  // namespace

// The result starts as the declined answer, so result() is valid even before anyone has answered.
MessageBoxDialog::MessageBoxDialog(const char* text, MessageButtons buttons, MessageIcon icon)
    : buttons_(buttons), result_(declinedAnswer(buttons)) {
    lines_ = wrapText(text, kMaxTextWidth, [](const std::string& line) { return gui::textWidth(line.c_str(), kFont); });
    int textWidth = 0;
    for (const std::string& line : lines_) textWidth = std::max(textWidth, gui::textWidth(line.c_str(), kFont));
    const bool withIcon = icon == MessageIcon::Question;
    const int textLeft = kMargin + (withIcon ? kIconSize + kIconGap : 0);
    const int textHeight = int(lines_.size()) * kLineHeight;
    const int bodyHeight = std::max(textHeight, withIcon ? kIconSize : 0);
    const std::vector<MessageBoxButton> labels = messageBoxButtons(buttons);
    const int buttonsWidth = int(labels.size()) * kButtonWidth + (int(labels.size()) - 1) * kButtonGap;
    // The widest need wins. Yes and No take 2 * 84 + 10 = 178 pixels, 218 with margins, so a short
    // text gets the minimum of 300; a line of 400 beside the icon needs 68 + 400 + 20 = 488.
    const int width = std::max({textLeft + textWidth + kMargin, kMinWidth, buttonsWidth + 2 * kMargin});
    const int stripTop = kMargin + bodyHeight + kMargin;
    const int height = stripTop + kStripHeight;

    frame_ = std::make_unique<gui::CFrame>(gui::CRect{0, 0, width, height}, dialogBackground(width, height, stripTop));
    if (withIcon) {
        const int top = kMargin + (bodyHeight - kIconSize) / 2;
        frame_->addView(std::make_unique<QuestionIcon>(gui::CRect{kMargin, top, kMargin + kIconSize, top + kIconSize}));
    }
    int y = kMargin + (bodyHeight - textHeight) / 2;
    for (const std::string& line : lines_) {
        frame_->addView(std::make_unique<TextLabel>(gui::CRect{textLeft, y, width - kMargin + 4, y + kLineHeight}, line));
        y += kLineHeight;
    }
    int x = (width - buttonsWidth) / 2;
    const int buttonTop = stripTop + (kStripHeight - kButtonHeight) / 2;
    for (size_t i = 0; i < labels.size(); ++i) {
        const gui::CRect r{x, buttonTop, x + kButtonWidth, buttonTop + kButtonHeight};
        // Copied into the callback, because labels is gone once the constructor returns while the
        // button lives on with the frame.
        const MessageAnswer given = labels[i].answer;
        // The first button is flagged as the default, and onKey answers Enter with the same first
        // entry; the two must stay in step.
        frame_->addView(std::make_unique<DialogButton>(r, labels[i].label, i == 0, [this, given] { answer(given); }));
        buttonRects_.push_back(r);
        x += kButtonWidth + kButtonGap;
    }
}

MessageBoxDialog::~MessageBoxDialog() = default;

void MessageBoxDialog::answer(MessageAnswer answer) {
    // The first answer stands: a second press or key that arrives before the window is gone
    // changes nothing.
    if (answered_) return;
    answered_ = true;
    result_ = answer;
}

void MessageBoxDialog::onKey(DialogKey key) {
    if (key == DialogKey::Enter) answer(messageBoxButtons(buttons_).front().answer);
    if (key == DialogKey::Escape) answer(declinedAnswer(buttons_));
}

bool showMessageBoxDialog(void* owner, const char* text, const char* caption, MessageButtons buttons,
                          MessageIcon icon, MessageAnswer& answer) {
    MessageBoxDialog dialog(text, buttons, icon);
    // On failure answer keeps the caller's value; messageBox relies on this, having set it to the
    // declined answer beforehand.
    if (!runModalDialog(owner, caption != nullptr ? caption : "", dialog)) return false;
    answer = dialog.result();
    return true;
}

}  // namespace velmora::linux_platform
