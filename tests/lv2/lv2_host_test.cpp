// Velmora.lv2 in a lilv host: a song saved with a loaded sample comes back, sample and sound,
// after its folder moved; presets carry whole programs; ports speak the editor's units; long
// blocks play as their pieces; events out of frame order end their notes.
#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/presets/presets.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/params/programs/sound_library.h"
#include "tests/lv2/lilv_host.h"

namespace velmora::lv2test {
namespace {

namespace fs = std::filesystem;

constexpr int kValueCount = 1737;  // parameters 133..1869
constexpr int kRowFirst = 139, kRowSize = 577;
const std::vector<Note> kNotes = {{2000, 60, 100}, {26000, 60, 0}, {30000, 67, 90}, {52000, 67, 0}};
constexpr int kFrames = 64000;

std::string bundleFolder() { return VELMORA_LV2_BUNDLE_DIR; }

float peak(const std::vector<float>& audio) {
    float p = 0;
    for (float v : audio) p = std::max(p, std::fabs(v));
    return p;
}

float largestDifference(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return INFINITY;
    float d = 0;
    for (size_t i = 0; i < a.size(); ++i) d = std::max(d, std::fabs(a[i] - b[i]));
    return d;
}

std::vector<float> valuesOf(Host& host, const StoredState& state) {
    auto it = state.find(host.urids().map("urn:morvex:velmora#values"));
    std::vector<float> out;
    if (it == state.end() || it->second.bytes.size() != kValueCount * 4) return out;
    out.resize(kValueCount);
    std::memcpy(out.data(), it->second.bytes.data(), kValueCount * 4);  // x86: little-endian
    return out;
}

void setValues(Host& host, StoredState& state, const std::vector<float>& values) {
    StoredValue& v = state[host.urids().map("urn:morvex:velmora#values")];
    v.bytes.assign(reinterpret_cast<const char*>(values.data()), reinterpret_cast<const char*>(values.data()) + kValueCount * 4);
}

std::string text(const StoredState& state, LV2_URID key) {
    auto it = state.find(key);
    return it == state.end() ? std::string() : std::string(it->second.bytes.data());
}

// A one-second mono 16-bit WAV: a decaying 220 Hz tone with its second harmonic.
void writeTone(const fs::path& path) {
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    std::vector<float> tone(48000);
    for (size_t i = 0; i < tone.size(); ++i) {
        const double t = double(i) / 48000;
        tone[i] = float(0.6 * std::exp(-2 * t) * (std::sin(2 * M_PI * 220 * t) + 0.4 * std::sin(2 * M_PI * 440 * t)));
    }
    sf_write_float(f, tone.data(), sf_count_t(tone.size()));
    sf_close(f);
}

class Lv2HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/velmora-lv2-host.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        tmp_ = pattern;
        ASSERT_NE(host_.plugin(), nullptr) << "no Velmora in " << bundleFolder();
    }
    void TearDown() override { fs::remove_all(tmp_); }

    Host host_{bundleFolder()};
    fs::path tmp_;
};

