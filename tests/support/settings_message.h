// The settings' latest message as a string, for assertions.
#pragma once

#include <string>

#include "core/plugin/playing_settings.h"

namespace velmora::test {

inline std::string messageOf(const PlayingSettings& settings) {
    char text[kSettingsMessageSize];
    settings.copyMessage(text, sizeof text);
    return text;
}

}  // namespace velmora::test
