#include "platform/linux/dialogs/message_box.h"

#include <cstdio>

#include "platform/linux/dialogs/message_box_dialog.h"

namespace velmora::linux_platform {

MessageAnswer messageBox(void* owner, const char* text, const char* caption, MessageButtons buttons,
                         MessageIcon icon) {
    MessageAnswer answer = declinedAnswer(buttons);
    if (showMessageBoxDialog(owner, text, caption, buttons, icon, answer)) return answer;
    // One call, so the line is not interleaved with other writers to stderr.
    fprintf(stderr, "Velmora: %s: %s\n", caption != nullptr ? caption : "", text != nullptr ? text : "");
    return answer;
}

}  // namespace velmora::linux_platform
