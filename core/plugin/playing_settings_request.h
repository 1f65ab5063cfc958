// How a host of ours (velmora-render) sets the controller map, the hold pedal and the tuning
// for one run: effVendorSpecific (50), index kPlayingSettingsCall, ptr a PlayingSettingsRequest.
// Each text is a whole file's (null: the default, the factory map or standard tuning); nothing
// is kept for the user. The plug-in answers 1, or 0 with the reason in error and its settings
// as they were.
#pragma once

#include <cstdint>

namespace velmora {

// 'VePs', as the four-character codes of the host interface are packed.
constexpr int32_t kPlayingSettingsCall =
    int32_t((uint32_t('V') << 24) | (uint32_t('e') << 16) | (uint32_t('P') << 8) | uint32_t('s'));

struct PlayingSettingsRequest {
    const char* controllers = nullptr;  // a map in the user file's format
    int64_t controllersLength = 0;
    const char* scale = nullptr;  // a .scl file
    int64_t scaleLength = 0;
    const char* keyMapping = nullptr;  // a .kbm file
    int64_t keyMappingLength = 0;
    int32_t holdPedal = -1;  // 1 on, 0 off, -1 as the map says
    char error[256] = {};
};

}  // namespace velmora
