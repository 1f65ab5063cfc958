// The audio file formats velmora-render writes, by name and by file name.
#pragma once

#include <optional>
#include <string>

namespace velmora::render {

struct AudioFormat {
    enum class Container { Wav, Flac };
    enum class Sample { Pcm16, Pcm24, Float32 };
    Container container = Container::Wav;
    Sample sample = Sample::Pcm24;

    bool isFloat() const { return sample == Sample::Float32; }
    // The bytes of one sample as a WAV stores it (and a FLAC at the most).
    int bytesPerSample() const { return sample == Sample::Pcm16 ? 2 : sample == Sample::Pcm24 ? 3 : 4; }
    // libsndfile's SF_FORMAT_* value of the file as readers see it (a WAV is SF_FORMAT_WAV).
    int sndfileFormat() const;
    // For messages: "24-bit WAV", "32-bit float WAV", "16-bit FLAC".
    std::string description() const;
};

// "wav16", "wav24", "wav32f", "flac16", "flac24" (in any case); throws UsageError otherwise.
AudioFormat formatByName(const std::string& name);
// From the extension: ".wav" or ".wave" is 24-bit WAV, ".flac" 24-bit FLAC (in any case);
// throws UsageError for any other name.
AudioFormat formatForPath(const std::string& path);

// The format of --format `name` when given, else from `path`. Throws UsageError when the two
// disagree (-f flac16 -o x.wav); a name that is not .wav or .flac takes any format.
AudioFormat chooseFormat(const std::optional<std::string>& name, const std::string& path);

}  // namespace velmora::render
