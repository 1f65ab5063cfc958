/*
 * Encodes an image through stb into a file opened here, and reports success only if encoding,
 * every write and the close succeeded.
 */
#include "editor/toolkit/png_file.h"

#include <cstdio>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_STATIC
#include "stb_image_write.h"

namespace gui {

namespace {

struct Output {
    std::FILE* file;
    bool ok;
};

// stb's own file writer ignores failed writes; this one remembers them.
void writeChunk(void* context, void* data, int size) {
    Output& out = *static_cast<Output*>(context);
    // After the first failure ok stays false and later chunks are dropped.
    if (out.ok && size > 0 && std::fwrite(data, 1, size_t(size), out.file) != size_t(size)) out.ok = false;
}

}  // namespace

bool writePng(const std::string& path, const Pixmap& image) {
    if (image.width() <= 0 || image.height() <= 0) return false;
    Output out{std::fopen(path.c_str(), "wb"), true};
    if (!out.file) return false;
    const bool encoded =
        stbi_write_png_to_func(writeChunk, &out, image.width(), image.height(), 3, image.data(), image.stride()) != 0;
    // Closing flushes buffered bytes, so a full disk may show up only here.
    const bool closed = std::fclose(out.file) == 0;
    if (encoded && out.ok && closed) return true;
    // A failed attempt leaves no partial file under the name.
    std::remove(path.c_str());
    return false;
}

}  // namespace gui
