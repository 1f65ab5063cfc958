// Whether a render's files can fit where they go: the output and the scratch file of
// --normalise, at their largest, against the free space of their folders' file systems.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora::render {

struct FolderSpace {
    uint64_t device = 0;    // the file system, so that needs on one add up
    int64_t freeBytes = 0;  // what an unprivileged writer may still use
};

// The space of the file system that holds `folder`, or nothing when it cannot be told.
using FreeSpaceQuery = std::function<std::optional<FolderSpace>(const std::string& folder)>;

// The system's answer (stat and statvfs).
std::optional<FolderSpace> freeSpaceOf(const std::string& folder);

struct SpaceNeed {
    std::string what;  // "the output song.wav", "the scratch file of --normalise"
    std::string folder;
    int64_t bytes = 0;
};

// Why the needs cannot fit, one sentence (without a full stop) for each file system short of
// space; empty when they fit or the space cannot be told.
std::string spaceShortfall(const std::vector<SpaceNeed>& needs, const FreeSpaceQuery& query);

// 254.1 GB, 12.0 MB, 4.1 kB, 512 bytes (powers of 1000, as disks are sold and df -H shows),
// rounded up (a need) or down (the room there is), so that a shortfall never reads as none.
enum class Rounding { Up, Down };
std::string byteSize(int64_t bytes, Rounding rounding = Rounding::Up);

}  // namespace velmora::render
