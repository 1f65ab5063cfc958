// A file that appears under its name only once it is complete. A new or regular output is
// written as an unnamed file in the target's folder (O_TMPFILE), which vanishes by itself if
// the process dies, and commit() gives it its name, replacing any file of that name in one
// step. Where the file system cannot make unnamed files, a hidden temporary file takes its
// place and is removed if it is never committed.
//
// An output written in place (a character device, a FIFO) is opened at once, so that a FIFO
// without a reader fails before any work, and the writer streams into it as the render goes:
// nothing is held back, and a write error shows at the first write. commit() closes it.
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
    // Where other scratch files of the same job belong: the output's folder, or the temporary
    // folder for an output written in place (which needs it only for such files).
    std::string workFolder() const { return inPlace_ ? workFolderFor(finalPath_, OutputKind::InPlace) : folder_; }
    const std::string& finalPath() const { return finalPath_; }
    // True for an output written in place, which a writer reaches as a stream: it cannot seek.
    bool inPlace() const { return inPlace_; }

    // Gives the finished file its name, or closes the output written in place; throws
    // std::runtime_error when it cannot.
    void commit();

    // The folder that workFolder() will be for an output of `kind` named `finalPath`.
    static std::string workFolderFor(const std::string& finalPath, OutputKind kind);

private:
    std::string finalPath_;
    std::string folder_;    // a new file's folder
    std::string tempPath_;  // the hidden file's name; empty for an unnamed file
    int fd_ = -1;
    bool inPlace_ = false;
    bool committed_ = false;
};

// An unnamed scratch file in `folder`, gone once its descriptor is closed. Returns the
// descriptor; throws on failure.
int openScratchFileIn(const std::string& folder);

}  // namespace velmora::render
