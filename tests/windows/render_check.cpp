// Renders a fixed set of cases through a plug-in binary loaded as a host loads it, and writes
// every output sample, so that two builds of the plug-in (Velmora.so natively, Velmora.dll
// under Wine) can be compared sample for sample.
//
//   velmora-render-check PLUGIN OUTPUT      writes the samples of every case to OUTPUT
//   velmora-render-check --compare A B      reports the first difference of each case
//   velmora-render-check --editor PLUGIN    (Windows) opens the editor in a window of its own
//   velmora-render-check --embeddable PLUGIN SECONDS
//                                           (Windows) opens the editor in a bare window, writes
//                                           that window's X11 id and keeps it open for a while,
//                                           for an XEmbed embedder to take it
//   velmora-render-check --files DIR        (Windows) reads and replaces whole files in DIR as
//                                           the editor's preset menu does
//   velmora-render-check --keep PLUGIN     (Windows) learns controller 90 for a knob in the editor
//                                           and zooms it to 200 %, both kept for the user
//   velmora-render-check --kept PLUGIN     (Windows) checks that a new instance has both
//   velmora-render-check --dialogs DIR      (Windows) drives the preset menu's file dialogs
//                                           over files in DIR
//   velmora-render-check --chunk PLUGIN IN OUT
//                                           restores the bank chunk IN (or, for "-", makes a
//                                           fixed song) and writes the plug-in's bank chunk to OUT
//
// Each case is a program, optionally with parameters changed, playing the same notes,
// controllers and pitch bends; the variants over the first program switch every row between
// the generators, filters and row interactions, so every per-sample loop the engine has runs.
// The sample cases play two WAV files (16-bit at 22050 Hz, 24-bit at 48000 Hz) that the check
// writes beside OUTPUT, the same bytes on every platform.
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/plugin/editor_frame_request.h"
#include "host/plugin.h"

#if defined(_WIN32)
#include <windows.h>

#include "platform/windows/preset_dialog.h"
#include "tests/windows/learn_points.h"
#include "tests/windows/dialog_check.h"
#endif

