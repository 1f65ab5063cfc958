#include "samples/sample_file.h"

#include <sys/stat.h>

namespace velmora {

namespace {

#if defined(_WIN32)
bool seekStream(FILE* stream, uint64_t offset) { return _fseeki64(stream, int64_t(offset), SEEK_SET) == 0; }
bool regularFileSize(FILE* stream, uint64_t& size) {
    struct _stat64 info;
    if (_fstat64(_fileno(stream), &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) return false;
    size = uint64_t(info.st_size);
    return true;
}
#else
bool seekStream(FILE* stream, uint64_t offset) { return fseeko(stream, off_t(offset), SEEK_SET) == 0; }
bool regularFileSize(FILE* stream, uint64_t& size) {
    struct stat info;
    if (fstat(fileno(stream), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) return false;
    size = uint64_t(info.st_size);
    return true;
}
#endif

// Offsets beyond this cannot be handed to the stream functions.
constexpr uint64_t kMaxOffset = uint64_t(INT64_MAX);

}  // namespace

bool SampleFile::open(const char* path) {
    close();
    if (path == nullptr || path[0] == '\0') return false;
    FILE* stream = fopen(path, "rb");
    if (stream == nullptr) return false;
    uint64_t size = 0;
    if (!regularFileSize(stream, size)) {
        fclose(stream);
        return false;
    }
    stream_ = stream;
    size_ = size;
    position_ = 0;
    return true;
}

void SampleFile::close() {
    if (stream_ != nullptr) fclose(stream_);
    stream_ = nullptr;
    size_ = 0;
    position_ = 0;
}

bool SampleFile::seek(uint64_t offset) {
    if (stream_ == nullptr || offset > kMaxOffset) return false;
    if (!seekStream(stream_, offset)) return false;
    position_ = offset;
    return true;
}

size_t SampleFile::read(void* out, size_t count) {
    if (stream_ == nullptr || count == 0) return 0;
    const size_t got = fread(out, 1, count, stream_);
    position_ += got;
    return got;
}

bool canOpenSampleFile(const char* path) {
    SampleFile file;
    return file.open(path);
}

}  // namespace velmora
