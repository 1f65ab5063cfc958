// The audio file formats velmora-render writes, by name and by file name.
#pragma once

#include <string>

namespace velmora::render {

struct AudioFormat {
    enum class Container { Wav, Flac };
    enum class Sample { Pcm16, Pcm24, Float32 };
    Container container = Container::Wav;
    Sample sample = Sample::Pcm24;

    bool isFloat() const { return sample == Sample::Float32; }
    // libsndfile's SF_FORMAT_* value.
    int sndfileFormat() const;
    // For messages: "24-bit WAV", "32-bit float WAV", "16-bit FLAC".
    std::string description() const;
};

// "wav16", "wav24", "wav32f", "flac16", "flac24" (in any case); throws UsageError otherwise.
AudioFormat formatByName(const std::string& name);
// From the extension: ".wav" or ".wave" is 24-bit WAV, ".flac" 24-bit FLAC (in any case);
// throws UsageError for any other name.
AudioFormat formatForPath(const std::string& path);

}  // namespace velmora::render
