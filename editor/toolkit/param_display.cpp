/*
 * Turns the control's value into text at each draw and paints it over the field. The text comes
 * from the callback if one is set, otherwise from a two-decimal format, so 0.5 shows as 0.50.
 */
#include "editor/toolkit/param_display.h"

#include <cstdio>

#include "editor/toolkit/field.h"

namespace gui {

namespace {

TextAlign alignOf(int align) {
    // Unknown numbers fall back to centred.
    switch (align) {
        case 0: return TextAlign::Left;
        case 2: return TextAlign::Right;
        default: return TextAlign::Center;
    }
}

}  // namespace

// The base class gets no listener and tag 0.
CParamDisplay::CParamDisplay(const CRect& size, BitmapRef background, int style)
    : CControl(size, nullptr, 0, std::move(background)), style_(style) {}

void CParamDisplay::text(char (&out)[kDisplayTextSize]) const {
    // A callback that writes nothing thus leaves an empty string instead of stack garbage.
    out[0] = '\0';
    if (convert_)
        convert_(value_, out, userData_);
    else
        std::snprintf(out, sizeof out, "%2.2f", double(value_));
    out[kDisplayTextSize - 1] = '\0';  // whatever the callback wrote
}

void CParamDisplay::draw(CDrawContext& context) {
    const CRect& r = getViewSize();
    const CRect clip = context.getClipRect();
    context.setClipRect(clip.intersect(r));

    drawField(context, r, getBackground(), backOffset_, backColor_, frameColor_);

    char shown[kDisplayTextSize];
    text(shown);
    context.setFont(font_.id, font_.size, font_.style);
    const TextAlign align = alignOf(align_);
    // The shadow goes first so that the text itself covers it where they overlap.
    if (style_ & kShadowText) {
        context.setFontColor(shadowColor_);
        context.drawString(shown, r.offset(1, 1), false, align);
    }
    context.setFontColor(fontColor_);
    context.drawString(shown, r, false, align);

    context.setClipRect(clip);
    drawn();
}

}  // namespace gui