TEST_F(Lv2HostTest, SongWithSampleRestoresAfterItsFolderMoved) {
    const fs::path song = tmp_ / "song", moved = tmp_ / "elsewhere" / "song";
    fs::create_directories(song / "samples");
    fs::create_directories(moved.parent_path());
    writeTone(song / "samples" / "tone.wav");
    UridTable& u = host_.urids();
    const LV2_URID sample1 = u.map("urn:morvex:velmora#sample1"), names = u.map("urn:morvex:velmora#programNames");

    // The song: row 1 plays the sample, rows 2 and 3 are off, and the first program is renamed.
    Instance a(host_);
    ASSERT_TRUE(a.ok());
    StoredState start = a.save();
    std::vector<float> values = valuesOf(host_, start);
    ASSERT_EQ(values.size(), size_t(kValueCount));
    values[kRowFirst + 0 * kRowSize - 133] = 1.0f;  // row 1 signal type: sample
    values[kRowFirst + 1 * kRowSize - 133] = 0.0f;  // row 2 off
    values[kRowFirst + 2 * kRowSize - 133] = 0.0f;  // row 3 off
    setValues(host_, start, values);
    const std::string path = (song / "samples" / "tone.wav").string();
    start[sample1] = {u.map(LV2_ATOM__Path), std::vector<char>(path.c_str(), path.c_str() + path.size() + 1)};
    std::string nameList = text(start, names);
    nameList.replace(0, nameList.find('\n'), "Moved Song");
    start[names].bytes.assign(nameList.c_str(), nameList.c_str() + nameList.size() + 1);
    ASSERT_EQ(a.restore(start), LV2_STATE_SUCCESS);
    a.control("row1_signal_type") = 4.0f;  // the host's ports follow, as after an edit
    a.control("row2_signal_type") = 0.0f;
    a.control("row3_signal_type") = 0.0f;
    const std::vector<float> before = a.render(kFrames, kNotes);
    ASSERT_GT(peak(before), 0.01f) << "the sample does not sound";

    // Saved by lilv into the song folder: the sample's path is stored relative to the song.
    LilvState* saved = lilv_state_new_from_instance(host_.plugin(), a.lilv(), u.mapFeature(), nullptr, nullptr,
                                                    nullptr, song.c_str(), Instance::portValue, &a,
                                                    LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, host_.features());
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(lilv_state_save(host_.world(), u.mapFeature(), u.unmapFeature(), saved, nullptr, song.c_str(), "state.ttl"), 0);
    lilv_state_free(saved);
    std::stringstream turtle;
    turtle << std::ifstream(song / "state.ttl").rdbuf();
    EXPECT_EQ(turtle.str().find(song.string()), std::string::npos) << "an absolute path in the saved state";
    EXPECT_NE(turtle.str().find("samples/tone.wav"), std::string::npos);

    fs::rename(song, moved);
    ASSERT_FALSE(fs::exists(path));

    // Reopened from the new place in a new instance: the same sample, the same sound.
    LilvState* loaded = lilv_state_new_from_file(host_.world(), u.mapFeature(), nullptr, (moved / "state.ttl").c_str());
    ASSERT_NE(loaded, nullptr);
    Instance b(host_);
    ASSERT_TRUE(b.ok());
    lilv_state_restore(loaded, b.lilv(), Instance::setPortValue, &b, 0, host_.features());
    const std::vector<float> after = b.render(kFrames, kNotes);
    EXPECT_LE(largestDifference(before, after), 1e-6f);
    const StoredState reopened = b.save();
    EXPECT_EQ(text(reopened, sample1), (moved / "samples" / "tone.wav").string());
    EXPECT_EQ(text(reopened, names).substr(0, 11), "Moved Song\n");

    // Without its file the row is silent: the sound above came from the restored sample.
    fs::remove(moved / "samples" / "tone.wav");
    Instance c(host_);
    lilv_state_restore(loaded, c.lilv(), Instance::setPortValue, &c, 0, host_.features());
    EXPECT_LT(peak(c.render(kFrames, kNotes)), 1e-6f);
    lilv_state_free(loaded);
}

// Applying a preset sets every value of its program, hidden ones too: after another preset,
// the first program's preset gives back what a new instance holds, and the same sound.
TEST_F(Lv2HostTest, PresetsCarryWholePrograms) {
    auto apply = [&](Instance& instance, const char* uri) {
        LilvNode* node = lilv_new_uri(host_.world(), uri);
        lilv_world_load_resource(host_.world(), node);  // the preset's data, as hosts load it
        LilvState* preset = lilv_state_new_from_world(host_.world(), host_.urids().mapFeature(), node);
        lilv_node_free(node);
        ASSERT_NE(preset, nullptr) << uri;
        lilv_state_restore(preset, instance.lilv(), Instance::setPortValue, &instance, 0, host_.features());
        lilv_state_free(preset);
    };
    Instance fresh(host_), changed(host_);
    apply(changed, "urn:morvex:velmora#preset03");
    const std::vector<float> other = valuesOf(host_, changed.save());
    apply(changed, "urn:morvex:velmora#preset01");
    EXPECT_NE(other, valuesOf(host_, fresh.save()));
    EXPECT_EQ(valuesOf(host_, changed.save()), valuesOf(host_, fresh.save()));
    EXPECT_LE(largestDifference(fresh.render(kFrames, kNotes), changed.render(kFrames, kNotes)), 1e-6f);
}

