/*
 * Runs the editor window on a thread of its own, which opens it, handles its events, idles the
 * editor and closes it again. Other threads reach that loop only through stopping_ and the status
 * text under statusMutex_, so the window is used by one thread alone. Key events become notes
 * through ComputerKeyboard and go straight to the effect.
 */
#include "tools/standalone/editor_window.h"

#include <chrono>

#include "editor/synth_editor.h"
#include "platform/linux/x11_top_window.h"
#include "tools/standalone/computer_keyboard.h"
#include "tools/standalone/instrument_host.h"

namespace velmora::standalone {

using linux_platform::TopWindowEvent;

bool EditorWindow::start(const char* title, std::atomic<bool>& quit) {
    title_ = title;
    stopping_.store(false);
    std::atomic<int> opened{0};  // 1 open, -1 failed
    // opened lives on this stack frame, which is sound because start() waits for a result and
    // run() does not touch it after storing one. quit is used for as long as the thread runs, so
    // it must outlive it.
    thread_ = std::thread([this, &quit, &opened] { run(quit, opened); });
    while (opened.load(std::memory_order_acquire) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (opened.load() > 0) return true;
    thread_.join();
    return false;
}

// Can be called again or without a start, as only a joinable thread is joined. It must not be
// called from the window's own thread, which would wait for itself.
void EditorWindow::stop() {
    stopping_.store(true, std::memory_order_release);
    if (thread_.joinable()) thread_.join();
}

// Only leaves the text for run() to pick up on its next pass; of several texts set in between, the
// last one is shown.
void EditorWindow::setStatus(const std::string& text) {
    std::lock_guard<std::mutex> lock(statusMutex_);
    status_ = text;
    statusChanged_ = true;
}

void EditorWindow::run(std::atomic<bool>& quit, std::atomic<int>& opened) {
    vst::AEffect& effect = host_.aeffect();
    // As large as the editor says it is, as a host sizes its window.
    int width = SynthEditor::kWidth, height = SynthEditor::kHeight;
    vst::ERect* rect = nullptr;
    if (effect.dispatcher(&effect, vst::effEditGetRect, 0, 0, &rect, 0) && rect && rect->right > rect->left &&
        rect->bottom > rect->top) {
        width = rect->right - rect->left;
        height = rect->bottom - rect->top;
    }
    std::unique_ptr<linux_platform::X11TopWindow> window = linux_platform::openX11TopWindow(title_.c_str(), width, height);
    if (!window || !effect.dispatcher(&effect, vst::effEditOpen, 0, 0, window->nativeWindow(), 0)) {
        opened.store(-1, std::memory_order_release);
        return;
    }
    opened.store(1, std::memory_order_release);

    ComputerKeyboard keys;
    SynthEffect& synth = host_.effect();
    auto next = std::chrono::steady_clock::now();
    while (!stopping_.load(std::memory_order_acquire)) {
        TopWindowEvent event;
        while (window->next(event)) {
            switch (event.type) {
                case TopWindowEvent::Type::Close: quit.store(true); break;
                case TopWindowEvent::Type::KeyDown:
                    // Control suppresses presses but not releases, so a note begun before Control
                    // went down still ends.
                    if (!event.control)
                        if (const int note = keys.press(event.keysym); note >= 0) synth.keyboardNote(note, ComputerKeyboard::kVelocity);
                    break;
                case TopWindowEvent::Type::KeyUp:
                    if (const int note = keys.release(event.keysym); note >= 0) synth.keyboardNote(note, 0);
                    break;
                // The key-up events of keys still held may now go to another window, so their
                // notes are ended here or they would sound on.
                case TopWindowEvent::Type::LostFocus:
                    for (int note = keys.releaseNext(); note >= 0; note = keys.releaseNext()) synth.keyboardNote(note, 0);
                    break;
            }
        }
        if (!window->alive()) {
            quit.store(true);
            break;
        }
        if (int w = 0, h = 0; host_.takeSizeRequest(w, h)) window->resize(w, h);
        {
            std::lock_guard<std::mutex> lock(statusMutex_);
            if (statusChanged_) {
                window->setTitle(status_.empty() ? title_.c_str() : (title_ + " - " + status_).c_str());
                statusChanged_ = false;
            }
        }
        effect.dispatcher(&effect, vst::effEditIdle, 0, 0, nullptr, 0);
        next += std::chrono::milliseconds(kIdleMs);
        const auto now = std::chrono::steady_clock::now();
        // Passes keep to a steady 33 ms grid, but a late one restarts it instead of being made up
        // for: if the pass due to end at 66 ms ends at 100, the next is due at 133.
        if (next < now) next = now;
        std::this_thread::sleep_until(next);
    }
    // Reached however the loop ends: held notes are released first, then the editor closes while
    // its parent window still exists, as window is destroyed only on return.
    for (int note = keys.releaseNext(); note >= 0; note = keys.releaseNext()) synth.keyboardNote(note, 0);
    effect.dispatcher(&effect, vst::effEditClose, 0, 0, nullptr, 0);
}

}  // namespace velmora::standalone
