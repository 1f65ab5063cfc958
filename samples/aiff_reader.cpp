/*
 * Loads big-endian AIFF and uncompressed AIFF-C samples in two steps that share a SampleSlot.
 * openAiff walks the chunks, fills in the slot's format and data size, and leaves the file open at
 * the first sample byte. readAiffData must come next, with no other read between, as it reads on
 * from that position; it turns the samples into little-endian ones in place and closes the file.
 * Failures go through fail, which sets the slot's error text.
 */
#include "samples/aiff_reader.h"

#include <cmath>
#include <cstring>

#include "samples/extended_float.h"
#include "samples/sample_texts.h"

namespace velmora {

namespace {

constexpr uint64_t kFormHeaderBytes = 12;
constexpr size_t kCommonBytes = 18;  // channels, frames, bits, 80-bit rate
// slot.dataSize has 32 bits, so a larger size could not be stored.
constexpr uint64_t kLargestDataSize = 0xFFFFFFFFu;

uint16_t bigEndian16(const uint8_t* bytes) { return uint16_t(bytes[0] << 8 | bytes[1]); }
// Each byte is widened before its shift: as a plain int, a first byte of 0x80 or more would run
// into the sign bit.
uint32_t bigEndian32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}
// The array type admits only four-letter literals with their terminator; another length does not
// compile.
bool is(const uint8_t* bytes, const char (&code)[5]) { return memcmp(bytes, code, 4) == 0; }

bool fail(SampleSlot& slot, const char* text) {
    setSampleError(slot, text);
    return false;
}

// What the chunk walk found.
struct AiffChunks {
    bool common = false;
    bool sound = false;
    int32_t channels = 0;
    uint32_t frames = 0;
    int32_t bits = 0;
    double rate = 0.0;
    uint8_t compression[4] = {'N', 'O', 'N', 'E'};
    uint64_t dataStart = 0;  // first sample byte
    uint64_t soundEnd = 0;   // first byte after the "SSND" chunk's data
};

}  // namespace

bool openAiff(SampleSlot& slot, const char* path) {
    slot.file.close();
    SampleFile& file = slot.file;
    if (!file.open(path)) return fail(slot, "Could not open aiff file");

    uint8_t header[kFormHeaderBytes];
    // A short file is no error yet: the tests below check got before they look at bytes that may
    // not have arrived.
    const size_t got = file.read(header, sizeof header);
    if (got < 4 || !is(header, "FORM")) {
        if (got >= 4 && is(header, "RIFF")) return fail(slot, kTextRiffNotNamedWav);
        return fail(slot, kTextNotSampleFile);
    }
    if (got < sizeof header || !(is(header + 8, "AIFF") || is(header + 8, "AIFC")))
        return fail(slot, kTextNotAiffForm);
    const bool compressedForm = is(header + 8, "AIFC");
    // The stored size leaves out the first 8 bytes. A size of 4 gives 12, a form with no chunks.
    // The sum is made in 64 bits so that it cannot wrap.
    const uint64_t formEnd = uint64_t(bigEndian32(header + 4)) + 8;
    if (formEnd <= kFormHeaderBytes) return fail(slot, "Did not find common chunk!");

    AiffChunks found;
    uint64_t position = kFormHeaderBytes;
    // A failed seek or a short chunk header just ends the walk; the checks after it decide whether
    // enough was found. If a chunk type occurs twice, the later one counts.
    while (position < formEnd) {
        if (!file.seek(position)) break;
        uint8_t chunk[8];
        if (file.read(chunk, sizeof chunk) != sizeof chunk) break;
        const uint32_t size = bigEndian32(chunk + 4);
        if (is(chunk, "COMM")) {
            uint8_t common[kCommonBytes];
            if (file.read(common, sizeof common) != sizeof common) break;  // cut off: not a common chunk
            found.channels = int16_t(bigEndian16(common));
            found.frames = bigEndian32(common + 2);
            found.bits = int16_t(bigEndian16(common + 6));
            found.rate = extendedToDouble(common + 8);
            if (compressedForm) {
                // The compression code directly follows the 18 common bytes, so this read relies
                // on the file position they left.
                if (file.read(found.compression, 4) != 4) return fail(slot, "bad format: EOF encountered in CC");
            } else {
                memcpy(found.compression, "NONE", 4);
            }
            found.common = true;
        } else if (is(chunk, "SSND")) {
            uint8_t sound[8];  // offset, block size
            if (file.read(sound, sizeof sound) != sizeof sound) break;
            // Skips the chunk header (8), the offset and block size fields (8) and the offset
            // itself. A chunk at 54 with size 1008 and offset 0 has its data from 70 to 1070, 1000
            // bytes.
            found.dataStart = position + 16 + bigEndian32(sound);
            found.soundEnd = position + 8 + size;
            found.sound = true;
        }
        // Chunks are padded to an even length: size 5 moves on by 8 + 5 + 1 = 14.
        position += 8 + uint64_t(size) + (size & 1u);  // always forward
    }

    if (!found.common) return fail(slot, "Did not find common chunk!");
    if (!found.sound) return fail(slot, "Did not find sound data chunk");
    if (memcmp(found.compression, "NONE", 4) != 0) return fail(slot, "compressed AIFF-C files not supported");
    if (!file.seek(found.dataStart)) return fail(slot, "bad data segment: EOF reached");

    slot.format = SampleFormat{};
    slot.format.channels = found.channels;
    slot.format.sampleRate = std::trunc(found.rate);
    slot.format.bitsPerSample = found.bits;
    // Rounds to whole bytes: 8, 16, 20 and 24 bits give 1, 2, 3 and 3. Other depths, such as 12,
    // pass here and are refused by readAiffData.
    const int32_t bytesPerSample = (found.bits + 4) / 8;
    uint64_t size = 0;
    if (found.channels > 0 && bytesPerSample > 0)
        size = uint64_t(found.frames) * uint64_t(found.channels) * uint64_t(bytesPerSample);
    // Tested before the size is cut to the chunk, so a header that claims too much is refused even
    // if the chunk is small.
    if (size > kLargestDataSize) return fail(slot, kTextAiffDataTooLarge);
    const uint64_t available = found.soundEnd > found.dataStart ? found.soundEnd - found.dataStart : 0;
    // If the header promises more frames than the chunk holds, only the chunk's bytes count; this
    // can leave part of a sample at the end.
    if (size > available) size = available;
    slot.dataSize = uint32_t(size);
    return true;
}

