/*
 * Wraps message text into lines and defines the buttons and the declining answer of each kind of
 * box. wrapText splits the text at line feeds and hands each paragraph to wrapParagraph, which
 * fills lines greedily, word by word. Widths come only from the caller's measure function, so the
 * code needs no font or display.
 */
#include "platform/linux/dialogs/message_box_model.h"

namespace velmora::linux_platform {
namespace {

// The carriage return counts as a blank, so text with CR LF line ends leaves no stray character at
// the end of a line.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The length of the UTF-8 sequence that starts at text[i] (1 for a stray byte).
size_t characterLength(const std::string& text, size_t i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte promises a length, and the loop below checks that the continuation bytes are
    // there. C3 A9 gives 2, but C3 followed by a plain letter gives 1, so callers always advance
    // and never run past the end.
    size_t length = c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xC0 && c < 0xE0 ? 2 : 1;
    for (size_t k = 1; k < length; ++k)
        if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    return length;
}

// Lines of one paragraph (no line feeds in it).
void wrapParagraph(const std::string& paragraph, int width, const std::function<int(const std::string&)>& measure,
                   std::vector<std::string>& lines) {
    std::string line;
    size_t i = 0;
    // Remembered to tell at the end whether this paragraph added a line; a blank one must still
    // give an empty line.
    const size_t before = lines.size();
    while (i < paragraph.size()) {
        while (i < paragraph.size() && isBlank(paragraph[i])) ++i;
        if (i >= paragraph.size()) break;
        size_t end = i;
        while (end < paragraph.size() && !isBlank(paragraph[end])) ++end;
        std::string word = paragraph.substr(i, end - i);
        i = end;
        const std::string joined = line.empty() ? word : line + " " + word;
        if (measure(joined) <= width) {
            line = joined;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        line.clear();
        // The word alone: cut it while it is too wide, at least one character per line.
        while (measure(word) > width) {
            // Starting with one whole character guarantees progress even when it is wider than the
            // line. If measure counts bytes and width is 3, "abcdefgh" is cut into "abc" and
            // "def", and "gh" stays as the line the next word may join.
            size_t cut = characterLength(word, 0);
            for (size_t next = cut; next < word.size(); next += characterLength(word, next)) {
                if (measure(word.substr(0, next)) > width) break;
                cut = next;
            }
            // Reached only when a single character is left that is too wide by itself; it is kept
            // whole, as cutting further is impossible.
            if (cut >= word.size()) break;
            lines.push_back(word.substr(0, cut));
            word.erase(0, cut);
        }
        line = word;
    }
    if (!line.empty() || lines.size() == before) lines.push_back(line);
}

}  // namespace

std::vector<MessageBoxButton> messageBoxButtons(MessageButtons buttons) {
    if (buttons == MessageButtons::YesNo) return {{"Yes", MessageAnswer::Yes}, {"No", MessageAnswer::No}};
    return {{"OK", MessageAnswer::Ok}};
}

MessageAnswer declinedAnswer(MessageButtons buttons) {
    return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

std::vector<std::string> wrapText(const char* text, int width, const std::function<int(const std::string&)>& measure) {
    std::vector<std::string> lines;
    const std::string all = text != nullptr ? text : "";
    size_t start = 0;
    for (;;) {
        const size_t feed = all.find('\n', start);
        wrapParagraph(all.substr(start, feed == std::string::npos ? std::string::npos : feed - start), width, measure,
                      lines);
        // A line feed at the very end still starts a paragraph, so "a\n" gives "a" and an empty
        // line.
        if (feed == std::string::npos) break;
        start = feed + 1;
    }
    return lines;
}

}  // namespace velmora::linux_platform
