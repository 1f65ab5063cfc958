// Writes an LV2 preset bundle of Velmora whose row 1 plays a sample (rows 2 and 3 off), as a
// host saves a user preset with lilv: make_song_preset VELMORA.lv2 OUT.lv2 SAMPLE LABEL.
// The sample is copied into the bundle, so the preset names it relative to itself (lilv
// 0.24 links a file outside the bundle, and deletes the file when the link would replace it).
// The Ardour song test loads it to give a session a sample.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/lv2/lilv_host.h"

using namespace velmora::lv2test;

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: make_song_preset VELMORA.lv2 OUT.lv2 SAMPLE LABEL\n");
        return 2;
    }
    Host host(std::filesystem::absolute(argv[1]).string());
    Instance instance(host);
    if (!instance.ok()) {
        std::fprintf(stderr, "make_song_preset: cannot instantiate Velmora from %s\n", argv[1]);
        return 1;
    }
    UridTable& u = host.urids();
    StoredState state = instance.save();
    StoredValue& values = state[u.map("urn:morvex:velmora#values")];
    constexpr int kRowFirst = 139, kRowSize = 577, kTypes[3] = {0, 1, 2};
    for (int row : kTypes) {
        const float type = row == 0 ? 1.0f : 0.0f;  // sample, off, off
        std::memcpy(values.bytes.data() + 4 * (kRowFirst + kRowSize * row - 133), &type, 4);
    }
    const std::string out = std::filesystem::absolute(argv[2]).string();
    std::filesystem::create_directories(out);
    const std::filesystem::path source = std::filesystem::absolute(argv[3]);
    const std::string sample = out + "/" + source.filename().string();
    std::filesystem::copy_file(source, sample, std::filesystem::copy_options::overwrite_existing);
    state[u.map("urn:morvex:velmora#sample1")] = {u.map(LV2_ATOM__Path),
                                                   std::vector<char>(sample.c_str(), sample.c_str() + sample.size() + 1)};
    if (instance.restore(state) != LV2_STATE_SUCCESS) return 1;
    instance.control("row1_signal_type") = 4.0f;
    instance.control("row2_signal_type") = 0.0f;
    instance.control("row3_signal_type") = 0.0f;

    LilvState* preset = lilv_state_new_from_instance(host.plugin(), instance.lilv(), u.mapFeature(), nullptr, nullptr,
                                                     nullptr, out.c_str(), Instance::portValue, &instance,
                                                     LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, host.features());
    if (!preset) return 1;
    lilv_state_set_label(preset, argv[4]);
    const int status = lilv_state_save(host.world(), u.mapFeature(), u.unmapFeature(), preset, nullptr, out.c_str(),
                                       "preset.ttl");
    lilv_state_free(preset);
    if (status != 0) std::fprintf(stderr, "make_song_preset: cannot save into %s\n", out.c_str());
    return status == 0 ? 0 : 1;
}
