/*
 * Works out whether files of known largest size fit the file systems they go to, and words the
 * answer for the user. spaceShortfall() gets each folder's space through the query it is handed,
 * adds up the needs that share a device, and lets byteSize() write the amounts. freeSpaceOf() is
 * such a query, answered by the system.
 */
#include "tools/render/space_check.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cmath>
#include <cstdio>

namespace velmora::render {

std::optional<FolderSpace> freeSpaceOf(const std::string& folder) {
    struct stat where {};
    struct statvfs space {};
    if (stat(folder.c_str(), &where) != 0 || statvfs(folder.c_str(), &space) != 0) return std::nullopt;
    return FolderSpace{uint64_t(where.st_dev), int64_t(space.f_bavail) * int64_t(space.f_frsize)};
}

std::string byteSize(int64_t bytes, Rounding rounding) {
    struct Unit {
        double size;
        const char* name;
    };
    for (const Unit unit : {Unit{1e12, "TB"}, Unit{1e9, "GB"}, Unit{1e6, "MB"}, Unit{1e3, "kB"}}) {
        if (double(bytes) < unit.size) continue;
        // Counts in tenths, the one decimal shown, so that the direction of rounding is settled
        // before snprintf sees the value: 4100001 bytes are 41.00001 tenths of a MB, which gives
        // 4.2 MB rounded up and 4.1 MB rounded down.
        const double tenths = double(bytes) / unit.size * 10;
        char text[32];
        std::snprintf(text, sizeof text, "%.1f %s", (rounding == Rounding::Up ? std::ceil(tenths) : std::floor(tenths)) / 10,
                      unit.name);
        return text;
    }
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::string spaceShortfall(const std::vector<SpaceNeed>& needs, const FreeSpaceQuery& query) {
    struct Group {
        FolderSpace space;
        std::string folder;
        std::vector<const SpaceNeed*> needs;
        int64_t total = 0;
    };
    std::vector<Group> groups;
    for (const SpaceNeed& need : needs) {
        const std::optional<FolderSpace> space = query(need.folder);
        if (!space) continue;  // making the file reports what is wrong with the folder
        Group* group = nullptr;
        for (Group& g : groups)
            if (g.space.device == space->device) group = &g;
        // The first need on a device gives the group its folder name and free bytes. The pointer
        // holds only until the next emplace_back, so it is looked up afresh for each need.
        if (!group) group = &groups.emplace_back(Group{*space, need.folder, {}, 0});
        group->needs.push_back(&need);
        group->total += need.bytes;
    }
    std::string why;
    for (const Group& g : groups) {
        // The sum decides: with 4 GB free, needs of 3 GB and 2 GB on one device are reported
        // though each would fit alone. An exact fit passes.
        if (g.total <= g.space.freeBytes) continue;
        if (!why.empty()) why += "; ";
        if (g.needs.size() == 1) {
            why += g.needs[0]->what + " may take up to " + byteSize(g.total);
        } else {
            for (std::size_t k = 0; k < g.needs.size(); ++k)
                why += (k == 0 ? "" : k + 1 == g.needs.size() ? " and " : ", ") + g.needs[k]->what + " (" +
                       byteSize(g.needs[k]->bytes) + ")";
            why += " may take up to " + byteSize(g.total) + " together";
        }
        why += ", but only " + byteSize(g.space.freeBytes, Rounding::Down) + " " + (g.space.freeBytes == 1 ? "is" : "are") +
               " free in " + g.folder;
    }
    return why;
}

}  // namespace velmora::render
