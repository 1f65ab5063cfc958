#include "platform/linux/readable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::linux_platform {

bool isReadableRegularFile(const char* path) {
    if (path == nullptr || path[0] == '\0') return false;
    // Opening answers "readable" exactly; non-blocking so a FIFO cannot hang the check.
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info;
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    close(fd);
    return regular;
}

}  // namespace velmora::linux_platform
