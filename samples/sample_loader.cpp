/*
 * Loads a file in two reader steps: the header step describes the data, loadSample judges that
 * description, and the data step fills a new buffer. loadSample sets the playable fields only
 * after both steps succeed, so a refusal leaves them alone. The replaced buffer is kept as the
 * retired one until the next load begins. Each way out closes the slot's file.
 */
#include "samples/sample_loader.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "samples/aiff_reader.h"
#include "samples/sample_texts.h"
#include "samples/wave_reader.h"

namespace velmora {

namespace {

struct SampleReader {
    bool (*openHeader)(SampleSlot&, const char*);
    bool (*readData)(SampleSlot&, uint8_t*);
    const char* truncatedText;  // the data step's text for data the file does not hold
};

constexpr SampleReader kWaveReader = {openWave, readWaveData, "Corruption found in wave file"};
constexpr SampleReader kAiffReader = {openAiff, readAiffData, "bad data segment: EOF reached"};

// OR-ing 0x20 folds an ASCII capital to lower case ('W', 0x57, becomes 'w', 0x77), so ".WAV"
// matches too.
bool endsInWav(const char* path) {
    const size_t length = strlen(path);
    if (length < 4) return false;
    const char* end = path + length - 4;
    return end[0] == '.' && (end[1] | 0x20) == 'w' && (end[2] | 0x20) == 'a' && (end[3] | 0x20) == 'v';
}

bool refuse(SampleSlot& slot, const char* text) {
    setSampleError(slot, text);
    closeSampleFile(slot);
    return false;
}

bool validBits(int32_t bits) { return bits == 8 || bits == 16 || bits == 20 || bits == 24; }

}  // namespace

bool loadSample(SampleSlot& slot, const char* path) {
    free(slot.retiredData);
    slot.retiredData = nullptr;
    if (path == nullptr) path = "";

    const SampleReader& reader = endsInWav(path) ? kWaveReader : kAiffReader;
    if (!reader.openHeader(slot, path)) {
        closeSampleFile(slot);
        return false;
    }

    const SampleFormat& format = slot.format;
    if (format.channels > 2) return refuse(slot, "Too many channels");
    if (format.channels < 1) return refuse(slot, kTextNoChannels);
    if (!validBits(format.bitsPerSample)) return refuse(slot, "8, 16, 20, & 24-bit samples only!");
    // Adding 4 rounds 20 bits up to three bytes (24 / 8 = 3); 8, 16 and 24 bits still give 1, 2
    // and 3.
    const int32_t bytesPerSample = (format.bitsPerSample + 4) / 8;
    // The checks above keep both divisors at 1 or more. Three bytes of 16-bit stereo give 3 / 2 /
    // 2 = 0 and are refused.
    if (slot.dataSize / uint32_t(bytesPerSample) / uint32_t(format.channels) < 1) return refuse(slot, kTextNoWholeFrame);
    // The negated range also refuses NaN, for which both comparisons are false.
    if (!(format.sampleRate >= 1.0 && format.sampleRate <= 4294967295.0)) return refuse(slot, kTextBadSampleRate);
    // Checked before allocating, so a size field that lies cannot ask for more memory than
    // the file could fill; the text is the one the data step would give.
    if (slot.dataSize > slot.file.remaining()) return refuse(slot, reader.truncatedText);

    // On 32-bit systems the size with its tail may not fit a size_t.
    if constexpr (sizeof(size_t) <= sizeof(uint32_t)) {
        if (slot.dataSize > SIZE_MAX - kSampleTailBytes) return refuse(slot, "Couldn't allocate memory for sample");
    }
    const size_t size = size_t(slot.dataSize) + kSampleTailBytes;
    uint8_t* buffer = static_cast<uint8_t*>(malloc(size));
    if (buffer == nullptr) return refuse(slot, "Couldn't allocate memory for sample");
    memset(buffer + slot.dataSize, 0, kSampleTailBytes);
    if (!reader.readData(slot, buffer)) {
        free(buffer);
        closeSampleFile(slot);
        return false;
    }
    closeSampleFile(slot);

    // retiredData has been null since the start of this load, so the assignment loses no buffer.
    if (slot.data != nullptr) slot.retiredData = slot.data;
    slot.data = buffer;
    slot.bitsPerSample = format.bitsPerSample;
    slot.sampleRate = format.sampleRate;
    slot.channels = format.channels;
    slot.bytesPerSample = bytesPerSample;
    slot.gain = std::ldexp(1.0, 1 - format.bitsPerSample);
    // Counts the samples of both channels: 400 bytes of 16-bit stereo give 200, not 100.
    slot.frameCount = slot.dataSize / uint32_t(bytesPerSample);
    return true;
}

}  // namespace velmora