namespace {

constexpr double kSampleRate = 44100.0;
constexpr int32_t kBlock = 300;  // not a power of two, so events and ticks land everywhere
constexpr int32_t kFrames = 26000;
constexpr int kFactoryPrograms = 4;
constexpr int kRowFirst = 139, kRowSize = 577;
constexpr int kSignalType = 0, kSigMix = 9, kRingMod = 10, kFreqMod = 11, kFilterType = 540, kResonance = 542;
constexpr int kChain = 544;
constexpr int kPathFirst = 23, kLoadPoint = 535;
constexpr float kPulse = 0.25f, kSaw = 0.5f, kSample = 1.0f, kLowPass = 0.34f;

struct TimedMidi {
    int32_t frame;
    vsthost::MidiMessage message;
};

// A few overlapping notes, the modulation wheel, a pitch bend, and the notes let go.
std::vector<TimedMidi> sequence() {
    using vsthost::MidiMessage;
    return {
        {0, MidiMessage::noteOn(0, 48, 100)},         {1700, MidiMessage::noteOn(0, 60, 90)},
        {4100, MidiMessage::noteOn(0, 64, 70)},       {6500, MidiMessage::controlChange(0, 1, 80)},
        {7000, MidiMessage::noteOn(0, 67, 127)},      {9000, MidiMessage::pitchBend(0, 12000)},
        {11000, MidiMessage::noteOff(0, 48)},         {12500, MidiMessage::noteOn(0, 84, 60)},
        {14000, MidiMessage::pitchBend(0, 8192)},     {15000, MidiMessage::noteOff(0, 60)},
        {16000, MidiMessage::noteOff(0, 64)},         {17500, MidiMessage::controlChange(0, 1, 0)},
        {18000, MidiMessage::noteOff(0, 67)},         {19000, MidiMessage::noteOff(0, 84)},
    };
}

struct Setting {
    int index;
    float value;
};

struct Case {
    std::string name;
    int program;
    std::vector<Setting> settings;
    bool cornerJumps = false;  // row 0's frequency controller (51) jumps 0 <-> 38 every 300 frames
};

// A row's stored sample path, one character per value, and its load point.
void loadSample(Case& c, int row, const std::string& path) {
    const int base = kRowFirst + kRowSize * row;
    for (size_t i = 0; i <= path.size(); ++i)
        c.settings.push_back({base + kPathFirst + int(i), i < path.size() ? float(int(static_cast<signed char>(path[i]))) : 0.0f});
    c.settings.push_back({base + kLoadPoint, 1.0f});
}

// Rows 1 and 2 off, row 0 playing the sample, and variants with a filter and a row under it.
void addSampleCases(std::vector<Case>& all, const std::string& path) {
    for (int variant = 0; variant < 3; ++variant) {
        Case c{"sample " + path.substr(path.size() - 6) + " variant " + std::to_string(variant), 0, {}};
        for (int row = 0; row < 3; ++row) {
            const int base = kRowFirst + kRowSize * row;
            c.settings.push_back({base + kSignalType, row == 0 ? kSample : (variant == 2 && row == 1 ? kSaw : 0.0f)});
            c.settings.push_back({base + kFilterType, variant >= 1 && row == 0 ? kLowPass : 0.0f});
            c.settings.push_back({base + kChain, 0.0f});
            for (int button : {kSigMix, kRingMod, kFreqMod})
                c.settings.push_back({base + button, (variant == 2 && row == 1 && button == kRingMod) ? 1.0f : 0.0f});
        }
        loadSample(c, 0, path);
        all.push_back(std::move(c));
    }
}

void put(std::vector<unsigned char>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// A mono WAV file of a few thousand frames: a falling saw with a square wave added, in whole
// numbers, so every platform writes the same bytes.
bool writeWave(const std::string& path, int bits, uint32_t rate) {
    constexpr uint32_t kWaveFrames = 6000;
    const uint32_t bytesPerSample = uint32_t(bits) / 8;
    const uint32_t dataSize = kWaveFrames * bytesPerSample;
    std::vector<unsigned char> file;
    file.insert(file.end(), {'R', 'I', 'F', 'F'});
    put(file, 36 + dataSize, 4);
    file.insert(file.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(file, 16, 4);
    put(file, 1, 2);  // PCM
    put(file, 1, 2);  // one channel
    put(file, rate, 4);
    put(file, rate * bytesPerSample, 4);
    put(file, bytesPerSample, 2);
    put(file, uint32_t(bits), 2);
    file.insert(file.end(), {'d', 'a', 't', 'a'});
    put(file, dataSize, 4);
    const int32_t full = (1 << (bits - 1)) - 1;
    for (uint32_t i = 0; i < kWaveFrames; ++i) {
        const int32_t saw = full / 2 - int32_t(int64_t(full) * (i % 97) / 97);
        const int32_t square = ((i / 41) % 2 ? 1 : -1) * (full / 3);
        put(file, uint32_t(saw + square), int(bytesPerSample));
    }
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && written;
}

// The sample files' paths, beside the output; both are written there.
std::vector<std::string> samplePaths(const std::string& output) {
    return {output + ".16.wav", output + ".24.wav"};
}

std::vector<Case> cases(const std::vector<std::string>& samples) {
    std::vector<Case> all;
    for (int p = 0; p < kFactoryPrograms; ++p) all.push_back({"program " + std::to_string(p + 1), p, {}});
    // Program 1 with every row set alike: generator x filter x interaction of rows 1 and 2 into
    // the row above (row 0 has none), the filters chained on the odd interactions.
    const float generators[] = {kPulse, kSaw, 0.75f};   // pulse, saw, noise
    const float filters[] = {0.0f, 0.34f, 0.67f, 1.0f};  // off, low, high, band pass
    const int mixes[] = {-1, kSigMix, kRingMod, kFreqMod};
    for (float g : generators)
        for (float f : filters)
            for (int m = 0; m < 4; ++m) {
                Case c{"generator " + std::to_string(g) + " filter " + std::to_string(f) + " mix " + std::to_string(m), 0, {}};
                for (int row = 0; row < 3; ++row) {
                    const int base = kRowFirst + kRowSize * row;
                    c.settings.push_back({base + kSignalType, g});
                    c.settings.push_back({base + kFilterType, f});
                    c.settings.push_back({base + kChain, (m & 1) && row < 2 ? 1.0f : 0.0f});
                    for (int button : {kSigMix, kRingMod, kFreqMod})
                        c.settings.push_back({base + button, (row > 0 && mixes[m] == button) ? 1.0f : 0.0f});
                }
                all.push_back(std::move(c));
            }
    // A resonant corner jumped to and fro so that the recursion grows without end: the filter
    // guard resets its state, over and over.
    Case jumps{"program 1 resonant corner jumps", 0, {}, true};
    jumps.settings.push_back({kRowFirst + kFilterType, kLowPass});
    jumps.settings.push_back({kRowFirst + kResonance, 1.0f});
    all.push_back(std::move(jumps));
    for (const std::string& path : samples) addSampleCases(all, path);
    return all;
}

// Both outputs, interleaved, of one case.
bool render(vsthost::Plugin& plugin, const Case& c, std::vector<float>& out) {
    plugin.setProgram(c.program);
    for (const Setting& s : c.settings) plugin.setParameter(s.index, s.value);
    plugin.start(kSampleRate, kBlock);
    vsthost::AudioBlock block(plugin.numInputs(), plugin.numOutputs(), kBlock);
    std::vector<TimedMidi> midi = sequence();
    if (c.cornerJumps) {
        for (int32_t at = 150, k = 1; at < kFrames; at += 300, ++k)
            midi.push_back({at, vsthost::MidiMessage::controlChange(0, 51, k % 2 ? 38 : 0)});
        std::stable_sort(midi.begin(), midi.end(), [](const TimedMidi& a, const TimedMidi& b) { return a.frame < b.frame; });
    }
    size_t next = 0;
    for (int32_t at = 0; at < kFrames; at += kBlock) {
        const int32_t frames = std::min(kBlock, kFrames - at);
        std::vector<vsthost::MidiMessage> events;
        for (; next < midi.size() && midi[next].frame < at + frames; ++next) {
            vsthost::MidiMessage m = midi[next].message;
            m.deltaFrames = midi[next].frame - at;
            events.push_back(m);
        }
        plugin.sendMidi(events);
        if (!plugin.processReplacing(block, frames)) return false;
        plugin.host().advanceTime(frames);
        for (int32_t i = 0; i < frames; ++i) {
            out.push_back(block.output(0)[size_t(i)]);
            out.push_back(block.output(1)[size_t(i)]);
        }
    }
    // Every voice let go and silent again before the next case.
    plugin.sendMidi({vsthost::MidiMessage::controlChange(0, 123, 0)});
    plugin.processReplacing(block, kBlock);
    plugin.stop();
    return true;
}

uint64_t fnv1a(const std::vector<float>& samples, size_t from, size_t count) {
    uint64_t hash = 1469598103934665603ull;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(samples.data() + from);
    for (size_t i = 0; i < count * sizeof(float); ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

int renderAll(const char* pluginPath, const char* outputPath) {
    vsthost::Plugin plugin;
    if (!plugin.load(pluginPath)) {
        std::fprintf(stderr, "cannot load %s: %s\n", pluginPath, plugin.error().c_str());
        return 1;
    }
    const std::vector<std::string> files = samplePaths(outputPath);
    if (!writeWave(files[0], 16, 22050) || !writeWave(files[1], 24, 48000)) {
        std::fprintf(stderr, "cannot write the sample files beside %s\n", outputPath);
        return 1;
    }
    std::vector<float> samples;
    const size_t perCase = size_t(kFrames) * 2;
    const std::vector<Case> all = cases(files);
    for (const Case& c : all) {
        const size_t from = samples.size();
        if (!render(plugin, c, samples)) {
            std::fprintf(stderr, "%s: processReplacing failed\n", c.name.c_str());
            return 1;
        }
        float peak = 0.0f;
        for (size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::fabs(samples[i]));
        std::printf("%-48s peak %.6f hash %016" PRIx64 "\n", c.name.c_str(), double(peak), fnv1a(samples, from, perCase));
    }
    FILE* file = std::fopen(outputPath, "wb");
    if (file == nullptr || std::fwrite(samples.data(), sizeof(float), samples.size(), file) != samples.size() ||
        std::fclose(file) != 0) {
        std::fprintf(stderr, "cannot write %s\n", outputPath);
        return 1;
    }
    return 0;
}

bool readAll(const char* path, std::vector<float>& samples) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    float buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, sizeof(float), 4096, file)) > 0) samples.insert(samples.end(), buffer, buffer + got);
    std::fclose(file);
    return true;
}

int compare(const char* first, const char* second) {
    std::vector<float> a, b;
    if (!readAll(first, a) || !readAll(second, b)) {
        std::fprintf(stderr, "cannot read %s or %s\n", first, second);
        return 1;
    }
    const std::vector<Case> all = cases(samplePaths(first));
    const size_t perCase = size_t(kFrames) * 2;
    if (a.size() != all.size() * perCase || b.size() != a.size()) {
        std::fprintf(stderr, "sizes differ: %zu and %zu samples, %zu expected\n", a.size(), b.size(), all.size() * perCase);
        return 1;
    }
    int differing = 0;
    for (size_t k = 0; k < all.size(); ++k) {
        const size_t from = k * perCase;
        for (size_t i = from; i < from + perCase; ++i) {
            if (std::memcmp(&a[i], &b[i], sizeof(float)) == 0) continue;
            const size_t at = i - from;
            std::printf("%s: first difference at frame %zu, %s channel: %.9g and %.9g\n", all[k].name.c_str(), at / 2,
                        at % 2 ? "right" : "left", double(a[i]), double(b[i]));
            ++differing;
            break;
        }
    }
    std::printf("%zu cases of %d frames: %d differ\n", all.size(), kFrames, differing);
    return differing == 0 ? 0 : 1;
}

// A song no host parameter range holds: menu entries above 1, key ranges, a transposition,
// loop markers, a channel and a sample path (of a file that is not there, so the values stay
// as given on every platform), in a renamed program that is current.
void makeChunkSong(vsthost::Plugin& plugin) {
    plugin.setProgram(7);
    plugin.setProgramName("Exchange");
    const std::string path = "missing/none.wav";
    for (int row = 0; row < 3; ++row) {
        const int base = kRowFirst + kRowSize * row;
        const Setting settings[] = {{base + 568 + row, 15.00001f}, {base + 572, 7.00001f}, {base + 536, 36.0f + row},
                                    {base + 537, 96.0f - row},     {base + 539, 67.0f},    {base + 20, 1.0f},
                                    {base + 21, 100.0f},           {base + 22, 150.0f}};
        for (const Setting& s : settings) plugin.setParameter(s.index, s.value);
        for (size_t i = 0; i <= path.size(); ++i)
            plugin.setParameter(base + kPathFirst + int(i), i < path.size() ? float(int(path[i])) : 0.0f);
        plugin.setParameter(base + kLoadPoint, 1.0f);
    }
    plugin.setProgram(3);
    plugin.setProgramName("Renamed");
    plugin.setProgram(7);
}

int exchangeChunk(const char* pluginPath, const char* inPath, const char* outPath) {
    vsthost::Plugin plugin;
    if (!plugin.load(pluginPath)) {
        std::fprintf(stderr, "cannot load %s: %s\n", pluginPath, plugin.error().c_str());
        return 1;
    }
    plugin.start(kSampleRate, kBlock);
    if (std::strcmp(inPath, "-") == 0) {
        makeChunkSong(plugin);
    } else {
        std::vector<unsigned char> chunk;
        FILE* in = std::fopen(inPath, "rb");
        unsigned char buffer[4096];
        size_t got = 0;
        while (in && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0) chunk.insert(chunk.end(), buffer, buffer + got);
        if (in) std::fclose(in);
        if (!plugin.setChunk(chunk, false)) {
            std::fprintf(stderr, "the plug-in refused the chunk %s (%zu bytes)\n", inPath, chunk.size());
            return 1;
        }
    }
    const std::vector<unsigned char> chunk = plugin.chunk(false);
    FILE* out = std::fopen(outPath, "wb");
    if (chunk.empty() || out == nullptr || std::fwrite(chunk.data(), 1, chunk.size(), out) != chunk.size() ||
        std::fclose(out) != 0) {
        std::fprintf(stderr, "cannot write the chunk to %s\n", outPath);
        return 1;
    }
    std::printf("program %d \"%s\", mod source %g, chunk of %zu bytes\n", plugin.program(), plugin.programName().c_str(),
                double(plugin.parameter(kRowFirst + 568)), chunk.size());
    return 0;
}

#if defined(_WIN32)
void pumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// The colours among a grid of the window's pixels.
size_t sampledColours(HWND window, int width, int height) {
    std::vector<COLORREF> colours;
    HDC dc = GetDC(window);
    for (int y = 5; y < height; y += 23)
        for (int x = 5; x < width; x += 31) {
            const COLORREF c = GetPixel(dc, x, y);
            if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
        }
    ReleaseDC(window, dc);
    return colours.size();
}

// The window's client pixels as the screen shows them.
std::vector<uint32_t> capture(HWND window, int width, int height) {
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    HDC dc = GetDC(window);
    HDC memory = CreateCompatibleDC(dc);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    GdiFlush();
    std::memcpy(pixels.data(), bits, pixels.size() * 4);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, dc);
    for (uint32_t& p : pixels) p &= 0xFFFFFFu;
    return pixels;
}

