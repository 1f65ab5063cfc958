#include "platform/linux/install_dir_setting.h"

#include <cstring>

#include "core/base/text_copy.h"

namespace velmora::linux_platform {
namespace {

constexpr char kKey[] = "InstallDir";
constexpr size_t kKeyLength = sizeof(kKey) - 1;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

void InstallDirParser::feed(const char* data, size_t length) {
    for (size_t i = 0; i < length; ++i) take(data[i]);
}

void InstallDirParser::take(char c) {
    if (c == '\n') {
        endLine();
        return;
    }
    switch (state_) {
    case State::Key:
        if (keyMatched_ < kKeyLength) {
            if (c == kKey[keyMatched_]) {
                ++keyMatched_;
            } else {
                state_ = State::SkipLine;
            }
        } else {
            // The '=' must follow at once: "InstallDir =/opt" skips the line.
            state_ = (c == '=') ? State::ValueStart : State::SkipLine;
        }
        break;
    case State::ValueStart:
        if (isBlank(c)) break;
        state_ = State::Value;
        [[fallthrough]];
    case State::Value:
        if (valueInvalid_) break;
        // A null character would cut the path short for C string users, so it spoils the value.
        if (c == '\0') {
            valueInvalid_ = true;
        } else if (valueLength_ < kMaxValueLength) {
            value_[valueLength_++] = c;
        } else if (!isBlank(c)) {
            // Past a full buffer only the trailing blanks that get trimmed anyway may follow.
            valueInvalid_ = true;
        }
        break;
    case State::SkipLine:
        break;
    }
}

void InstallDirParser::endLine() {
    if (state_ == State::ValueStart || state_ == State::Value) {
        while (valueLength_ > 0 && isBlank(value_[valueLength_ - 1])) --valueLength_;
        memcpy(setting_, value_, valueLength_);
        settingLength_ = valueLength_;
        haveSetting_ = true;
        // An invalid value replaces an earlier good one too, so the last line counts even when it
        // is unusable.
        settingInvalid_ = valueInvalid_;
    }
    state_ = State::Key;
    keyMatched_ = 0;
    valueLength_ = 0;
    valueInvalid_ = false;
}

bool InstallDirParser::finish(char* out, size_t capacity) {
    endLine();
    if (capacity > 0) out[0] = '\0';
    if (!haveSetting_ || settingInvalid_) return false;
    size_t length = settingLength_;
    while (length > 0 && setting_[length - 1] == '/') --length;
    if (length == 0 || setting_[0] != '/') return false;
    return copyWholeText(out, setting_, length, capacity);
}

bool parseInstallDirSetting(const char* text, size_t length, char* out, size_t capacity) {
    InstallDirParser parser;
    parser.feed(text, length);
    return parser.finish(out, capacity);
}

}  // namespace velmora::linux_platform
