// A file that appears under its name only once it is complete. It is written as an unnamed
// file in the target's folder (O_TMPFILE), which vanishes by itself if the process dies, and
// commit() gives it its name, replacing any file of that name in one step. Where the file
// system cannot make unnamed files, a hidden temporary file takes its place and is removed if
// it is never committed.
#pragma once

#include <string>

namespace velmora::render {

class PendingFile {
public:
    // Creates the file; throws std::runtime_error when the folder does not allow it.
    explicit PendingFile(std::string finalPath);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // A new descriptor of the file for a writer, which owns (and closes) it.
    int descriptorForWriter();
    const std::string& finalPath() const { return finalPath_; }

    // Gives the finished file its name; throws std::runtime_error when it cannot.
    void commit();

private:
    std::string finalPath_;
    std::string folder_;
    std::string tempPath_;  // the hidden file's name; empty for an unnamed file
    int fd_ = -1;
    bool committed_ = false;
};

// An unnamed scratch file in the folder of `besidePath`, gone once its descriptor is closed.
// Returns the descriptor; throws on failure.
int openScratchFileBeside(const std::string& besidePath);

}  // namespace velmora::render
