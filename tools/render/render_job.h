// One render: reads the song, loads and sets up the plug-in, renders into a pending file and
// gives it its name when everything has worked. Messages for the user go to the two streams;
// failures are thrown as std::runtime_error (UsageError for a command line that cannot be
// followed: a format, an output, one that may not fit, a program or a parameter; Interrupted
// when the interruption flag comes up).
#pragma once

#include <atomic>
#include <cstdio>

#include "tools/render/options.h"
#include "tools/render/space_check.h"

namespace velmora::render {

struct JobStreams {
    std::FILE* out = stdout;  // the closing line and listings
    std::FILE* err = stderr;  // notes, warnings and the progress bar
};

// Renders the MIDI file of `options`; returns once the output file is in place. `freeSpace`
// tells the room in the output's folder (and the scratch folder's) before anything is made.
void runRender(const Options& options, const std::atomic<bool>& interrupted, const JobStreams& streams,
               const FreeSpaceQuery& freeSpace = freeSpaceOf);

}  // namespace velmora::render
