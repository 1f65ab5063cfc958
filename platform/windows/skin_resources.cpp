// The editor's skin from the DLL's bitmap resources 128 to 155. A bitmap resource is a
// device-independent bitmap without the file header; the editor reads bitmap files, so each
// one is given its 14-byte header once and kept for the life of the process.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/windows/module_handle.h"
#include "platform/windows/win32.h"
#include "resources/embed/skin_bitmaps.h"

namespace {

constexpr int kFirstId = kSkinBitmapFirstNumber;
constexpr int kLastId = kSkinBitmapLastNumber;
constexpr size_t kFileHeaderSize = 14;

void put16(unsigned char* at, uint32_t value) {
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

void put32(unsigned char* at, uint32_t value) {
    put16(at, value);
    put16(at + 2, value >> 16);
}

uint32_t get32(const unsigned char* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// Where the pixels start within the DIB: after the info header and the colour table.
bool pixelOffset(const unsigned char* dib, size_t size, uint32_t& offset) {
    if (size < 40) return false;
    const uint32_t headerSize = get32(dib);
    if (headerSize < 40 || headerSize > size) return false;
    const uint32_t bitCount = uint32_t(dib[14]) | uint32_t(dib[15]) << 8;
    const uint32_t compression = get32(dib + 16);
    uint32_t colours = get32(dib + 32);
    if (colours == 0 && bitCount <= 8) colours = 1u << bitCount;
    if (colours > 256) return false;
    // BI_BITFIELDS with the plain info header keeps its three masks after it.
    const uint32_t masks = (compression == 3 && headerSize == 40) ? 12 : 0;
    const uint64_t end = uint64_t(headerSize) + masks + uint64_t(colours) * 4;
    if (end > size) return false;
    offset = uint32_t(end);
    return true;
}

EmbeddedBytes fileFromResource(int id) {
    const HMODULE module = velmora::windows_platform::ownModule();
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2));  // RT_BITMAP
    if (found == nullptr) return {};
    const DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    const auto* dib = static_cast<const unsigned char*>(loaded ? LockResource(loaded) : nullptr);
    uint32_t offset = 0;
    if (dib == nullptr || !pixelOffset(dib, size, offset)) return {};
    auto* file = static_cast<unsigned char*>(std::malloc(kFileHeaderSize + size));
    if (file == nullptr) return {};
    file[0] = 'B';
    file[1] = 'M';
    put32(file + 2, uint32_t(kFileHeaderSize + size));
    put32(file + 6, 0);
    put32(file + 10, uint32_t(kFileHeaderSize + offset));
    std::memcpy(file + kFileHeaderSize, dib, size);
    return {file, kFileHeaderSize + size};
}

struct SkinFiles {
    EmbeddedBytes files[kLastId - kFirstId + 1];
    SkinFiles() {
        for (int id = kFirstId; id <= kLastId; ++id) files[id - kFirstId] = fileFromResource(id);
    }
};

}  // namespace

EmbeddedBytes skinBitmapFile(const char* name) {
    if (name == nullptr) return {};
    char* end = nullptr;
    const long id = std::strtol(name, &end, 10);
    if (end == name || *end != '\0' || id < kFirstId || id > kLastId) return {};
    // Built once, on first use; initialisation of a function-local static is thread-safe.
    static const SkinFiles skin;
    return skin.files[id - kFirstId];
}
