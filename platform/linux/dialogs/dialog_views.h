// The pieces both dialogs are drawn with, in the editor's look: the charcoal body with its
// button strip, text labels, push buttons and the pale fields.
#pragma once

#include <functional>
#include <string>

#include "editor/toolkit/frame.h"

namespace velmora::linux_platform::dialog_style {

// The editor's colours.
constexpr gui::CColor kBodyTop{54, 55, 60, 0};
constexpr gui::CColor kBodyBottom{45, 46, 51, 0};
constexpr gui::CColor kStrip{31, 32, 35, 0};
constexpr gui::CColor kHighlight{80, 81, 87, 0};
constexpr gui::CColor kShadow{13, 13, 15, 0};
constexpr gui::CColor kLabel{204, 204, 208, 0};
constexpr gui::CColor kLabelDim{140, 141, 148, 0};
constexpr gui::CColor kField{226, 222, 211, 0};
constexpr gui::CColor kFieldAlternate{216, 212, 200, 0};
constexpr gui::CColor kFieldText{20, 20, 22, 0};
constexpr gui::CColor kFieldFrame{10, 10, 12, 0};
constexpr gui::CColor kFieldMuted{120, 116, 106, 0};
constexpr gui::CColor kButtonTop{84, 85, 92, 0};
constexpr gui::CColor kButtonBottom{58, 59, 65, 0};
constexpr gui::CColor kButtonText{206, 206, 212, 0};
constexpr gui::CColor kLitTop{255, 192, 100, 0};
constexpr gui::CColor kLitBottom{232, 140, 44, 0};
constexpr gui::CColor kLitText{48, 26, 4, 0};
constexpr gui::CColor kFolderMarkColour{176, 124, 54, 0};

constexpr int kTextFont = 3;  // 12 px

}  // namespace velmora::linux_platform::dialog_style

namespace velmora::linux_platform {

// A vertical gradient from top to bottom colour over r.
void fillGradient(gui::CDrawContext& context, const gui::CRect& r, gui::CColor top, gui::CColor bottom);

// The dialog's background: the body, and from stripTop down the darker strip the buttons
// stand on.
gui::BitmapRef dialogBackground(int width, int height, int stripTop);

// One line of text; takes no mouse.
class TextLabel final : public gui::CView {
public:
    TextLabel(const gui::CRect& size, std::string text, gui::CColor color = dialog_style::kLabel,
              gui::TextAlign align = gui::TextAlign::Left, int style = gui::kPlainFace);
    void setText(std::string text);
    const std::string& text() const { return text_; }
    void draw(gui::CDrawContext& context) override;
    bool hitTest(gui::CPoint) const override { return false; }

private:
    std::string text_;
    gui::CColor color_;
    gui::TextAlign align_;
    int style_;
};

// A small folder in colour, with its top left corner at (x, y): 14 x 11 pixels.
void drawFolderMark(gui::CDrawContext& context, int x, int y, gui::CColor color);

// A pale field with one line of text. Too long a text loses its beginning (shown as an
// ellipsis), so that the end of a path stays readable. While the user types into it, a caret
// follows the text; a note may stand at its right end.
class TextField final : public gui::CView {
public:
    explicit TextField(const gui::CRect& size);
    void setText(std::string text);
    const std::string& text() const { return text_; }
    void setCaret(bool shown);
    // A short note at the field's right end, in a dim colour (empty for none).
    void setNote(std::string note);
    void draw(gui::CDrawContext& context) override;
    bool hitTest(gui::CPoint) const override { return false; }

private:
    std::string text_;
    std::string note_;
    bool caret_ = false;
};

// A push button: lit while pressed with the pointer on it, clicked when released there. The
// default button (the one Enter presses) has a ring in the accent colour.
class DialogButton final : public gui::CView {
public:
    DialogButton(const gui::CRect& size, std::string label, bool isDefault, std::function<void()> clicked);
    void draw(gui::CDrawContext& context) override;
    void mouse(gui::CDrawContext& context, const gui::MouseEvent& event) override;
    void mouseMoved(gui::CDrawContext& context, const gui::MouseEvent& event) override;
    void mouseUp(gui::CDrawContext& context, const gui::MouseEvent& event) override;

private:
    void setLit(bool lit);

    std::string label_;
    bool default_;
    std::function<void()> clicked_;
    bool pressed_ = false;
    bool lit_ = false;
};

}  // namespace velmora::linux_platform
