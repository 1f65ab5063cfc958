/*
 * Reads regular files through a stdio stream, with the platform differences kept in the helpers. A
 * successful open records the stream and its size; seek and read then keep position_ in step with
 * the stream. While no file is open, seek fails and read returns 0.
 */
#include "samples/sample_file.h"

#include <sys/stat.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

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
FILE* openRegularFile(const char* path, uint64_t& size) {
    FILE* stream = fopen(path, "rb");
    if (stream == nullptr) return nullptr;
    if (!regularFileSize(stream, size)) {
        fclose(stream);
        return nullptr;
    }
    return stream;
}
#else
bool seekStream(FILE* stream, uint64_t offset) { return fseeko(stream, off_t(offset), SEEK_SET) == 0; }

// Opened without blocking, so a FIFO or a device cannot hold the load (and the row's lock)
// in the open itself; what is not a regular file is refused before any read.
FILE* openRegularFile(const char* path, uint64_t& size) {
    // O_NOCTTY keeps a terminal device from becoming the controlling terminal, and O_CLOEXEC keeps
    // the descriptor out of programs the process starts.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        ::close(fd);
        return nullptr;
    }
    const int flags = fcntl(fd, F_GETFL);
    // Non-blocking mode was wanted only for the open, so it is removed before the stream takes
    // over the descriptor.
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* stream = fdopen(fd, "rb");
    // The stream owns the descriptor only once fdopen succeeds; until then it must be closed by
    // hand.
    if (stream == nullptr) {
        ::close(fd);
        return nullptr;
    }
    size = uint64_t(info.st_size);
    return stream;
}
#endif

// Offsets beyond this cannot be handed to the stream functions.
constexpr uint64_t kMaxOffset = uint64_t(INT64_MAX);

}  // namespace

bool SampleFile::open(const char* path) {
    // Closing first means a failed open leaves no file open, not the previous one.
    close();
    if (path == nullptr || path[0] == '\0') return false;
    uint64_t size = 0;
    FILE* stream = openRegularFile(path, size);
    if (stream == nullptr) return false;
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
    // A larger offset would turn negative in the signed conversion.
    if (stream_ == nullptr || offset > kMaxOffset) return false;
    if (!seekStream(stream_, offset)) return false;
    position_ = offset;
    return true;
}

size_t SampleFile::read(void* out, size_t count) {
    if (stream_ == nullptr || count == 0) return 0;
    const size_t got = fread(out, 1, count, stream_);
    // Advances by what was really read, so a short read leaves position_ where the data ended.
    position_ += got;
    return got;
}

bool canOpenSampleFile(const char* path) {
    SampleFile file;
    return file.open(path);
}

}  // namespace velmora
