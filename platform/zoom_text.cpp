/*
 * Reads and rewrites the zoom line inside settings text held in memory, touching no file. Both
 * text functions walk the lines with eachLine and pick out zoom lines with hasKey, so reader and
 * writer agree on what such a line is. valueOf lets through only what validEditorZoom accepts.
 */
#include "platform/zoom_text.h"

namespace velmora {
namespace {

constexpr char kKey[] = "EditorZoom=";

// The key must open the line, in this exact case. sizeof counts the closing zero, hence the - 1.
bool hasKey(const std::string& text, size_t start) { return text.compare(start, sizeof kKey - 1, kKey) == 0; }

// The number after the key on the line [start, end), blanks around it allowed; 0 for anything else.
int valueOf(const std::string& text, size_t start, size_t end) {
    size_t at = start + sizeof kKey - 1;
    while (at < end && (text[at] == ' ' || text[at] == '\t')) ++at;
    while (end > at && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r')) --end;
    // At most three digits, so value cannot overflow; "0100" gives 0.
    if (at == end || end - at > 3) return 0;
    int value = 0;
    for (size_t i = at; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        value = value * 10 + (text[i] - '0');
    }
    return validEditorZoom(value) ? value : 0;
}

// Calls line(start, end) for each line of text, without its newline.
template <typename Line>
void eachLine(const std::string& text, Line line) {
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        line(start, end);
        start = end + 1;
    }
}

}  // namespace

bool validEditorZoom(int percent) { return percent == 100 || percent == 150 || percent == 200; }

int editorZoomInText(const std::string& text) {
    int percent = 0;
    eachLine(text, [&](size_t start, size_t end) {
        // A later line overwrites an earlier one even when its value is bad: 150, then 120, gives
        // 0.
        if (hasKey(text, start)) percent = valueOf(text, start, end);
    });
    return percent;
}

std::string textWithEditorZoom(const std::string& text, int percent) {
    std::string out;
    eachLine(text, [&](size_t start, size_t end) {
        // A last line without a newline gains one, so the new zoom line starts on a line of its
        // own.
        if (!hasKey(text, start)) out.append(text, start, end - start).push_back('\n');
    });
    return out + kKey + std::to_string(percent) + "\n";
}

}  // namespace velmora