// The library's presets sit in one bank per category, labelled as the editor's menu names it,
// and each gives the instance the sound's whole program.
TEST_F(Lv2HostTest, LibraryPresetsSitInBanksByCategoryAndCarryTheSound) {
    LilvWorld* world = host_.world();
    LilvNode* bankProperty = lilv_new_uri(world, LV2_PRESETS__bank);
    LilvNode* label = lilv_new_uri(world, LILV_NS_RDFS "label");
    LilvNode* presetClass = lilv_new_uri(world, LV2_PRESETS__Preset);
    LilvNodes* presets = lilv_plugin_get_related(host_.plugin(), presetClass);
    lilv_node_free(presetClass);
    std::map<std::string, std::string> bankOf;  // preset label -> bank label
    int unbanked = 0;
    LILV_FOREACH (nodes, i, presets) {
        const LilvNode* preset = lilv_nodes_get(presets, i);
        LilvNode* name = lilv_world_get(world, preset, label, nullptr);
        LilvNode* bank = lilv_world_get(world, preset, bankProperty, nullptr);
        LilvNode* bankName = bank ? lilv_world_get(world, bank, label, nullptr) : nullptr;
        if (bank)
            bankOf[lilv_node_as_string(name)] = bankName ? lilv_node_as_string(bankName) : "";
        else
            ++unbanked;
        lilv_node_free(bankName);
        lilv_node_free(bank);
        lilv_node_free(name);
    }
    lilv_nodes_free(presets);
    lilv_node_free(label);
    lilv_node_free(bankProperty);
    EXPECT_EQ(unbanked, 33);  // the programs
    ASSERT_EQ(int(bankOf.size()), librarySoundCount());
    for (int k = 0; k < librarySoundCount(); ++k)
        EXPECT_EQ(bankOf[librarySound(k).name], librarySound(k).category) << librarySound(k).name;

    Instance instance(host_);
    for (int k : {0, librarySoundCount() - 1}) {
        const LibrarySound& sound = librarySound(k);
        std::string slug;
        for (char c : std::string(sound.name))
            if (std::isalnum(static_cast<unsigned char>(c))) slug += char(std::tolower(static_cast<unsigned char>(c)));
            else if (!slug.empty() && slug.back() != '-') slug += '-';
        LilvNode* node = lilv_new_uri(world, ("urn:morvex:velmora#library-" + slug).c_str());
        lilv_world_load_resource(world, node);
        LilvState* preset = lilv_state_new_from_world(world, host_.urids().mapFeature(), node);
        lilv_node_free(node);
        ASSERT_NE(preset, nullptr) << sound.name;
        lilv_state_restore(preset, instance.lilv(), Instance::setPortValue, &instance, 0, host_.features());
        lilv_state_free(preset);
        ProgramRecord record;
        loadLibrarySound(sound, record);
        EXPECT_EQ(valuesOf(host_, instance.save()), std::vector<float>(std::begin(record.values), std::end(record.values)))
            << sound.name;
    }
}

// Ports carry the editor's display units; the parameter holds its own 0 to 1 value.
TEST_F(Lv2HostTest, PortsSpeakTheEditorsUnits) {
    struct Case {
        const char* symbol;
        float port;
        int param;
        float value;
    };
    const Case cases[] = {
        {"row1_filter_frequency", 50.0f, kRowFirst + 541, 0.5f},       // 0 to 100 %
        {"row1_signal_finetune", -99.0f, kRowFirst + 1, 0.0f},         // -99 to 99 cents
        {"row2_envelope_attack_time", 3000.0f, kRowFirst + kRowSize + 554, 0.0f},  // falls from 3000 ms
        {"row3_pan", 100.0f, kRowFirst + 2 * kRowSize + 576, 1.0f},
        {"row1_signal_type", 3.0f, kRowFirst + 0, 0.75f},              // "noise"
        {"row2_mod3_source", 7.0f, kRowFirst + kRowSize + 570, 7.0f},  // a menu: its entry
        {"pitch_bend_range", 12.0f, 136, 0.5f},
    };
    Instance instance(host_);
    for (const Case& c : cases) instance.control(c.symbol) = c.port;
    instance.render(Instance::kBlock, {});
    const std::vector<float> values = valuesOf(host_, instance.save());
    ASSERT_EQ(values.size(), size_t(kValueCount));
    for (const Case& c : cases) EXPECT_FLOAT_EQ(values[size_t(c.param - 133)], c.value) << c.symbol;
}