void idleFor(vsthost::Plugin& plugin, int times) {
    for (int i = 0; i < times; ++i) {
        pumpMessages();
        plugin.editorIdle();
        Sleep(20);
    }
}

// A window laid over part of the editor and taken away again: the editor shows every pixel as
// before. Answers the number of pixels that differ.
size_t staleAfterUncovering(vsthost::Plugin& plugin, HWND editor, int width, int height) {
    const std::vector<uint32_t> before = capture(editor, width, height);
    POINT origin = {0, 0};
    ClientToScreen(editor, &origin);
    HWND cover = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "cover", WS_POPUP | WS_VISIBLE | SS_WHITERECT,
                                 origin.x + 101, origin.y + 77, 203, 131, nullptr, nullptr, GetModuleHandleA(nullptr),
                                 nullptr);
    if (cover == nullptr) return before.size();
    idleFor(plugin, 10);
    DestroyWindow(cover);
    idleFor(plugin, 10);
    const std::vector<uint32_t> after = capture(editor, width, height);
    size_t differing = 0;
    for (size_t i = 0; i < before.size(); ++i) differing += before[i] != after[i];
    return differing;
}

// Opens the editor in a top-level window as a host does, idles it, and checks that its child
// window has the editor's size and shows the skin (many colours, not a plain face), that an
// uncovered part of it is drawn again whole, and then the same size and skin at 200 %, the child
// resized in place.
int checkEditor(const char* pluginPath) {
    vsthost::Plugin plugin;
    if (!plugin.load(pluginPath)) {
        std::fprintf(stderr, "cannot load %s: %s\n", pluginPath, plugin.error().c_str());
        return 1;
    }
    plugin.start(kSampleRate, kBlock);
    // The zoom the last run kept goes back to 100 %.
    plugin.dispatch(vsthost::effVendorSpecific, velmora::kEditorZoomCall, 100, nullptr);
    const std::optional<vsthost::ERect> rect = plugin.editorRect();
    if (!rect) {
        std::fprintf(stderr, "no editor size\n");
        return 1;
    }
    const int width = rect->right - rect->left, height = rect->bottom - rect->top;
    HWND host = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, width + 40, height + 60,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (host == nullptr || !plugin.openEditor(host)) {
        std::fprintf(stderr, "the editor did not open\n");
        return 1;
    }
    idleFor(plugin, 20);
    HWND editor = GetWindow(host, GW_CHILD);
    RECT client = {};
    if (editor == nullptr || !GetClientRect(editor, &client) || client.right != width || client.bottom != height) {
        std::fprintf(stderr, "no child window of %d x %d\n", width, height);
        return 1;
    }
    const size_t colours = sampledColours(editor, width, height);
    const size_t stale = staleAfterUncovering(plugin, editor, width, height);

    SetWindowPos(host, nullptr, 0, 0, 2 * width + 40, 2 * height + 60, SWP_NOMOVE | SWP_NOZORDER);
    if (plugin.dispatch(vsthost::effVendorSpecific, velmora::kEditorZoomCall, 200, nullptr) != 1) {
        std::fprintf(stderr, "the editor took no zoom\n");
        return 1;
    }
    idleFor(plugin, 20);
    const std::optional<vsthost::ERect> zoomed = plugin.editorRect();
    if (GetWindow(host, GW_CHILD) != editor || !zoomed || !GetClientRect(editor, &client) ||
        client.right != 2 * width || client.bottom != 2 * height || zoomed->right - zoomed->left != 2 * width) {
        std::fprintf(stderr, "at 200 %%: no child window of %d x %d\n", 2 * width, 2 * height);
        return 1;
    }
    const size_t zoomedColours = sampledColours(editor, 2 * width, 2 * height);
    plugin.closeEditor();
    pumpMessages();
    const bool gone = GetWindow(host, GW_CHILD) == nullptr;
    DestroyWindow(host);
    std::printf("editor %d x %d, %zu colours among the sampled pixels (%zu at 200 %%), %zu stale pixels after "
                "uncovering, child window %s after closing\n",
                width, height, colours, zoomedColours, stale, gone ? "gone" : "left");
    return colours >= 8 && zoomedColours >= 8 && stale == 0 && gone ? 0 : 1;
}
// A controller message on channel 6 through the host entry, one block played.
void controller(vsthost::Plugin& plugin, int number, int value) {
    vsthost::AudioBlock block(plugin.numInputs(), plugin.numOutputs(), kBlock);
    plugin.sendMidi({vsthost::MidiMessage::controlChange(5, number, value, 0)});
    plugin.processReplacing(block, kBlock);
}

