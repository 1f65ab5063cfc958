// Line by line through a text of known length (no terminator needed), counting lines from 1:
// for the small text files of settings and tunings.
#pragma once

#include <cstddef>
#include <cstdio>

namespace velmora {

class TextLines {
public:
    TextLines(const char* text, size_t length) : at_(text), end_(text + length) {}

    // The next line without its end (\n, \r\n or \r); false at the end of the text.
    bool next(const char*& line, size_t& length) {
        if (at_ >= end_) {
            ended_ = true;
            return false;
        }
        line = at_;
        while (at_ < end_ && *at_ != '\n' && *at_ != '\r') ++at_;
        length = size_t(at_ - line);
        if (at_ < end_ && *at_ == '\r') {
            ++at_;
            if (at_ < end_ && *at_ == '\n') ++at_;
        } else if (at_ < end_) {
            ++at_;
        }
        ++number_;
        return true;
    }
    int number() const { return number_; }
    // The line a message names: the last one read, or past the end when the text ran out.
    int errorLine() const { return ended_ ? number_ + 1 : number_; }

private:
    const char* at_;
    const char* end_;
    int number_ = 0;
    bool ended_ = false;
};

// Writes "line N: what" into error (capacity bytes).
inline void lineError(char* error, size_t capacity, int line, const char* what) {
    if (error && capacity) snprintf(error, capacity, "line %d: %s", line, what);
}

}  // namespace velmora
