/*
 * Settles which container and sample type the output gets and translates the pair for libsndfile.
 * chooseFormat is the entry that weighs both sources: an explicit name wins, and the path's
 * extension is then only checked against it; without a name, formatForPath decides from the
 * extension, then from the kind of file at the path. Choices that cannot be followed end in a
 * UsageError.
 */
#include "tools/render/audio_format.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "tools/render/options.h"

namespace velmora::render {

namespace {

std::string lowerCase(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

int AudioFormat::sndfileFormat() const {
    // The result joins one container value and one sample value. A FLAC of floats has no name in
    // formatByName, so the functions here do not produce that pair.
    const int major = container == Container::Wav ? SF_FORMAT_WAV : SF_FORMAT_FLAC;
    switch (sample) {
        case Sample::Pcm16: return major | SF_FORMAT_PCM_16;
        case Sample::Pcm24: return major | SF_FORMAT_PCM_24;
        case Sample::Float32: return major | SF_FORMAT_FLOAT;
    }
    return major;
}

std::string AudioFormat::description() const {
    const char* depth = sample == Sample::Pcm16 ? "16-bit" : sample == Sample::Pcm24 ? "24-bit" : "32-bit float";
    return std::string(depth) + (container == Container::Wav ? " WAV" : " FLAC");
}

AudioFormat formatByName(const std::string& name) {
    using C = AudioFormat::Container;
    using S = AudioFormat::Sample;
    const std::string key = lowerCase(name);
    if (key == "wav16") return {C::Wav, S::Pcm16};
    if (key == "wav24") return {C::Wav, S::Pcm24};
    if (key == "wav32f") return {C::Wav, S::Float32};
    if (key == "flac16") return {C::Flac, S::Pcm16};
    if (key == "flac24") return {C::Flac, S::Pcm24};
    throw UsageError("unknown format \"" + name + "\": use wav16, wav24, wav32f, flac16 or flac24");
}

namespace {

// Gives nothing for an unknown extension instead of throwing, so chooseFormat can accept any name
// it does not recognise.
std::optional<AudioFormat> formatNamedBy(const std::string& path) {
    const std::string extension = lowerCase(std::filesystem::path(path).extension().string());
    if (extension == ".wav" || extension == ".wave") return AudioFormat{AudioFormat::Container::Wav, AudioFormat::Sample::Pcm24};
    if (extension == ".flac") return AudioFormat{AudioFormat::Container::Flac, AudioFormat::Sample::Pcm24};
    return std::nullopt;
}

}  // namespace

AudioFormat formatForPath(const std::string& path) {
    if (std::optional<AudioFormat> format = formatNamedBy(path)) return *format;
    // A device or a FIFO has no name to go by: it takes the default, a 24-bit WAV.
    std::error_code error;
    // The error_code overload keeps a path that does not exist from throwing here; it falls
    // through to the UsageError below.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!error && (status.type() == std::filesystem::file_type::character || status.type() == std::filesystem::file_type::fifo))
        return AudioFormat{AudioFormat::Container::Wav, AudioFormat::Sample::Pcm24};
    throw UsageError("cannot tell the audio format from the name \"" + path +
                     "\": name it .wav or .flac, or give --format");
}

AudioFormat chooseFormat(const std::optional<std::string>& name, const std::string& path) {
    if (!name) return formatForPath(path);
    const AudioFormat chosen = formatByName(*name);
    const std::optional<AudioFormat> named = formatNamedBy(path);
    // Only the containers must agree: wav16 with x.wav replaces the 24-bit default, while flac16
    // with x.wav is refused.
    if (named && named->container != chosen.container)
        throw UsageError("--format " + *name + " writes " + (chosen.container == AudioFormat::Container::Wav ? "WAV" : "FLAC") +
                         ", but the output " + path + " is named for " +
                         (named->container == AudioFormat::Container::Wav ? "WAV" : "FLAC") +
                         "; change the name or the format");
    return chosen;
}

}  // namespace velmora::render
