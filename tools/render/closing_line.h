// The line velmora-render ends with: where the file went, how long it is, its format and its
// peak and RMS levels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/render/audio_format.h"
#include "tools/render/level_meter.h"

namespace velmora::render {

// `gainDb` is the normalising gain, when there was one.
std::string closingLine(const std::string& path, int64_t frames, int sampleRate, int channels, const AudioFormat& format,
                        const LevelMeter& meter, std::optional<double> gainDb);

}  // namespace velmora::render
