/*
 * Translates the portable button and icon choices into MessageBoxA flags and its result back into
 * a MessageAnswer, with null strings shown as empty ones.
 */
#include "platform/windows/message_box.h"

#include "platform/windows/win32.h"

namespace velmora::windows_platform {

MessageAnswer messageBox(void* owner, const char* text, const char* caption, MessageButtons buttons,
                         MessageIcon icon) {
    UINT type = buttons == MessageButtons::YesNo ? MB_YESNO : MB_OK;
    if (icon == MessageIcon::Question) type |= MB_ICONQUESTION;
    const int answer = MessageBoxA(static_cast<HWND>(owner), text ? text : "", caption ? caption : "", type);
    switch (answer) {
        case IDYES: return MessageAnswer::Yes;
        case IDNO: return MessageAnswer::No;
        // MessageBoxA returns 0 when it fails; a yes-or-no question then counts as No.
        default: return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    }
}

}  // namespace velmora::windows_platform
