// What an output name may be: the check that keeps velmora-render from destroying any file
// that is not the new output.
#pragma once

#include <string>
#include <vector>

namespace velmora::render {

enum class OutputKind {
    NewFile,  // missing or a regular file: written beside it and renamed into place
    InPlace,  // a character device or a FIFO: opened and written as it is
};

struct NamedInput {
    const char* what;  // "the song", "the plug-in"
    std::string path;
};

// Throws UsageError when `output` is a directory, a block device or a socket, or the same
// file (device and inode, after following links) as one of `inputs`; inputs that do not
// exist are skipped, as their own errors come later.
OutputKind checkOutput(const std::string& output, const std::vector<NamedInput>& inputs);

}  // namespace velmora::render
