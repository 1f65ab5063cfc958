#include "tools/render/pending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace velmora::render {

namespace {

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

// A bare name such as "song.wav" has no parent path and gives ".", the current directory.
std::string folderOf(const std::string& path) {
    const std::filesystem::path target(path);
    return target.has_parent_path() ? target.parent_path().string() : std::string(".");
}

// A hidden name beside `path`, made unique by mkstemp, which also creates the file.
int makeHidden(const std::string& path, std::string& made) {
    const std::filesystem::path target(path);
    const std::string pattern = (std::filesystem::path(folderOf(path)) / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkstemp overwrites the X's in place, so it needs a writable copy that ends in a null; for
    // "out/a.wav" the pattern is "out/.a.wav.XXXXXX".
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) fail("cannot create a file in " + folderOf(path));
    made = name.data();
    return fd;
}

// An unnamed file in `folder`, or -1 when the file system cannot make one.
int openUnnamed(const std::string& folder) { return open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666); }

}  // namespace

PendingFile::PendingFile(std::string finalPath, OutputKind kind)
    : finalPath_(std::move(finalPath)), inPlace_(kind == OutputKind::InPlace) {
    if (inPlace_) {
        // Without a reader a FIFO refuses a non-blocking open (ENXIO) instead of waiting for one.
        fd_ = open(finalPath_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0 && errno == ENXIO)
            throw std::runtime_error("nothing reads from the FIFO " + finalPath_ + "; start its reader first");
        if (fd_ < 0) fail("cannot open " + finalPath_);
        fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
        return;
    }
    folder_ = folderOf(finalPath_);
    fd_ = openUnnamed(folder_);
    if (fd_ >= 0) return;
    fd_ = makeHidden(finalPath_, tempPath_);
    // mkstemp makes the file private; the finished file gets the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd_, 0666 & ~mask);
}

std::string PendingFile::workFolderFor(const std::string& finalPath, OutputKind kind) {
    return kind == OutputKind::InPlace ? std::filesystem::temp_directory_path().string() : folderOf(finalPath);
}

PendingFile::~PendingFile() {
    if (fd_ >= 0) close(fd_);
    if (!committed_ && !tempPath_.empty()) unlink(tempPath_.c_str());
}

int PendingFile::descriptorForWriter() {
    // Closing the duplicate leaves fd_ open, but the two share one file offset.
    const int fd = fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) fail("cannot write " + finalPath_);
    return fd;
}

// The /proc name works only inside this process and while fd_ is open.
std::string PendingFile::pathForWriter() const {
    return tempPath_.empty() ? "/proc/self/fd/" + std::to_string(fd_) : tempPath_;
}

void PendingFile::commit() {
    if (inPlace_) {
        const int fd = fd_;
        fd_ = -1;
        if (close(fd) != 0) fail("cannot write " + finalPath_);
        committed_ = true;
        return;
    }
    if (tempPath_.empty()) {
        // Name the unnamed file with a hidden name first, then rename it over the final one:
        // linking cannot replace an existing file, renaming can.
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        const std::string base = (std::filesystem::path(folder_) / ("." + std::filesystem::path(finalPath_).filename().string())).string();
        for (int attempt = 0; tempPath_.empty(); ++attempt) {
            const std::string candidate = base + "." + std::to_string(getpid()) + "." + std::to_string(attempt);
            if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                tempPath_ = candidate;
            } else if (errno != EEXIST || attempt == 100) {
                fail("cannot create " + finalPath_);
            }
        }
    }
    if (std::rename(tempPath_.c_str(), finalPath_.c_str()) != 0) fail("cannot rename " + tempPath_ + " to " + finalPath_);
    committed_ = true;
}

int openScratchFileIn(const std::string& folder) {
    const int unnamed = openUnnamed(folder);
    if (unnamed >= 0) return unnamed;
    std::string made;
    const int fd = makeHidden((std::filesystem::path(folder) / "velmora-render").string(), made);
    // With its name removed, the file lives only as long as its descriptor, like an unnamed one.
    unlink(made.c_str());
    return fd;
}

}  // namespace velmora::render