void click(HWND window, UINT down, UINT up, WPARAM button, int x, int y) {
    SendMessageA(window, down, button, MAKELPARAM(x, y));
    SendMessageA(window, up, 0, MAKELPARAM(x, y));
}

// As a user does in the editor: a secondary click on the knob, "Learn MIDI controller" in its
// menu, then controller 90 moved; and Zoom 200 %. Both are kept for the user when the editor closes.
int keepSettings(const char* pluginPath) {
    const velmora::test::LearnPoints& p = velmora::test::kLearnPoints;
    vsthost::Plugin plugin;
    if (!plugin.load(pluginPath)) {
        std::fprintf(stderr, "cannot load %s: %s\n", pluginPath, plugin.error().c_str());
        return 1;
    }
    plugin.start(kSampleRate, kBlock);
    const std::optional<vsthost::ERect> rect = plugin.editorRect();
    HWND host = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 687, 489, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!rect || rect->right - rect->left != 647 || host == nullptr || !plugin.openEditor(host)) {
        std::fprintf(stderr, "the editor did not open at 100 %% (%d wide)\n", rect ? rect->right - rect->left : 0);
        return 1;
    }
    idleFor(plugin, 10);
    HWND editor = GetWindow(host, GW_CHILD);
    click(editor, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, p.knobX, p.knobY);
    idleFor(plugin, 5);
    click(editor, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, p.learnX, p.learnY);
    idleFor(plugin, 5);
    controller(plugin, 90, 127);
    idleFor(plugin, 5);
    controller(plugin, 90, 0);
    const float learned = plugin.parameter(p.param);
    const bool zoomed = plugin.dispatch(vsthost::effVendorSpecific, velmora::kEditorZoomCall, 200, nullptr) == 1;
    idleFor(plugin, 5);
    plugin.closeEditor();
    DestroyWindow(host);
    std::printf("controller 90 sets the knob to %g; zoom %s\n", double(learned), zoomed ? "taken" : "refused");
    return learned == 0.0f && zoomed ? 0 : 1;
}

