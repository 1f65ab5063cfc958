// Runs this program again as a child process with extra arguments and one environment
// variable set or removed, and collects what the child writes to a pipe it is handed.
// The kernel path of a loaded Velmora is chosen when the binary loads, so each path is
// measured in a process of its own; a child also keeps one plug-in's threads and globals away
// from the next.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora::bench {

struct ChildResult {
    bool ran = false;      // the child exited normally with status 0
    std::string status;    // how it ended, when it did not
    std::string output;    // everything it wrote to the result pipe
};

// The child gets `arguments` after its program path and "--result-fd N" appended, the
// parent's environment with `variable` set to `value` (removed when there is no value), and
// its standard output and error sent to /dev/null unless `quiet` is false (peers chatter).
ChildResult runSelf(const std::vector<std::string>& arguments, const std::string& variable,
                    const std::optional<std::string>& value, bool quiet);

}  // namespace velmora::bench
