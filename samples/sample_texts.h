// The texts of refusals that the readers and the loader name in their own words (the
// others are written where they are used).
#pragma once

namespace velmora {

// A file sent to the AIFF reader (any name not ending in ".wav") that is not an IFF file.
inline constexpr char kTextNotSampleFile[] = "The file is neither an AIFF nor a WAVE file";
// ...that is a RIFF file: WAVE files are read only from names ending in ".wav".
inline constexpr char kTextRiffNotNamedWav[] = "The file is a RIFF file, but only names ending in .wav are read as WAVE";
// ...that is an IFF file of another kind.
inline constexpr char kTextNotAiffForm[] = "The file is an IFF file, but not AIFF or AIFF-C";
inline constexpr char kTextAiffDataTooLarge[] = "The sound data of the AIFF file is larger than 4294967295 bytes";
inline constexpr char kTextAiffReadError[] = "Read error in the sound data of the AIFF file";

// Refusals of the loader.
inline constexpr char kTextNoChannels[] = "The file has no audio channels";
inline constexpr char kTextNoWholeFrame[] = "The file holds no complete sample frame";
inline constexpr char kTextBadSampleRate[] = "The sample rate of the file is not between 1 and 4294967295 Hz";

}  // namespace velmora
