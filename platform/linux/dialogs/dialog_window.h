// A modal top-level X11 window that shows a dialog's frame and runs its own event loop on the
// calling thread until the dialog is finished. Shared by the message box and the file chooser.
#pragma once

#include "editor/toolkit/frame.h"

namespace velmora::linux_platform {

enum class DialogKey { Enter, Escape, Up, Down, PageUp, PageDown, Home, End, Backspace, Tab, Left, Right, Space };

// What the window shows and whom it tells of the user's input.
class DialogContent {
public:
    // The frame the window shows (its size is the window's); pointer events go to it.
    virtual gui::CFrame& frame() = 0;
    virtual void onKey(DialogKey key) = 0;
    // Printable characters typed (UTF-8), for keys that are none of the above.
    virtual void onText(const char* /*utf8*/) {}
    // The window manager's close button.
    virtual void onCloseRequest() = 0;
    // Before the frame gets a primary press: how many presses came in a row close in time and
    // place (2 for a double click, 1 for a single one).
    virtual void onPrimaryPress(int clickCount) = 0;
    // The loop ends once this is true.
    virtual bool finished() const = 0;

protected:
    ~DialogContent() = default;
};

// Shows content in its own window titled title, transient for the top-level window that
// holds owner (an X11 Window id, or null) and centred on it (or on the screen), until
// content is finished. False when no window could be shown (no display, a screen whose
// default visual is no 32-bit TrueColor one): then content heard nothing.
bool runModalDialog(void* owner, const char* title, DialogContent& content);

}  // namespace velmora::linux_platform
