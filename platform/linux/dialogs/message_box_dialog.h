// The message box drawn with the toolkit: the wrapped text, the question icon when asked for,
// and a strip with the buttons. Answered by a button, Enter (the first button), Escape or the
// window's close (both decline).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/linux/dialogs/dialog_window.h"
#include "platform/linux/dialogs/message_box_model.h"

namespace velmora::linux_platform {

class MessageBoxDialog final : public DialogContent {
public:
    MessageBoxDialog(const char* text, MessageButtons buttons, MessageIcon icon);
    ~MessageBoxDialog();

    gui::CFrame& frame() override { return *frame_; }
    void onKey(DialogKey key) override;
    void onCloseRequest() override { answer(declinedAnswer(buttons_)); }
    void onPrimaryPress(int) override {}
    bool finished() const override { return answered_; }

    // The answer given; the declined one until then.
    MessageAnswer result() const { return result_; }
    const std::vector<std::string>& lines() const { return lines_; }
    // Where the buttons are, left to right, in window pixels.
    const std::vector<gui::CRect>& buttonRects() const { return buttonRects_; }

private:
    void answer(MessageAnswer answer);

    MessageButtons buttons_;
    std::vector<std::string> lines_;
    std::vector<gui::CRect> buttonRects_;
    std::unique_ptr<gui::CFrame> frame_;
    bool answered_ = false;
    MessageAnswer result_;
};

// Shows the box modally; false when there is no display to show it on.
bool showMessageBoxDialog(void* owner, const char* text, const char* caption, MessageButtons buttons,
                          MessageIcon icon, MessageAnswer& answer);

}  // namespace velmora::linux_platform
