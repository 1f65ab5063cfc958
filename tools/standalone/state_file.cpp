/*
 * Keeps the instrument's bank in a file between runs. Loading passes the file's bytes to setChunk;
 * a file that cannot be read or is refused is renamed out of the way, and a fresh bank is built by
 * taking the effect's own chunk apart, filling in the library's selection and handing it back.
 * Saving writes the effect's chunk to the same path, making the folders first.
 */
#include "tools/standalone/state_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "core/params/programs/program_chunk.h"
#include "core/params/programs/sound_library.h"
#include "core/plugin/synth_effect.h"
#include "platform/linux/settings_file.h"
#include "platform/linux/whole_file.h"

namespace velmora::standalone {
namespace {

constexpr const char* kStateName = "standalone.state";

// Reads errno, so it must be called straight after the failed call, before anything else can
// change it.
std::string systemError(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// The folders of path made where missing, as the user's own.
bool makeFolders(const std::string& path) {
    // Starting at 1 skips the root's slash, and the part after the last slash, the file's name, is
    // never made a folder. For "/a/b/f" it tries "/a", then "/a/b"; those that exist answer EEXIST
    // and are passed over.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// A name beside path that no file has yet: path.damaged, path.damaged-2, ...
std::string freeSetAsideName(const std::string& path) {
    std::string name = path + ".damaged";
    struct stat info {};
    // lstat does not follow links, so a dangling link also counts as a name in use.
    for (int n = 2; lstat(name.c_str(), &info) == 0 && n < 1000; ++n) name = path + ".damaged-" + std::to_string(n);
    return name;
}

}  // namespace

std::string stateFilePath(const char* xdgConfigHome, const char* home) {
    char settings[4096];
    if (!linux_platform::settingsFilePath(xdgConfigHome, home, settings, sizeof settings)) return {};
    std::string path = settings;
    // Keeps the settings path up to and including its last slash, so the state lies in the same
    // folder as the settings file.
    return path.substr(0, path.rfind('/') + 1) + kStateName;
}

void loadFreshBank(SynthEffect& effect) {
    // The bank of a new instance, as the plug-in made it, with the library's selection added.
    void* data = nullptr;
    // The false asks for the whole bank, not one program. The data is not freed here.
    const int32_t size = effect.getChunk(&data, false);
    ChunkReader reader;
    // On failure the effect simply keeps the bank it has.
    if (size <= 0 || !reader.open(data, size_t(size), ChunkKind::Bank)) return;
    struct Bank {
        ProgramRecord records[kNumPrograms];
    };
    auto bank = std::make_unique<Bank>();
    for (int p = 0; p < kNumPrograms; ++p) reader.read(p, bank->records[p]);
    fillSelection(bank->records);
    std::vector<unsigned char> chunk(kMaxChunkSize);
    // The index 0 and the first record's values make program 1 the one playing. This must follow
    // fillSelection, whose records it packs.
    const size_t written = writeChunk(chunk.data(), ChunkKind::Bank, bank->records, 0, bank->records[0].values);
    effect.setChunk(chunk.data(), written, false);
}

StateResult loadState(SynthEffect& effect, const std::string& path) {
    StateResult result;
    struct stat info {};
    // Only a missing file is a normal first start, with no error. Other failures, such as a folder
    // without access, go on to the read and are reported there.
    if (lstat(path.c_str(), &info) != 0 && errno == ENOENT) {
        loadFreshBank(effect);
        return result;
    }
    // The buffer's size is also the limit: a file longer than the largest chunk is refused by the
    // read.
    std::vector<unsigned char> data(kMaxChunkSize);
    size_t size = 0;
    if (!linux_platform::readWholeFile(path.c_str(), data.data(), data.size(), size)) {
        result.error = "cannot read the state file " + path + " (no file of Velmora's state, or too large)";
    } else if (effect.setChunk(data.data(), size, false)) {
        result.load = StateLoad::Restored;
        return result;
    } else {
        result.error = "the state file " + path + " is damaged or not Velmora's";
    }
    // Kept for the user to look at, out of the way of the next save.
    const std::string aside = freeSetAsideName(path);
    if (rename(path.c_str(), aside.c_str()) == 0) {
        result.load = StateLoad::SetAside;
        result.setAsidePath = aside;
    } else {
        // The file could not be renamed and still has its old name.
        result.load = StateLoad::Unreadable;
    }
    loadFreshBank(effect);
    return result;
}

bool saveState(SynthEffect& effect, const std::string& path, std::string& error) {
    void* data = nullptr;
    const int32_t size = effect.getChunk(&data, false);
    // Stops before the disk is touched, so an earlier state file survives.
    if (size <= 0 || !data) {
        error = "the instrument gave no state to save";
        return false;
    }
    if (!makeFolders(path)) {
        error = systemError("cannot make the folder of", path);
        return false;
    }
    // Whole on the disk before it takes the old file's name; a failure leaves the old file.
    if (!linux_platform::replaceWholeFile(path.c_str(), data, size_t(size), 0600)) {
        error = systemError("cannot write", path);
        return false;
    }
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    // Syncing the folder makes the rename itself last through a power cut. The new file is already
    // in place, so a failure here does not fail the save.
    if (const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

}  // namespace velmora::standalone
