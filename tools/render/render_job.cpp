/*
 * Runs one render from the parsed options to the finished output file. The song becomes a
 * Schedule, the plug-in is loaded, started and given its programs and settings, and renderSong()
 * then pushes audio through a MeteredSink into the SoundFileWriter, by way of a scratch file when
 * normalising. Formats, settings, preset files and disk space are checked before the pending
 * output is set up. The writer is closed before the pending file is committed, so an exception on
 * the way leaves the commit undone.
 */
#include "tools/render/render_job.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/plugin.h"
#include "tools/midi/smf_reader.h"
#include "tools/midi/song.h"
#include "tools/render/audio_format.h"
#include "tools/render/closing_line.h"
#include "tools/render/metered_sink.h"
#include "tools/render/output_guard.h"
#include "tools/render/param_table.h"
#include "tools/render/pending_file.h"
#include "tools/render/playing_files.h"
#include "tools/render/plugin_listing.h"
#include "tools/render/plugin_setup.h"
#include "tools/render/preset_loading.h"
#include "tools/render/progress.h"
#include "tools/render/render_loop.h"
#include "tools/render/scratch_audio.h"
#include "tools/render/schedule.h"
#include "tools/render/sound_file_writer.h"
#include "tools/render/space_check.h"

namespace velmora::render {

namespace {

constexpr double kLongestSongHours = 24.0;

midi::File readMidi(const std::string& path) {
    try {
        return midi::loadSmf(path);
    } catch (const std::exception& error) {
        throw std::runtime_error(path + ": " + error.what());
    }
}

// Program changes that the song asks for, carried out between blocks.
class ProgramChanger {
public:
    // Holds references to the plug-in and the settings, so both must outlive the render hooks it
    // is stored in.
    ProgramChanger(vsthost::Plugin& plugin, const std::vector<ParamSetting>& settings, std::FILE* err)
        : plugin_(plugin), settings_(settings), err_(err) {}