// A new instance plays the kept map and opens its editor at the kept zoom.
int checkKeptSettings(const char* pluginPath) {
    const velmora::test::LearnPoints& p = velmora::test::kLearnPoints;
    vsthost::Plugin plugin;
    if (!plugin.load(pluginPath)) {
        std::fprintf(stderr, "cannot load %s: %s\n", pluginPath, plugin.error().c_str());
        return 1;
    }
    plugin.start(kSampleRate, kBlock);
    controller(plugin, 90, 0);
    const float low = plugin.parameter(p.param);
    controller(plugin, 90, 127);
    const float high = plugin.parameter(p.param);
    const std::optional<vsthost::ERect> rect = plugin.editorRect();
    const int width = rect ? rect->right - rect->left : 0, height = rect ? rect->bottom - rect->top : 0;
    std::printf("controller 90 sets the knob to %g and %g; editor %d x %d\n", double(low), double(high), width, height);
    return low == 0.0f && high == 1.0f && width == 2 * 647 && height == 2 * 429 ? 0 : 1;
}

// The editor in a window without a frame, for an embedder to take in as LMMS does: Wine gives
// the window's X11 id as a window property.
int holdEmbeddable(const char* pluginPath, int seconds) {
    vsthost::Plugin plugin;
    if (!plugin.load(pluginPath)) {
        std::fprintf(stderr, "cannot load %s: %s\n", pluginPath, plugin.error().c_str());
        return 1;
    }
    plugin.start(kSampleRate, kBlock);
    const std::optional<vsthost::ERect> rect = plugin.editorRect();
    if (!rect) return 1;
    HWND host = CreateWindowExA(0, "STATIC", "host", WS_POPUP | WS_VISIBLE, 0, 0, rect->right - rect->left,
                                rect->bottom - rect->top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (host == nullptr || !plugin.openEditor(host)) return 1;
    idleFor(plugin, 10);
    std::printf("xwindow %lu\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(GetPropA(host, "__wine_x11_whole_window"))));
    std::fflush(stdout);
    idleFor(plugin, seconds * 50);
    plugin.closeEditor();
    DestroyWindow(host);
    return 0;
}
#endif

#if defined(_WIN32)
// A file replaced in place keeps no temporary file beside it; a file larger than the buffer or
// a missing one is not read; a folder that is missing is not written to.
int checkFiles(const char* folder) {
    using namespace velmora::windows_platform;
    const std::string path = std::string(folder) + "\\bank.fxb";
    const unsigned char first[] = {1, 2, 3}, second[] = {4, 5, 6, 7, 8};
    unsigned char data[8] = {};
    size_t size = 0;
    const bool wrote = replaceWholeFile(path.c_str(), first, sizeof first) &&
                       replaceWholeFile(path.c_str(), second, sizeof second);
    const bool read = readWholeFile(path.c_str(), data, sizeof data, size) && size == sizeof second &&
                      std::memcmp(data, second, size) == 0;
    const bool tooLarge = !readWholeFile(path.c_str(), data, 4, size);
    const bool missing = !readWholeFile((std::string(folder) + "\\none.fxb").c_str(), data, sizeof data, size);
    const bool noFolder = !replaceWholeFile((std::string(folder) + "\\no\\x.fxb").c_str(), first, sizeof first);
    int entries = 0;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((std::string(folder) + "\\*.fxb*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do ++entries;
        while (FindNextFileA(search, &found));
        FindClose(search);
    }
    std::printf("written %d, read back %d, too large refused %d, missing refused %d, no folder refused %d, %d file(s)\n",
                wrote, read, tooLarge, missing, noFolder, entries);
    return wrote && read && tooLarge && missing && noFolder && entries == 1 ? 0 : 1;
}
#endif

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
    if (argc == 4 && std::strcmp(argv[1], "--embeddable") == 0) return holdEmbeddable(argv[2], std::atoi(argv[3]));
    if (argc == 3 && std::strcmp(argv[1], "--editor") == 0) return checkEditor(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--files") == 0) return checkFiles(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--keep") == 0) return keepSettings(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--kept") == 0) return checkKeptSettings(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--dialogs") == 0) return velmora::test::checkPresetDialogs(argv[2]);
#endif
    if (argc == 4 && std::strcmp(argv[1], "--compare") == 0) return compare(argv[2], argv[3]);
    if (argc == 5 && std::strcmp(argv[1], "--chunk") == 0) return exchangeChunk(argv[2], argv[3], argv[4]);
    if (argc == 3) return renderAll(argv[1], argv[2]);
    std::fprintf(stderr, "usage: velmora-render-check PLUGIN OUTPUT | --compare A B | --chunk PLUGIN IN OUT\n");
    return 2;
}
