#include "editor/toolkit/option_menu.h"

#include <algorithm>
#include <memory>

#include "editor/toolkit/field.h"
#include "editor/toolkit/frame.h"
#include "editor/toolkit/popup_list.h"

namespace gui {

// The smallest size an entry shrinks to when it is wider than its field.
constexpr int kSmallestFitSize = 8;

COptionMenu::COptionMenu(const CRect& size, CControlListener* listener, int tag, BitmapRef background,
                         BitmapRef pressedBackground, int style)
    : CControl(size, listener, tag, std::move(background)), pressed_(std::move(pressedBackground)), style_(style) {}

void COptionMenu::addEntry(const char* text, int index) {
    std::string entry = text ? text : "";
    // Any index outside the list appends, including one equal to the entry count.
    if (index < 0 || index >= int(entries_.size()))
        entries_.push_back(std::move(entry));
    else
        entries_.insert(entries_.begin() + index, std::move(entry));
    setDirty();
}

const char* COptionMenu::getEntry(int index) const {
    if (index < 0 || index >= int(entries_.size())) return nullptr;
    // The pointer belongs to the stored string, so it must not be kept across addEntry().
    return entries_[size_t(index)].c_str();
}

void COptionMenu::setCurrent(int index) {
    if (index < 0 || index >= int(entries_.size())) return;
    // Compared before current_ is overwritten; afterwards the two would always be equal.
    if (index != current_) setDirty();
    current_ = index;
    setValue(float(index));
}

void COptionMenu::choose(CDrawContext& context, int index) {
    if (index < 0 || index >= int(entries_.size())) return;
    setCurrent(index);
    // Picking the entry that is already current notifies as well, since nothing here compares the
    // old index.
    notify(context);
    update(context);
}

void COptionMenu::draw(CDrawContext& context) {
    const CRect& r = getViewSize();
    const CRect clip = context.getClipRect();
    context.setClipRect(clip.intersect(r));

    drawField(context, r, getBackground(), backOffset_, backColor_, frameColor_);
    if (const char* entry = getEntry(current_)) {
        // A field lower than the font's glyphs takes the largest size whose glyphs fit its
        // height, every entry alike; an entry wider than the field is drawn a pixel or two
        // smaller, so that it reads whole.
        FontSpec font = font_;
        font.size = fontPixels(font);
        const bool low = inkAscent(font) + inkDescent(font) > r.height();
        while (font.size > 1 && inkAscent(font) + inkDescent(font) > r.height()) --font.size;
        const int smallest = std::min(font.size, kSmallestFitSize);
        while (font.size > smallest && textWidth(entry, font) > r.width() - 2) --font.size;
        context.setFont(font.id, font.size, font.style);
        context.setFontColor(fontColor_);
        if (low)
            context.drawInkCentred(entry, r, TextAlign::Center);
        else
            context.drawString(entry, r, false, TextAlign::Center);
    }

    context.setClipRect(clip);
    drawn();
}

void COptionMenu::mouse(CDrawContext&, const MouseEvent&) {
    CFrame* frame = getFrame();
    if (!frame || entries_.empty() || !frame->contains(this)) return;
    // The frame receives ownership of the list, while the list holds only a reference to this
    // menu.
    frame->showPopup(std::make_unique<CPopupList>(*this, frame->getViewSize()));
}

}  // namespace gui
