/*
 * Brings integer PCM WAVE data into memory in two steps that share the slot. openWave walks the
 * RIFF chunks, stores the format and the data size in the slot and leaves the file open at the
 * samples. readWaveData must follow it: it reads on from that position and converts 8- and 20-bit
 * samples in place. Both steps report failure through two small helpers that set the slot's text
 * and return false.
 */
#include "samples/wave_reader.h"

#include "samples/file_error_text.h"
#include "samples/riff_walker.h"

namespace velmora {

namespace {

constexpr uint16_t kPcmFormat = 1;
constexpr uint32_t kFormatBytes = 16;

uint16_t littleEndian16(const uint8_t* bytes) { return uint16_t(bytes[0] | bytes[1] << 8); }
uint32_t littleEndian32(const uint8_t* bytes) {
    // Each byte is widened before its shift, since a top byte of 0x80 or more shifted by 24 would
    // not fit a signed int.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

bool fail(SampleSlot& slot, const char* text) {
    setSampleError(slot, text);
    return false;
}

bool failWithCode(SampleSlot& slot, int code) {
    fileErrorText(slot, code);
    return false;
}

void decodeFormat(const uint8_t* bytes, SampleFormat& format) {
    format.formatTag = littleEndian16(bytes);
    format.channels = littleEndian16(bytes + 2);
    format.sampleRate = littleEndian32(bytes + 4);
    format.averageBytesPerSecond = littleEndian32(bytes + 8);
    format.blockAlign = littleEndian16(bytes + 12);
    format.bitsPerSample = littleEndian16(bytes + 14);
}

// Unsigned 8-bit samples (centre 128) become signed.
void signEightBit(uint8_t* data, uint32_t size) {
    // The sum wraps modulo 256: 0 becomes 0x80 (-128), 128 becomes 0 and 255 becomes 127.
    for (uint32_t i = 0; i < size; ++i) data[i] = uint8_t(data[i] + 128);
}

// Left-justified 20-bit samples become right-justified, keeping their sign.
void rightJustifyTwentyBit(uint8_t* data, uint32_t size) {
    const uint32_t samples = size / 3;
    for (uint32_t i = 0; i < samples; ++i) {
        uint8_t* s = data + 3 * i;
        int32_t v = int32_t(uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16);
        // For example 0x800000 becomes -8388608, then -524288 after the shift, and is stored as 00
        // 00 F8.
        if (v & 0x800000) v -= 0x1000000;  // sign of the 24-bit value
        v >>= 4;                           // arithmetic: the sign is kept
        const uint32_t u = uint32_t(v);
        s[0] = uint8_t(u);
        s[1] = uint8_t(u >> 8);
        s[2] = uint8_t(u >> 16);
    }
}

}  // namespace

bool openWave(SampleSlot& slot, const char* path) {
    slot.file.close();
    if (!slot.file.open(path)) return fail(slot, "Could not open wave file");
    SampleFile& file = slot.file;

    RiffChunk riff;
    int code = riffDescend(file, riff);
    if (code != kFileNoError) return failWithCode(slot, code);
    if (riff.id != riffCode("RIFF") || riff.formType != riffCode("WAVE"))
        return fail(slot, "The file is not a WAVE format file");

    RiffChunk fmt;
    // Every failure of this search gets the one text, while the search for "data" below reports
    // its own code.
    if (riffFind(file, riff, riffCode("fmt "), fmt) != kFileNoError)
        return fail(slot, "Couldn't find WAVE format chunk");
    if (fmt.size < kFormatBytes) return fail(slot, "The file is not a PCM WAVE format file");
    uint8_t bytes[kFormatBytes];
    if (file.read(bytes, sizeof bytes) != sizeof bytes) return fail(slot, "Cannot read format chunk of WAVE file");
    // Decoded into a local first, so that a file with another format tag leaves the slot's format
    // as it was.
    SampleFormat format;
    decodeFormat(bytes, format);
    if (format.formatTag != kPcmFormat) return fail(slot, "The file is not a PCM WAVE format file");
    slot.format = format;

    code = riffAscend(file, fmt);
    if (code != kFileNoError) return failWithCode(slot, code);

    // The search for "data" starts again after the form type, so it may come before "fmt ".
    if (!file.seek(riff.dataOffset + 4)) return fail(slot, "StartRead seek error");
    RiffChunk data;
    code = riffFind(file, riff, riffCode("data"), data);
    if (code != kFileNoError) return failWithCode(slot, code);
    slot.dataSize = data.size;
    return true;
}

// The buffer must hold the slot's data size in bytes. A failed read returns with the file still
// open and the samples unconverted.
bool readWaveData(SampleSlot& slot, uint8_t* buffer) {
    SampleFile& file = slot.file;
    if (!file.isOpen() || buffer == nullptr) return failWithCode(slot, kFileInvalidHandle);
    const uint32_t size = slot.dataSize;
    // A short count has two causes: a read error, or a file that ends before the size its "data"
    // chunk claims.
    if (file.read(buffer, size) != size) {
        if (file.failed()) return failWithCode(slot, kFileCannotRead);
        return fail(slot, "Corruption found in wave file");
    }
    file.close();

    if (slot.format.bitsPerSample == 8) signEightBit(buffer, size);
    else if (slot.format.bitsPerSample == 20) rightJustifyTwentyBit(buffer, size);
    return true;
}

}  // namespace velmora
