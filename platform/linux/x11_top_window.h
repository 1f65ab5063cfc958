// A top-level X11 window of a program's own (the standalone program's), the parent of the
// editor's child window: a title, the window manager's close button, the keys pressed while it
// has the focus, and a size the program may change. Every call on one thread.
#pragma once

#include <cstdint>
#include <memory>

namespace velmora::linux_platform {

struct TopWindowEvent {
    enum class Type { Close, KeyDown, KeyUp, LostFocus };
    Type type = Type::Close;
    uint32_t keysym = 0;  // the key's symbol without modifiers (lower-case letters)
    bool control = false;
};

class X11TopWindow {
public:
    virtual ~X11TopWindow() = default;
    // The X11 Window id as a pointer value: the parent an editor opens in.
    virtual void* nativeWindow() const = 0;
    // The next event that waits, without blocking; false when none does.
    virtual bool next(TopWindowEvent& event) = 0;
    virtual void setTitle(const char* title) = 0;
    virtual void resize(int width, int height) = 0;
    // False once the display went away.
    virtual bool alive() = 0;
};

// A window of width x height named title (also its WM_CLASS "velmora", "Velmora"), shown at
// once and fixed in size; null when there is no display.
std::unique_ptr<X11TopWindow> openX11TopWindow(const char* title, int width, int height);

}  // namespace velmora::linux_platform
