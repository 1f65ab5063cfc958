// A view with a value 0..1 (or an entry index), a tag and a listener told of the user's edits.
#pragma once

#include "editor/toolkit/bitmap.h"
#include "editor/toolkit/view.h"

namespace gui {

class CControl;

class CControlListener {
public:
    // The user changed the control (context: the one of the event, with its mouse buttons).
    virtual void valueChanged(CDrawContext* context, CControl* control) = 0;

protected:
    ~CControlListener() = default;
};

class CControl : public CView {
public:
    CControl(const CRect& size, CControlListener* listener, int tag, BitmapRef background = nullptr);

    // Stores the value; the control is drawn again at the frame's next idle when it changed.
    virtual void setValue(float value);
    float getValue() const { return value_; }
    // The value the control had when it was last drawn.
    float getOldValue() const { return oldValue_; }
    int getTag() const { return tag_; }
    CControlListener* getListener() const { return listener_; }
    const BitmapRef& getBackground() const { return background_; }

    // Draws the control at once when its value differs from the one last drawn.
    void update(CDrawContext& context);

    // Remembers the value as drawn; every draw of a control ends with it.
    void drawn() { oldValue_ = value_; }

    // How far one wheel notch moves the value; 0 (the default): the control ignores the wheel.
    void setWheelStep(float step) { wheelStep_ = step; }
    float getWheelStep() const { return wheelStep_; }
    // Moves the value by the notches' steps (within 0 to 1), tells the listener and redraws.
    bool onWheel(CDrawContext& context, const MouseEvent& event, int notches) override;

protected:
    // Tells the listener (when there is one).
    void notify(CDrawContext& context);

    float value_ = 0.0f;
    float oldValue_ = -1.0f;
    float wheelStep_ = 0.0f;

private:
    CControlListener* listener_;
    int tag_;
    BitmapRef background_;
};

}  // namespace gui
