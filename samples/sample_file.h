// A sample file opened for buffered reading, with 64-bit positions. The readers walk their
// chunks through it; it refuses anything that is not a regular file (directories, pipes,
// devices), so a path can neither block a load nor be read as an endless stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace velmora {

class SampleFile {
public:
    SampleFile() = default;
    ~SampleFile() { close(); }
    SampleFile(const SampleFile&) = delete;
    SampleFile& operator=(const SampleFile&) = delete;

    // Opens path for reading; false when it cannot be opened or is not a regular file.
    bool open(const char* path);
    void close();
    bool isOpen() const { return stream_ != nullptr; }

    // Size of the file when it was opened.
    uint64_t size() const { return size_; }
    // Position of the next byte read.
    uint64_t position() const { return position_; }
    // Bytes from the position to the end of the file (0 when the position lies past it).
    uint64_t remaining() const { return position_ < size_ ? size_ - position_ : 0; }

    // Moves to offset from the start; positions past the end are allowed (reads there
    // return nothing). False when the stream cannot be moved.
    bool seek(uint64_t offset);

    // Reads up to count bytes; returns how many were read. Fewer means the end of the file
    // (atEnd) or a read error (failed).
    size_t read(void* out, size_t count);
    bool atEnd() const { return stream_ != nullptr && feof(stream_) != 0; }
    bool failed() const { return stream_ != nullptr && ferror(stream_) != 0; }

private:
    FILE* stream_ = nullptr;
    uint64_t size_ = 0;
    uint64_t position_ = 0;
};

// True when path names a regular file that can be opened for reading.
bool canOpenSampleFile(const char* path);

}  // namespace velmora