// buffer must have room for slot.dataSize bytes.
bool readAiffData(SampleSlot& slot, uint8_t* buffer) {
    SampleFile& file = slot.file;
    if (!file.isOpen() || buffer == nullptr) return fail(slot, "bad data segment: EOF reached");
    const uint32_t size = slot.dataSize;
    const int32_t bits = slot.format.bitsPerSample;
    uint32_t bytesPerSample;
    switch (bits) {
        case 8: bytesPerSample = 1; break;
        case 16: bytesPerSample = 2; break;
        case 20:
        case 24: bytesPerSample = 3; break;
        default: return fail(slot, "8, 16, 20, & 24-bit samples only!");
    }
    const uint32_t samples = size / bytesPerSample;
    const uint32_t whole = samples * bytesPerSample;
    // Clears the bytes of an incomplete last sample: 1000 bytes at 3 each make 333 samples, and
    // byte 999 becomes 0.
    memset(buffer + whole, 0, size - whole);
    if (file.read(buffer, whole) != whole)
        return fail(slot, file.failed() ? kTextAiffReadError : "bad data segment: EOF reached");

    // Single bytes have no order to swap, so the loop does not run for 8 bits.
    for (uint32_t i = 0; i < samples && bits != 8; ++i) {
        uint8_t* s = buffer + i * bytesPerSample;
        if (bits == 16) {
            const uint8_t hi = s[0];
            s[0] = s[1];
            s[1] = hi;
        } else if (bits == 24) {
            const uint8_t hi = s[0];
            s[0] = s[2];
            s[2] = hi;
        } else {  // 20 bits: left-justified big-endian becomes right-justified little-endian
            // The first byte carries the sign. 12 34 50 (hex) becomes 0x12345, stored as 45 23 01;
            // FF FF F0 becomes -1, stored as FF FF FF. v must be complete before s is overwritten.
            const int32_t v = int32_t(int8_t(s[0])) * 4096 + int32_t(s[1]) * 16 + (s[2] >> 4);
            const uint32_t u = uint32_t(v);
            s[0] = uint8_t(u);
            s[1] = uint8_t(u >> 8);
            s[2] = uint8_t(u >> 16);
        }
    }
    // After a successful read the slot needs openAiff again before another one.
    file.close();
    return true;
}

}  // namespace velmora
