// Bytes of a file built into the binary.
#pragma once

#include <cstddef>

struct EmbeddedBytes {
    const unsigned char* data = nullptr;
    size_t size = 0;
};
