// A display of one line of text that a callback makes from the value. Draws the background
// bitmap from its back offset (or fills the back colour without one), a one-pixel frame in the
// frame colour, and the text (with a shadow one pixel down and right under kShadowText).
#pragma once

#include "editor/toolkit/control.h"

namespace gui {

// Writes the text for value into text (capacity kDisplayTextSize, arrives empty).
using StringConvert = void (*)(float value, char* text, void* userData);
constexpr int kDisplayTextSize = 256;

class CParamDisplay : public CControl {
public:
    CParamDisplay(const CRect& size, BitmapRef background = nullptr, int style = 0);

    void draw(CDrawContext& context) override;
    // A display takes no mouse.
    bool hitTest(CPoint) const override { return false; }

    void setFont(int fontId, int size = 0) { font_ = {fontId, size, kPlainFace}; }
    void setFontColor(CColor c) { fontColor_ = c; }
    void setBackColor(CColor c) { backColor_ = c; }
    void setFrameColor(CColor c) { frameColor_ = c; }
    void setShadowColor(CColor c) { shadowColor_ = c; }
    // 0 left, 1 centred, 2 right.
    void setHoriAlign(int align) { align_ = align; }
    void setBackOffset(CPoint offset) { backOffset_ = offset; }
    void setStringConvert(StringConvert convert, void* userData) {
        convert_ = convert;
        userData_ = userData;
    }
    // The text the display shows for its value now.
    void text(char (&out)[kDisplayTextSize]) const;

private:
    int style_;
    FontSpec font_{3, 0, kPlainFace};
    CColor fontColor_ = kBlackCColor, backColor_ = kWhiteCColor, frameColor_ = kBlackCColor,
           shadowColor_ = kWhiteCColor;
    int align_ = 1;
    CPoint backOffset_{};
    StringConvert convert_ = nullptr;
    void* userData_ = nullptr;
};

}  // namespace gui
