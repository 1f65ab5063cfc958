#include "platform/linux/message_box.h"

#include <cstdio>

namespace velmora::linux_platform {

MessageAnswer messageBox(void*, const char* text, const char* caption, MessageButtons buttons,
                         MessageIcon) {
    // One call, so the line is not interleaved with other writers to stderr.
    fprintf(stderr, "Velmora: %s: %s\n", caption != nullptr ? caption : "",
            text != nullptr ? text : "");
    return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

}  // namespace velmora::linux_platform
