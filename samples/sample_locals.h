// The signal module's values (locals) that concern its sample.
#pragma once

namespace velmora::samplelocal {

constexpr int kLoad = 3;         // the load button
constexpr int kSigWin = 12;      // pointer x in the signal view
constexpr int kChannel = 20;     // -1 one-channel file, 0 left, 1 right
constexpr int kLoopStart = 21;   // loop start marker (x in the editor)
constexpr int kLoopEnd = 22;     // loop end marker
constexpr int kPathFirst = 23;   // the path, one character per value...
constexpr int kPathLast = 534;   // ...value 534 always ends it
constexpr int kLoadPoint = 535;  // setting it (re)loads the stored path
constexpr int kSignalTypeSample = 4;

}  // namespace velmora::samplelocal