    // `program` counts from 0: with 16 programs, 15 is the last one played, while 16 is reported
    // as program 17 and skipped, leaving the current program playing. The note is printed once,
    // however many such changes follow.
    void operator()(int program) {
        if (program >= plugin_.numPrograms()) {
            if (!warned_)
                std::fprintf(err_, "velmora-render: note: the song asks for program %d, but the plug-in has %d; "
                                   "such program changes are ignored\n",
                             program + 1, plugin_.numPrograms());
            warned_ = true;
            return;
        }
        plugin_.setProgram(program);
        applySettings(plugin_, settings_);  // --set values outlast program changes
    }

private:
    vsthost::Plugin& plugin_;
    const std::vector<ParamSetting>& settings_;
    std::FILE* err_;
    bool warned_ = false;
};

// True when `path` is the file or pipe behind `stream` (-o /dev/stdout into a pipe).
bool isStreamOf(const std::string& path, std::FILE* stream) {
    struct stat file {}, behind {};
    // Device and inode together identify a file whatever path leads to it. A failed stat or fstat
    // counts as a different file.
    return stat(path.c_str(), &file) == 0 && fstat(fileno(stream), &behind) == 0 && file.st_dev == behind.st_dev &&
           file.st_ino == behind.st_ino;
}

// H:MM:SS, the seconds rounded up.
std::string duration(int64_t frames, int sampleRate) {
    // 44101 frames at 44100 Hz give 88200 / 44100 = 2 seconds, shown as 0:00:02.
    const int64_t seconds = (frames + sampleRate - 1) / sampleRate;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

// Refuses a render whose files may not fit in their folders, before any is made; with --force
// it says so and goes on.
void checkRoom(const Options& options, const std::string& outputPath, OutputKind outputKind, const AudioFormat& format,
               int channels, int64_t mostFrames, const FreeSpaceQuery& freeSpace, std::FILE* err) {
    // Collects the needs of the output, when it is a new file, and of the scratch file, when
    // normalising. The scratch file holds floats whatever the output format, so 48000 stereo
    // frames take 48000 * 2 * 4 = 384000 bytes there. Both needs name the same work folder.
    std::vector<SpaceNeed> needs;
    if (outputKind == OutputKind::NewFile)
        needs.push_back({"the output " + outputPath, PendingFile::workFolderFor(outputPath, outputKind),
                         SoundFileWriter::mostBytes(format, channels, mostFrames)});
    if (options.normaliseDbfs)
        needs.push_back({"the scratch file of --normalise", PendingFile::workFolderFor(outputPath, outputKind),
                         ScratchAudio::bytesFor(channels, mostFrames)});
    const std::string shortfall = spaceShortfall(needs, freeSpace);
    if (shortfall.empty()) return;
    const std::string what = "a render of up to " + duration(mostFrames, options.sampleRate) + " (with the " +
                             "longest tail) at " + std::to_string(options.sampleRate) + " Hz, " +
                             std::to_string(channels) + " channels, " + format.description() + ": " + shortfall;
    if (!options.force)
        throw UsageError(what + "; make room, shorten the render (--tail) or choose a smaller format, or give "
                                "--force to try anyway");
    std::fprintf(err, "velmora-render: warning: %s; rendering anyway (--force)\n", what.c_str());
}

}  // namespace

void runRender(const Options& options, const std::atomic<bool>& interrupted, const JobStreams& streams,
               const FreeSpaceQuery& freeSpace) {
    const std::string outputPath = options.outputPath.empty() ? defaultOutputPath(options.midiPath) : options.outputPath;
    const AudioFormat format = chooseFormat(options.format, outputPath);
    const std::string pluginPath = pluginPathOf(options);
    const OutputKind outputKind = checkOutput(outputPath, {{"the song", options.midiPath}, {"the plug-in", pluginPath}});

    const PlayingFiles playing = readPlayingFiles(options);
    const midi::Song song(readMidi(options.midiPath));
    // With --program the song's own Program Changes are left out of the schedule, so the chosen
    // program holds to the end.
    const bool followProgramChanges = !options.program.has_value();
    const Schedule schedule = buildSchedule(song, options.sampleRate, followProgramChanges);
    // At 44100 Hz the limit is 3,810,240,000 frames; a song of exactly 24 hours passes, and the
    // tail is not counted.
    if (double(schedule.endFrame) / options.sampleRate > kLongestSongHours * 3600)
        throw std::runtime_error(options.midiPath + ": the song lasts " +
                                 std::to_string(int64_t(double(schedule.endFrame) / options.sampleRate / 3600)) +
                                 " hours; velmora-render renders at most 24");

    vsthost::Plugin plugin;
    loadPlugin(plugin, pluginPath);
    const ParamTable params(plugin);
    // Resolved before start(), so an unknown parameter or a value out of range ends the run early.
    const std::vector<ParamSetting> paramSettings = resolveSettings(params, options.settings);
    plugin.host().setOfflineRendering(true);
    plugin.start(options.sampleRate, options.blockSize);
    checkPresetFiles(plugin, options);
    applyPlayingFiles(plugin, playing);
    // The order decides which value wins. The bank fills the programs first, so --program can pick
    // by the names it brought; the preset then overwrites the chosen program, and the --set values
    // go last, over both.
    applyBankFile(plugin, options);
    if (options.program) {
        const int program = findProgram(plugin, *options.program);
        plugin.setProgram(program);
        applyPresetFile(plugin, options);
        applySettings(plugin, paramSettings);
        if (const std::string why = silenceReason(plugin, params); !why.empty())
            std::fprintf(streams.err, "velmora-render: note: program %d \"%s\" is silent: %s; rendering it anyway\n",
                         program + 1, plugin.programName().c_str(), why.c_str());
    } else {
        // Without --program the preset goes into the program current at this point, which is
        // program 1 after a bank. The silence test is left out, as the song may still switch to a
        // program that sounds.
        applyPresetFile(plugin, options);
        applySettings(plugin, paramSettings);
    }

    const int channels = plugin.numOutputs();
    // Upper bound on the frames written: a song ending at frame 441000 with a 10 s tail at 44100
    // Hz gives 882000. The room check and the choice between WAV and RF64 both rest on it.
    const int64_t mostFrames = schedule.endFrame + std::llround(options.maxTailSeconds * options.sampleRate);
    checkRoom(options, outputPath, outputKind, format, channels, mostFrames, freeSpace, streams.err);
    PendingFile pending(outputPath, outputKind);
    const bool outputIsOut = pending.inPlace() && isStreamOf(outputPath, streams.out);
    // An in-place output may be a pipe, where a header cannot be patched afterwards, so it is
    // written as a stream.
    SoundFileWriter writer(pending.descriptorForWriter(), outputPath, format, channels, options.sampleRate, mostFrames,
                           pending.inPlace() ? SoundFileWriter::Target::Stream : SoundFileWriter::Target::File);
    MeteredSink metered(writer);

    RenderSettings settings;
    settings.sampleRate = options.sampleRate;
    settings.blockSize = options.blockSize;
    settings.maxTailSeconds = options.maxTailSeconds;
    ProgressBar progress(streams.err, options.sampleRate);
    RenderHooks hooks;
    hooks.changeProgram = ProgramChanger(plugin, paramSettings, streams.err);
    hooks.progress = [&progress](int64_t frame, int64_t end) { progress.update(frame, end); };
    hooks.interrupted = [&interrupted] { return interrupted.load(); };

    RenderOutcome outcome;
    std::optional<double> gainDb;
    if (options.normaliseDbfs) {
        ScratchAudio scratch(pending.workFolder(), channels);
        MeteredSink raw(scratch);
        outcome = renderSong(plugin, song, schedule, settings, raw, hooks);
        const double peak = raw.meter().peak();
        // For -6 dBFS and a peak of 0.25, the gain is 0.501 / 0.25 = 2.005, reported as about 6.04
        // dB. A silent render has peak 0 and keeps a gain of 1, which avoids dividing by zero.
        const double gain = peak > 0 ? std::pow(10.0, *options.normaliseDbfs / 20.0) / peak : 1.0;
        gainDb = 20.0 * std::log10(gain);
        // Replaying through `metered` makes its levels those of the scaled samples, which the
        // clipping warning and the closing line report.
        scratch.replay(metered, float(gain));
    } else {
        outcome = renderSong(plugin, song, schedule, settings, metered, hooks);
    }
    progress.finish();
    // Closing can still uncover a failed write, so it comes before commit() gives the file its
    // name.
    writer.close();
    pending.commit();

    if (schedule.releasedAtEnd > 0)
        std::fprintf(streams.err, "velmora-render: note: the song leaves %d note%s held at its end; released there\n",
                     schedule.releasedAtEnd, schedule.releasedAtEnd == 1 ? "" : "s");
    if (outcome.tailCut)
        std::fprintf(streams.err, "velmora-render: note: the sound had not died away when the tail reached its "
                                  "longest (%g s, --tail sets it)\n", options.maxTailSeconds);
    const LevelMeter& meter = metered.meter();
    // Float formats hold samples beyond full scale, so only the integer ones lose anything here.
    if (!format.isFloat() && meter.overs() > 0)
        std::fprintf(streams.err, "velmora-render: warning: %llu samples beyond full scale were clipped "
                                  "(--normalise or --format wav32f keep them)\n",
                     static_cast<unsigned long long>(meter.overs()));

    // Not into the audio, where the output is standard output itself.
    const std::string line = closingLine(outputPath, outcome.frames, options.sampleRate, channels, format, meter, gainDb);
    std::fprintf(outputIsOut ? streams.err : streams.out, "%s\n", line.c_str());
}

}  // namespace velmora::render
