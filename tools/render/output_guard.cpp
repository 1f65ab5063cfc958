#include "tools/render/output_guard.h"

#include <sys/stat.h>

#include "tools/render/options.h"

namespace velmora::render {

OutputKind checkOutput(const std::string& output, const std::vector<NamedInput>& inputs) {
    struct stat target {};
    // A missing output (or one whose folder cannot be read) is made new; making it reports
    // what is wrong with the folder.
    if (stat(output.c_str(), &target) != 0) return OutputKind::NewFile;
    for (const NamedInput& input : inputs) {
        struct stat in {};
        if (stat(input.path.c_str(), &in) == 0 && in.st_dev == target.st_dev && in.st_ino == target.st_ino)
            throw UsageError("the output " + output + " is " + input.what + " " + input.path +
                             (input.path == output ? "" : " under another name") + "; name a new file");
    }
    if (S_ISREG(target.st_mode)) return OutputKind::NewFile;
    if (S_ISCHR(target.st_mode) || S_ISFIFO(target.st_mode)) return OutputKind::InPlace;
    const char* kind = S_ISDIR(target.st_mode) ? "a directory" : S_ISBLK(target.st_mode) ? "a block device"
                     : S_ISSOCK(target.st_mode) ? "a socket" : "not a file";
    throw UsageError("the output " + output + " is " + kind + "; name a file, a character device or a FIFO");
}

}  // namespace velmora::render
