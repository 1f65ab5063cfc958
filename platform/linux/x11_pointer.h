// What the X11 windows (the editor's and the dialogs') read from pointer events: buttons in the
// editor's bits (1 primary, 2 middle, 4 secondary) and motions taken a run at a time.
#pragma once

#include <X11/Xlib.h>

#include "platform/child_window.h"

namespace velmora::linux_platform {

// X reports buttons already through the user's pointer mapping: Button1 is the primary one.
inline int buttonsOf(unsigned int state) {
    return ((state & Button1Mask) ? kPrimaryButton : 0) | ((state & Button2Mask) ? kMiddleButton : 0) |
           ((state & Button3Mask) ? kSecondaryButton : 0);
}

// The bit of an X button; 0 for the wheel (buttons 4 and 5) and extra buttons.
inline int buttonBit(unsigned int button) {
    switch (button) {
        case Button1: return kPrimaryButton;
        case Button2: return kMiddleButton;
        case Button3: return kSecondaryButton;
        default: return 0;
    }
}

// After a motion, takes the motions queued behind it with the same buttons, so that only the
// last of a run is handled: drags use positions, not steps.
inline void takeLastMotion(Display* display, XEvent& event) {
    while (event.type == MotionNotify && XPending(display) > 0) {
        XEvent next;
        XPeekEvent(display, &next);
        if (next.type != MotionNotify || next.xmotion.state != event.xmotion.state) break;
        XNextEvent(display, &event);
    }
}

}  // namespace velmora::linux_platform
