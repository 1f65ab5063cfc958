/*
 * Draws and handles a two-faced button of two kinds. One shows a whole number over its upper face,
 * and a press merely notes in the editor where a drag starts; the other turns a single press into
 * two listener calls. Both finish their work in mouse().
 */
#include "editor/value_kick_button.h"

#include <cstdio>

#include "core/params/param_desc.h"
#include "core/plugin/synth_effect.h"
#include "core/base/value_math.h"
#include "editor/synth_editor.h"

namespace velmora {

namespace {
int frameHeightOf(const gui::BitmapRef& bitmap) { return bitmap ? bitmap->getHeight() / 2 : 0; }
}  // namespace

ValueKickButton::ValueKickButton(const gui::CRect& size, SynthEditor& editor, int tag, int kind,
                                 gui::BitmapRef bitmap)
    : gui::CKickButton(size, &editor, tag, frameHeightOf(bitmap), bitmap, {0, 0}), editor_(editor), kind_(kind) {}

int ValueKickButton::shownNumber(float value) const {
    const ParamDesc* d = editor_.synth().descriptor(getTag());
    if (!d) return 0;
    // The small addend keeps a product just under a whole number from losing one: on a range of 0
    // to 10, 4.99999 becomes 5.00009 and shows 5.
    return truncToInt(double(d->maximum - d->minimum) * value + d->minimum + 0.0001);
}

void ValueKickButton::draw(gui::CDrawContext& context) {
    if (kind_ != kValueBox) {
        gui::CKickButton::draw(context);
        return;
    }
    // A value box always shows its upper face, with its number over it.
    const float value = value_;
    // Zero holds for the base draw alone; the number below is made from the saved value.
    value_ = 0.0f;
    gui::CKickButton::draw(context);
    value_ = value;
    char number[16];
    std::snprintf(number, sizeof number, "%d", shownNumber(value));
    const gui::CRect& r = getViewSize();
    const int width = getBackground() ? getBackground()->getWidth() + 1 : r.width();
    const int height = getBackground() ? getBackground()->getHeight() / 2 : r.height();
    context.setFontColor(gui::kBlackCColor);
    context.setFont(5, 8, gui::kPlainFace);
    context.drawString(number, {r.left, r.top, r.left + width, r.top + height}, false, gui::TextAlign::Center);
    drawn();
}

void ValueKickButton::mouse(gui::CDrawContext& context, const gui::MouseEvent& event) {
    if (kind_ == kValueBox) {
        editor_.dragIndex = getTag();
        editor_.lastY = event.where.y;
        return;
    }
    // The load button: pressed and let go at once; the listener reads which button it was.
    for (float v : {1.0f, 0.0f}) {
        // Set before notify, so the listener finds 1 in the first pass and 0 in the second.
        setValue(v);
        if (gui::CFrame* frame = getFrame()) frame->draw(this);
        notify(context);
    }
}

}  // namespace velmora
