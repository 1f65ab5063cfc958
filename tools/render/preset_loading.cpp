/*
 * Reads the preset files named by the options and copies their values and names into the plug-in's
 * programs. open() is the shared gate: it checks the plug-in, reads the file and lets the
 * PresetReader validate it. checkPresetFiles() runs it only for its exceptions; the two apply
 * functions open their file again and use the result. Both write to whichever program is current,
 * so a program change must come before the values.
 */
#include "tools/render/preset_loading.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "core/params/programs/preset_file.h"

namespace velmora::render {

namespace {

using Bytes = std::vector<unsigned char>;

// The whole file, at most one byte more than the largest preset file.
Bytes readPresetFile(const std::string& option, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw UsageError(option + " " + path + ": the file cannot be read");
    // The extra byte lets a file over the limit still show as too large without being read whole.
    Bytes bytes(kMaxPresetFileSize + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    // Reaching the end of a short file sets failbit and eofbit but not badbit, so only a real read
    // error stops here.
    if (in.bad()) throw UsageError(option + " " + path + ": the file cannot be read");
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

// Keeps the bytes alive as long as the reader, which open() points at them.
struct CheckedFile {
    Bytes bytes;
    PresetReader reader;
};

std::unique_ptr<CheckedFile> open(vsthost::Plugin& plugin, const std::string& option, const std::string& path,
                                  PresetKind kind) {
    if (plugin.uniqueId() != kPluginUniqueId)
        throw UsageError(option + " " + path + ": only Velmora reads its preset files, not " + plugin.path());
    auto file = std::make_unique<CheckedFile>();
    file->bytes = readPresetFile(option, path);
    if (file->reader.open(file->bytes.data(), file->bytes.size(), kind) != PresetFault::None) {
        char why[160];
        file->reader.describe(why, sizeof why);
        throw UsageError(option + " " + path + ": " + why);
    }
    return file;
}

void setProgramValues(vsthost::Plugin& plugin, const ProgramRecord& record) {
    for (int i = kGlobalFirst; i < kNumParams; ++i) plugin.setParameter(i, record.valueOf(i));
    plugin.setProgramName(record.name);
}

}  // namespace

void checkPresetFiles(vsthost::Plugin& plugin, const Options& options) {
    if (options.bankPath) open(plugin, "--bank", *options.bankPath, PresetKind::Bank);
    if (options.presetPath) open(plugin, "--preset", *options.presetPath, PresetKind::Program);
}

void applyBankFile(vsthost::Plugin& plugin, const Options& options) {
    if (!options.bankPath) return;
    const auto file = open(plugin, "--bank", *options.bankPath, PresetKind::Bank);
    auto record = std::make_unique<ProgramRecord>();
    // Each program is filled while it is current; the next program change stores it.
    for (int p = 0; p < file->reader.programCount(); ++p) {
        plugin.setProgram(p);
        file->reader.read(p, *record);
        setProgramValues(plugin, *record);
    }
    // This change also stores the last program filled, which no further step of the loop does.
    plugin.setProgram(0);
}

void applyPresetFile(vsthost::Plugin& plugin, const Options& options) {
    if (!options.presetPath) return;
    const auto file = open(plugin, "--preset", *options.presetPath, PresetKind::Program);
    auto record = std::make_unique<ProgramRecord>();
    file->reader.read(0, *record);
    setProgramValues(plugin, *record);
}

}  // namespace velmora::render
