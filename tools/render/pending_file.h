// A file that appears under its name only once it is complete. A new or regular output is
// written as an unnamed file in the target's folder (O_TMPFILE), which vanishes by itself if
// the process dies, and commit() gives it its name, replacing any file of that name in one
// step. Where the file system cannot make unnamed files, a hidden temporary file takes its
// place and is removed if it is never committed.
//
// An output written in place (a character device, a FIFO) is opened at once, so that a FIFO
// without a reader fails before any work; the file is built in an unnamed scratch file in the
// temporary folder, and commit() copies it into the output.
#pragma once

#include <string>

#include "tools/render/output_guard.h"

namespace velmora::render {

class PendingFile {
public:
    // Creates the file; throws std::runtime_error when the folder (or the output written in
    // place) does not allow it.
    explicit PendingFile(std::string finalPath, OutputKind kind = OutputKind::NewFile);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // A new descriptor of the file for a writer, which owns (and closes) it.
    int descriptorForWriter();
    // A name under which a writer that opens files itself reaches the pending file.
    std::string pathForWriter() const;
    // Where other scratch files of the same job belong.
    const std::string& workFolder() const { return folder_; }
    const std::string& finalPath() const { return finalPath_; }

    // Gives the finished file its name, or copies it into the output written in place; throws
    // std::runtime_error when it cannot.
    void commit();

private:
    void copyIntoOutput();

    std::string finalPath_;
    std::string folder_;
    std::string tempPath_;  // the hidden file's name; empty for an unnamed file
    int fd_ = -1;
    int outputFd_ = -1;     // the output written in place
    bool committed_ = false;
};

// An unnamed scratch file in `folder`, gone once its descriptor is closed. Returns the
// descriptor; throws on failure.
int openScratchFileIn(const std::string& folder);

}  // namespace velmora::render
