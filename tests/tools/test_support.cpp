/*
 * Runs programs with their output captured, reads audio into memory and builds two-track songs. A
 * program's stdout and stderr go to files in a scratch folder, which are read back once the
 * program has ended. Audio is decoded to interleaved floats whatever its format, so the searches
 * in SoundFile work on frames and channels alone. A song is put together from event lists that
 * noteOn and noteOff help to fill.
 */
#include "tests/tools/test_support.h"

#include <fcntl.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

extern char** environ;

namespace toolstest {


namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

RunResult run(const std::string& program, const std::vector<std::string>& args, const std::function<void(pid_t)>& whileRunning) {
    TempFolder scratch;
    const std::string outPath = scratch.file("stdout"), errPath = scratch.file("stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // argv[0] is the program itself and a null must end the list. The pointers borrow from
    // `program` and `args`, which outlive the spawn.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    RunResult result;
    pid_t pid = 0;
    // posix_spawn returns its error number instead of setting errno, and does not search PATH. On
    // failure exitCode keeps its -1.
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        result.err = "cannot start " + program;
        return result;
    }
    if (whileRunning) whileRunning(pid);
    int status = 0;
    // A signal caught by the test process can interrupt the wait, which is then taken up again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = slurp(outPath);
    result.err = slurp(errPath);
    return result;
}

// The comparison is strict, so level 0 finds the first sample that is not exactly zero.
int64_t SoundFile::firstAbove(float level, int64_t from) const {
    for (int64_t f = from; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            if (std::fabs(at(f, c)) > level) return f;
    return -1;
}

float SoundFile::peak() const {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

SoundFile readSound(const std::string& path) {
    SoundFile sound;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        // This fails the test without ending it; the caller goes on with an empty sound of 0
        // frames.
        ADD_FAILURE() << "cannot read " << path << ": " << sf_strerror(nullptr);
        return sound;
    }
    sound.format = info.format;
    sound.channels = info.channels;
    sound.sampleRate = info.samplerate;
    // Read to the end: a file written into a stream may not tell its length (a FLAC's is then
    // the largest count).
    std::vector<float> chunk(std::size_t(info.channels) * 4096);
    for (sf_count_t n; (n = sf_readf_float(file, chunk.data(), 4096)) > 0;) {
        // `n` counts frames, not floats: 10000 stereo frames arrive as 4096, 4096 and 1808, the
        // last adding 3616 floats.
        sound.samples.insert(sound.samples.end(), chunk.begin(), chunk.begin() + n * info.channels);
        sound.frames += n;
    }
    sf_close(file);
    return sound;
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// `endTick` is a minimum: with a last event at 720, 960 stays 960 but 0 becomes 720. Both tracks
// end at the same tick.
velmora::midi::File songWith(std::vector<velmora::midi::Event> notes, std::vector<velmora::midi::Event> timing,
                             uint64_t endTick) {
    velmora::midi::File file;
    file.division.ticksPerQuarter = 480;
    file.tracks.resize(2);
    file.tracks[0].events = std::move(timing);
    file.tracks[1].events = std::move(notes);
    for (velmora::midi::Track& track : file.tracks) {
        for (const velmora::midi::Event& e : track.events) endTick = std::max(endTick, e.tick);
    }
    for (velmora::midi::Track& track : file.tracks) track.endTick = endTick;
    return file;
}

// The channel fills the low four bits of the status byte, so it must be 0 to 15.
velmora::midi::Event noteOn(uint64_t tick, int key, int velocity, int channel) {
    return velmora::midi::Event::channel(tick, uint8_t(0x90 | channel), uint8_t(key), uint8_t(velocity));
}

velmora::midi::Event noteOff(uint64_t tick, int key, int channel) {
    return velmora::midi::Event::channel(tick, uint8_t(0x80 | channel), uint8_t(key), 0);
}

}  // namespace toolstest
