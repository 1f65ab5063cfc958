// What a message box says and answers, without a window: its text wrapped into lines and the
// answer of each button, key and the window's close.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace velmora::linux_platform {

struct MessageBoxButton {
    const char* label;
    MessageAnswer answer;
};

// The buttons left to right, the default (Enter) one first: "OK", or "Yes" and "No".
std::vector<MessageBoxButton> messageBoxButtons(MessageButtons buttons);

// Escape and the window manager's close decline: No, or Ok for a box with only OK.
MessageAnswer declinedAnswer(MessageButtons buttons);

// The text in lines no wider than width as measure counts it: broken at line feeds and between
// words (runs of blanks between two words on one line become one blank); a word wider than a
// line is cut between characters (never inside a UTF-8 sequence). An empty text is one empty line.
std::vector<std::string> wrapText(const char* text, int width, const std::function<int(const std::string&)>& measure);

}  // namespace velmora::linux_platform