// A value that a MIDI controller set while no UI told the host's port is part of the saved
// song, and the reopened song plays it, though the host restores the port's older value.
TEST_F(Lv2HostTest, ControllerValuesSurviveASaveTheHostsPortsMissed) {
    Instance a(host_);
    a.control("volume") = 80.0f;                       // the host's last word: 80 %
    a.render(Instance::kBlock, {});
    a.render(Instance::kBlock, {{0, 7, 30, 0xB0}});  // then controller 7: volume to 30/127
    const float portBefore = a.control("volume");
    const std::vector<float> before = a.render(kFrames, kNotes);
    UridTable& u = host_.urids();
    LilvState* saved = lilv_state_new_from_instance(host_.plugin(), a.lilv(), u.mapFeature(), nullptr, nullptr,
                                                    nullptr, tmp_.c_str(), Instance::portValue, &a,
                                                    LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, host_.features());
    ASSERT_NE(saved, nullptr);
    Instance b(host_);
    lilv_state_restore(saved, b.lilv(), Instance::setPortValue, &b, 0, host_.features());
    lilv_state_free(saved);
    EXPECT_EQ(b.control("volume"), portBefore) << "the host's port holds what it held";
    const std::vector<float> after = b.render(kFrames, kNotes);
    ASSERT_GT(peak(before), 0.01f);
    EXPECT_LE(largestDifference(before, after), 1e-6f);
    // Later port changes count again.
    b.control("volume") = 0.0f;
    EXPECT_LT(peak(b.render(kFrames, kNotes)), 1e-6f);
}

// A host block longer than the engine's room (4096 frames without the host's options) goes
// through in pieces, with every event at its place: as if the host had cut the blocks itself.
TEST_F(Lv2HostTest, LongBlocksPlayAsTheirPieces) {
    Instance whole(host_), pieces(host_);
    const std::vector<Note> notes = {{100, 60, 100}, {4095, 64, 90}, {4096, 67, 80}, {9000, 60, 0}, {12000, 64, 0}};
    const std::vector<float> a = whole.render(3 * 10000, notes, 10000);
    std::vector<float> b;
    for (int start = 0; start < 30000; start += 10000) {
        std::vector<Note> here;
        for (const Note& n : notes)
            if (n.frame >= start && n.frame < start + 10000) here.push_back({n.frame - start, n.key, n.velocity});
        const std::vector<float> part = pieces.render(10000, here, 4096);
        b.insert(b.end(), part.begin(), part.end());
    }
    ASSERT_GT(peak(a), 0.01f);
    EXPECT_EQ(largestDifference(a, b), 0.0f);
}

