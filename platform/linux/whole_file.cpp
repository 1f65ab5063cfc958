/*
 * Reads a file into the caller's buffer, and replaces one through a temporary beside it. The two
 * functions share no state, and both retry a read or write that a signal interrupted.
 */
#include "platform/linux/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace velmora::linux_platform {

bool readWholeFile(const char* path, unsigned char* data, size_t capacity, size_t& size) {
    if (!path || !path[0]) return false;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    size_t done = 0;
    while (ok) {
        // One byte more than fits tells a larger file.
        unsigned char spare;
        // With capacity 4, a file of 4 bytes fills data and the next read returns 0, a success; a
        // fifth byte lands in spare and fails the call.
        unsigned char* into = done < capacity ? data + done : &spare;
        const ssize_t got = read(fd, into, done < capacity ? capacity - done : 1);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 || (got > 0 && done >= capacity)) ok = false;
        if (got <= 0) break;
        done += size_t(got);
    }
    close(fd);
    if (ok) size = done;
    return ok;
}

bool replaceWholeFile(const char* path, const void* data, size_t size, mode_t mode) {
    if (!path || !path[0]) return false;
    std::string temporary = std::string(path) + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool written = fchmod(fd, mode) == 0;
    for (size_t done = 0; written && done < size;) {
        const ssize_t wrote = write(fd, static_cast<const char*>(data) + done, size - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) written = false;
        else done += size_t(wrote);
    }
    // The bytes must reach the disk before the rename, or a crash could leave an incomplete file
    // under the final name.
    written = written && fsync(fd) == 0;
    // close stands first so that it runs even after a failed write.
    if (close(fd) != 0 || !written || rename(temporary.c_str(), path) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace velmora::linux_platform
