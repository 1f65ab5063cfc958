/*
 * Paints the dialogs' background, labels, fields and buttons, and turns the mouse events on a
 * button into one click. Setters compare the new value with the stored one and call setDirty only
 * on a change, so setting the same text again asks for no repaint. The draw methods work from that
 * stored state alone and change none of it. A button's press runs through mouse, mouseMoved and
 * mouseUp, which share pressed_ (the press began here) and lit_ (the pointer is still on it).
 */
#include "platform/linux/dialogs/dialog_views.h"

#include <algorithm>
#include <memory>

namespace velmora::linux_platform {

using namespace dialog_style;

namespace {

// Adding steps / 2 before dividing rounds to the nearest value: from 54 to 45, step 5 of 10 gives
// (270 + 225 + 5) / 10 = 50. steps must not be zero.
uint8_t mix(uint8_t a, uint8_t b, int step, int steps) {
    return uint8_t((int(a) * (steps - step) + int(b) * step + steps / 2) / steps);
}

}  // namespace

void fillGradient(gui::CDrawContext& context, const gui::CRect& r, gui::CColor top, gui::CColor bottom) {
    // One less than the height, so the last row gets exactly the bottom colour. The floor of 1
    // keeps a single row from dividing by zero; it takes the top colour.
    const int steps = std::max(1, r.height() - 1);
    for (int y = r.top; y < r.bottom; ++y) {
        const int step = y - r.top;
        context.setFillColor({mix(top.red, bottom.red, step, steps), mix(top.green, bottom.green, step, steps),
                              mix(top.blue, bottom.blue, step, steps), 0});
        context.fillRect({r.left, y, r.right, y + 1});
    }
}

gui::BitmapRef dialogBackground(int width, int height, int stripTop) {
    auto bitmap = std::make_shared<gui::CBitmap>(width, height, kBodyBottom);
    gui::CDrawContext context(bitmap->pixels(), bitmap->pixels().bounds());
    // The order matters: the light line replaces the gradient's first row, and the dark line the
    // first row of the strip.
    fillGradient(context, {0, 0, width, stripTop}, kBodyTop, kBodyBottom);
    context.setFillColor(kHighlight);
    context.fillRect({0, 0, width, 1});
    context.setFillColor(kStrip);
    context.fillRect({0, stripTop, width, height});
    context.setFillColor(kShadow);
    context.fillRect({0, stripTop, width, stripTop + 1});
    return bitmap;
}

TextLabel::TextLabel(const gui::CRect& size, std::string text, gui::CColor color, gui::TextAlign align, int style)
    : CView(size), text_(std::move(text)), color_(color), align_(align), style_(style) {}

void TextLabel::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    setDirty();
}

void TextLabel::draw(gui::CDrawContext& context) {
    context.setFont(kTextFont, 0, style_);
    context.setFontColor(color_);
    context.drawString(text_.c_str(), getViewSize(), false, align_);
}

void drawFolderMark(gui::CDrawContext& context, int x, int y, gui::CColor color) {
    context.setFillColor(color);
    // The tab, 6 x 2, stands on a body of 14 x 9.
    context.fillRect({x, y, x + 6, y + 2});
    context.fillRect({x, y + 2, x + 14, y + 11});
}

TextField::TextField(const gui::CRect& size) : CView(size) {}

void TextField::setNote(std::string note) {
    if (note == note_) return;
    note_ = std::move(note);
    setDirty();
}

void TextField::setCaret(bool shown) {
    if (shown == caret_) return;
    caret_ = shown;
    setDirty();
}

void TextField::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    setDirty();
}

void TextField::draw(gui::CDrawContext& context) {
    const gui::CRect& r = getViewSize();
    context.setFillColor(kField);
    context.fillRect(r);
    context.setFrameColor(kFieldFrame);
    context.drawRect(r);
    const gui::FontSpec font{kTextFont, 0, gui::kPlainFace};
    gui::CRect inside{r.left + 6, r.top, r.right - 6, r.bottom};
    if (!note_.empty()) {
        context.setFont(font.id, font.size, gui::kPlainFace);
        context.setFontColor(kFieldMuted);
        context.drawString(note_.c_str(), inside, false, gui::TextAlign::Right);
        // The note keeps its place and the text gives way: its room shrinks by the note's width
        // and a gap of 12 pixels.
        inside.right -= gui::textWidth(note_.c_str(), {kTextFont, 0, gui::kPlainFace}) + 12;
    }
    std::string shown = text_;
    if (gui::textWidth(shown.c_str(), font) > inside.width()) {
        // Characters off the front (whole UTF-8 sequences) until the rest fits after the ellipsis.
        const std::string ellipsis = "\xE2\x80\xA6";
        size_t cut = 0;
        do {
            // The first byte goes unconditionally, then the continuation bytes after it: with "é"
            // (C3 A9) in front, cut goes from 0 to 1 and on to 2, never leaving half a character.
            ++cut;
            while (cut < text_.size() && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) ++cut;
            shown = ellipsis + text_.substr(cut);
        } while (cut < text_.size() && gui::textWidth(shown.c_str(), font) > inside.width());
    }
    context.setFont(font.id, font.size, font.style);
    context.setFontColor(kFieldText);
    context.drawString(shown.c_str(), inside, false, gui::TextAlign::Left);
    if (caret_) {
        // Just behind the text, but at most in the last column inside, so a text that fills the
        // field keeps its caret visible.
        const int x = std::min(inside.right - 1, inside.left + gui::textWidth(shown.c_str(), font) + 1);
        context.setFillColor(kFieldText);
        context.fillRect({x, r.top + 4, x + 1, r.bottom - 4});
    }
}

DialogButton::DialogButton(const gui::CRect& size, std::string label, bool isDefault, std::function<void()> clicked)
    : CView(size), label_(std::move(label)), default_(isDefault), clicked_(std::move(clicked)) {}

void DialogButton::draw(gui::CDrawContext& context) {
    const gui::CRect& r = getViewSize();
    fillGradient(context, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, lit_ ? kLitTop : kButtonTop,
                 lit_ ? kLitBottom : kButtonBottom);
    context.setFrameColor(kShadow);
    context.drawRect(r);
    // The second frame, one pixel further in, is the default button's accent ring; while lit, the
    // button shows the plain highlight instead.
    context.setFrameColor(default_ && !lit_ ? kLitBottom : kHighlight);
    context.drawRect({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
    context.setFont(kTextFont, 0, gui::kBoldFace);
    context.setFontColor(lit_ ? kLitText : kButtonText);
    context.drawString(label_.c_str(), r, false, gui::TextAlign::Center);
}

void DialogButton::setLit(bool lit) {
    if (lit == lit_) return;
    lit_ = lit;
    setDirty();
}

void DialogButton::mouse(gui::CDrawContext&, const gui::MouseEvent& event) {
    if (!(event.buttons & gui::kLButton)) return;
    pressed_ = true;
    setLit(true);
}

void DialogButton::mouseMoved(gui::CDrawContext&, const gui::MouseEvent& event) {
    // Leaving the button only puts the light out. pressed_ stays, so coming back before the
    // release lights it again.
    if (pressed_) setLit(getViewSize().contains(event.where));
}

void DialogButton::mouseUp(gui::CDrawContext&, const gui::MouseEvent& event) {
    if (!pressed_) return;
    // The state is reset before the callback, which comes last, so whatever clicked_ does finds
    // the button at rest. An empty clicked_ is skipped.
    pressed_ = false;
    setLit(false);
    if (getViewSize().contains(event.where) && clicked_) clicked_();
}

}  // namespace velmora::linux_platform