// What lilv lists: every enumeration is an integer port whose default, range and scale points
// are whole numbers, a scale point for each number of its range; the other integer ports have
// whole defaults too. Glide, pitch bend range and the user controller have units with a text
// to show their values in (with the units schema loaded, as hosts have it).
TEST_F(Lv2HostTest, EnumerationsAreWholeNumbersAndGlobalsHaveUnits) {
    LilvWorld* world = host_.world();
    LilvNode* units = lilv_new_file_uri(world, nullptr, "/usr/lib/lv2/units.lv2/");
    lilv_world_load_bundle(world, units);
    lilv_world_load_specifications(world);
    lilv_node_free(units);
    auto uri = [&](const char* u) { return lilv_new_uri(world, u); };
    LilvNode* enumeration = uri(LV2_CORE__enumeration);
    LilvNode* integer = uri(LV2_CORE__integer);
    LilvNode* control = uri(LV2_CORE__ControlPort);
    LilvNode* unitKey = uri("http://lv2plug.in/ns/extensions/units#unit");
    LilvNode* renderKey = uri("http://lv2plug.in/ns/extensions/units#render");
    const LilvPlugin* plugin = host_.plugin();
    auto whole = [](const LilvNode* n) {
        return n && lilv_node_as_float(n) == std::floor(lilv_node_as_float(n));
    };
    int enumerations = 0;
    for (uint32_t p = 0; p < lilv_plugin_get_num_ports(plugin); ++p) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
        if (!lilv_port_is_a(plugin, port, control)) continue;
        const std::string symbol = lilv_node_as_string(lilv_port_get_symbol(plugin, port));
        LilvNode *def = nullptr, *lo = nullptr, *hi = nullptr;
        lilv_port_get_range(plugin, port, &def, &lo, &hi);
        if (lilv_port_has_property(plugin, port, integer)) {
            EXPECT_TRUE(whole(def) && whole(lo) && whole(hi)) << symbol;
        }
        if (lilv_port_has_property(plugin, port, enumeration)) {
            ++enumerations;
            EXPECT_TRUE(lilv_port_has_property(plugin, port, integer)) << symbol << " is not lv2:integer";
            LilvScalePoints* points = lilv_port_get_scale_points(plugin, port);
            std::vector<float> values;
            LILV_FOREACH (scale_points, i, points) {
                const LilvNode* v = lilv_scale_point_get_value(lilv_scale_points_get(points, i));
                EXPECT_TRUE(whole(v)) << symbol;
                values.push_back(lilv_node_as_float(v));
            }
            lilv_scale_points_free(points);
            std::sort(values.begin(), values.end());
            ASSERT_FALSE(values.empty()) << symbol;
            EXPECT_EQ(values.front(), lilv_node_as_float(lo)) << symbol;
            EXPECT_EQ(values.back(), lilv_node_as_float(hi)) << symbol;
            EXPECT_EQ(values.size(), size_t(values.back() - values.front() + 1)) << symbol;
            EXPECT_TRUE(std::binary_search(values.begin(), values.end(), lilv_node_as_float(def))) << symbol;
        }
        lilv_node_free(def);
        lilv_node_free(lo);
        lilv_node_free(hi);
    }
    EXPECT_EQ(enumerations, 3 * (2 + 4 + 4)) << "per row: signal and filter type, four sources, four destinations";

    const struct {
        const char* symbol;
        float value;
        const char* shown;
    } globals[] = {{"glide", 20, "20%"}, {"pitch_bend_range", 3, "3 semi"}, {"user_midi_cc", 74, "CC 74"}};
    for (const auto& g : globals) {
        LilvNode* symbol = lilv_new_string(world, g.symbol);
        const LilvPort* port = lilv_plugin_get_port_by_symbol(plugin, symbol);
        lilv_node_free(symbol);
        ASSERT_NE(port, nullptr) << g.symbol;
        LilvNodes* unit = lilv_port_get_value(plugin, port, unitKey);
        ASSERT_EQ(lilv_nodes_size(unit), 1u) << g.symbol << " has no unit";
        LilvNode* render = lilv_world_get(world, lilv_nodes_get_first(unit), renderKey, nullptr);
        ASSERT_NE(render, nullptr) << g.symbol << "'s unit has no text";
        // The schema's texts print %f; a host shows an integer port's value without decimals.
        std::string format = lilv_node_as_string(render);
        if (const size_t f = format.find("%f"); f != std::string::npos) format.replace(f, 2, "%.0f");
        char text[64];
        std::snprintf(text, sizeof text, format.c_str(), double(g.value));
        EXPECT_EQ(std::string(text), g.shown) << g.symbol;
        lilv_node_free(render);
        lilv_nodes_free(unit);
    }
    for (LilvNode* n : {enumeration, integer, control, unitKey, renderKey}) lilv_node_free(n);
}

