// A field that shows its current entry and, when clicked, a popup list of its entries inside
// the frame; a click on an entry makes it current (the value is then its index) and tells the
// listener; a click elsewhere closes the list unchanged.
#pragma once

#include <string>
#include <vector>

#include "editor/toolkit/control.h"

namespace gui {

class COptionMenu : public CControl {
public:
    COptionMenu(const CRect& size, CControlListener* listener, int tag, BitmapRef background = nullptr,
                BitmapRef pressedBackground = nullptr, int style = 0);

    void draw(CDrawContext& context) override;
    void mouse(CDrawContext& context, const MouseEvent& event) override;

    // Entries at index -1 are appended.
    void addEntry(const char* text, int index = -1);
    int getNbEntries() const { return int(entries_.size()); }
    const char* getEntry(int index) const;
    // Makes an entry current (ignored outside the list); the value follows.
    void setCurrent(int index);
    int getCurrent() const { return current_; }

    void setFont(int fontId, int size = 0) { font_ = {fontId, size, kPlainFace}; }
    void setFontColor(CColor c) { fontColor_ = c; }
    void setBackColor(CColor c) { backColor_ = c; }
    void setFrameColor(CColor c) { frameColor_ = c; }
    void setBackOffset(CPoint offset) { backOffset_ = offset; }
    // The popup list's colours: its rows and text, and the marked row and its text. By
    // default the field's back and font colours, the marked row inverted.
    void setListColors(CColor back, CColor text, CColor markedBack, CColor markedText) {
        listColors_ = {back, text, markedBack, markedText};
        hasListColors_ = true;
    }
    struct ListColors {
        CColor back, text, markedBack, markedText;
    };
    ListColors listColors() const {
        return hasListColors_ ? listColors_ : ListColors{backColor_, fontColor_, fontColor_, backColor_};
    }

    // Called by the popup list when the user picks an entry.
    void choose(CDrawContext& context, int index);
    const FontSpec& font() const { return font_; }
    CColor fontColor() const { return fontColor_; }
    CColor backColor() const { return backColor_; }
    CColor frameColor() const { return frameColor_; }

private:
    std::vector<std::string> entries_;
    int current_ = 0;
    BitmapRef pressed_;
    int style_;
    FontSpec font_{5, 0, kPlainFace};
    CColor fontColor_ = kBlackCColor, backColor_ = kWhiteCColor, frameColor_ = kBlackCColor;
    CPoint backOffset_{};
    ListColors listColors_{};
    bool hasListColors_ = false;
};

}  // namespace gui
