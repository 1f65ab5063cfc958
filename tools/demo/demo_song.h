// The demo song: about 40 seconds in A minor, one section for each of Velmora's four factory
// programs, chosen by a Program Change at the start of each section. Each section ends with
// more than a second of rest so that the last notes have died away before the next program
// sounds, and the song closes with a slowing final chord.
#pragma once

#include "tools/midi/smf.h"

namespace velmora::demo {

// Programs in the order they play, counted from 0 as Program Change messages count.
constexpr int kSectionPrograms[] = {0, 1, 2, 3};  // Velmo, Simple FM, Simple RM, LP Filter

midi::File demoSong();

}  // namespace velmora::demo