// After a preset the host's ports hold whole numbers on every integer port (as presets.ttl
// has them), the plug-in takes them without moving its stored values off their steps, and
// nothing of it comes back as MIDI or as a change of state the host did not make.
TEST_F(Lv2HostTest, PresetsGiveWholeNumbersAndTheHostsChangesAreNoNews) {
    LilvNode* integer = lilv_new_uri(host_.world(), LV2_CORE__integer);
    std::vector<std::string> integers;
    const LilvPlugin* plugin = host_.plugin();
    for (uint32_t p = 0; p < lilv_plugin_get_num_ports(plugin); ++p) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
        if (lilv_port_has_property(plugin, port, integer))
            integers.emplace_back(lilv_node_as_string(lilv_port_get_symbol(plugin, port)));
    }
    lilv_node_free(integer);
    ASSERT_GT(integers.size(), 30u);

    Instance fresh(host_), instance(host_);
    fresh.run();
    for (const char* uri : {"urn:morvex:velmora#preset03", "urn:morvex:velmora#preset01"}) {
        LilvNode* node = lilv_new_uri(host_.world(), uri);
        lilv_world_load_resource(host_.world(), node);
        LilvState* preset = lilv_state_new_from_world(host_.world(), host_.urids().mapFeature(), node);
        lilv_node_free(node);
        ASSERT_NE(preset, nullptr);
        lilv_state_restore(preset, instance.lilv(), Instance::setPortValue, &instance, 0, host_.features());
        lilv_state_free(preset);
        instance.render(Instance::kBlock, {{0, 60, 100}, {200, 60, 0}});
        for (const std::string& symbol : integers)
            EXPECT_EQ(instance.control(symbol), std::floor(instance.control(symbol))) << uri << " " << symbol;
    }
    // The first program again: exactly what a new instance holds, 0.50001 and all.
    EXPECT_EQ(valuesOf(host_, instance.save()), valuesOf(host_, fresh.save()));
    instance.control("row1_signal_type") = 4.0f;
    instance.control("row2_mod1_source") = 3.0f;
    instance.run();
    EXPECT_EQ(instance.stateChanges(), 0);
    EXPECT_TRUE(instance.midiOut().empty()) << "the host's notes or port changes were echoed";
}

// A sequence out of frame order (a note-on at 400, then its note-off at 200) ends the note as
// the same events in frame order do; without the note-off it would sound on.
TEST_F(Lv2HostTest, ANoteOffListedAfterItsNoteOnEndsItWhateverItsFrame) {
    const int frames = 3 * int(Instance::kRate), lastHalfSecond = int(Instance::kRate / 2);
    auto lastPart = [&](const std::vector<float>& audio) {
        return std::vector<float>(audio.end() - 2 * lastHalfSecond, audio.end());
    };
    Instance held(host_), inOrder(host_), outOfOrder(host_);
    EXPECT_GT(peak(lastPart(held.render(frames, {{400, 60, 100}}))), 0.01f);
    const std::vector<float> a = inOrder.render(frames, {{200, 60, 100}, {400, 60, 0}});
    const std::vector<float> b = outOfOrder.render(frames, {{400, 60, 100}, {200, 60, 0}});
    EXPECT_EQ(peak(lastPart(a)), 0.0f);
    EXPECT_EQ(peak(lastPart(b)), 0.0f);
}

}  // namespace
}  // namespace velmora::lv2test

namespace velmora::lv2test {
namespace {

// The controller map and the tuning the user keeps travel in a song: reopened where the user
// keeps none, the song plays as it was saved.
TEST_F(Lv2HostTest, TheControllerMapAndTuningTravelInTheSong) {
    const fs::path config = tmp_ / "cfg";
    fs::create_directories(config / "velmora");
    const char* old = getenv("XDG_CONFIG_HOME");
    const std::string kept = old ? old : "";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    std::ofstream(config / "velmora" / "controllers") << "hold-pedal off\n30 135 # volume\n";
    std::ofstream(config / "velmora" / "tuning.kbm") << "0\n0\n127\n60\n69\n432.0\n0\n";
    const std::vector<Note> song = {{0, 30, 40, 0xB0}, {2000, 69, 100}, {26000, 69, 0}};

    Instance a(host_);
    const std::vector<float> before = a.render(kFrames, song);
    UridTable& u = host_.urids();
    LilvState* saved = lilv_state_new_from_instance(host_.plugin(), a.lilv(), u.mapFeature(), nullptr, nullptr,
                                                    nullptr, tmp_.c_str(), Instance::portValue, &a,
                                                    LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, host_.features());
    ASSERT_NE(saved, nullptr);
    fs::remove_all(config / "velmora");

    Instance fresh(host_);  // the factory map and standard tuning
    const std::vector<float> standard = fresh.render(kFrames, song);
    Instance b(host_);
    lilv_state_restore(saved, b.lilv(), Instance::setPortValue, &b, 0, host_.features());
    lilv_state_free(saved);
    const std::vector<float> after = b.render(kFrames, song);
    if (old) setenv("XDG_CONFIG_HOME", kept.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");

    ASSERT_GT(peak(before), 0.01f);
    EXPECT_LE(largestDifference(before, after), 1e-6f);
    EXPECT_GT(largestDifference(before, standard), 0.01f);
}

}  // namespace
}  // namespace velmora::lv2test
