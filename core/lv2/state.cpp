/*
 * Saves an instance's song as LV2 state properties and brings it back: the parameter values as one
 * chunk, sample paths, the program number, program names, and the controller map and tuning as
 * text. saveState reads each piece from the effect and stores it under its own key. restoreState
 * selects the program first and writes the values last, so the saved values replace whatever the
 * program change set. A row's sample path travels both inside the values and as a path property
 * the host can remap; where the property exists, it wins.
 */
#include "core/lv2/state.h"

#include <cstdlib>
#include <cstring>

#include "core/base/byte_order.h"
#include "core/params/catalogue/row_catalogue.h"
#include "core/lv2/features.h"
#include "core/lv2/instance.h"
#include "core/params/programs/program_bank.h"
#include "core/plugin/synth_effect.h"
#include "samples/sample_path.h"
#include "samples/sample_slot.h"

namespace velmora::lv2 {

namespace {

constexpr uint32_t kPortableFlags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
constexpr int kNamesSize = kNumPrograms * kProgramNameSize;

// Values travel as little-endian IEEE floats, whatever the machine.
using StateBytes = Bytes<ByteOrder::Little>;

// True for an absolute path other than the kUnloadedPath marker; an empty path already fails on
// its first character. Only rows that pass get a sample property.
bool namesAFile(const char* path) {
    return path[0] == '/' && strcmp(path, kUnloadedPath) != 0;
}

// A path from the host's map feature belongs to the caller. Hosts without state:freePath hand out
// memory that free() releases; with the feature, the host's own function must do it.
void freeMapped(const LV2_State_Free_Path* freePath, char* path) {
    if (freePath)
        freePath->free_path(freePath->handle, path);
    else
        free(path);
}

// A string of the state, terminated within its size; null when the key is missing or no string.
const char* stateString(const Instance& self, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state,
                        LV2_URID key) {
    size_t size;
    uint32_t type, flags;
    const void* data = retrieve(state, key, &size, &type, &flags);
    // size and type start uninitialised, so data is tested first and they are read only for a
    // value that was found.
    if (!data || type != self.urids().atomString || size == 0) return nullptr;
    const char* text = static_cast<const char*>(data);
    // Without a terminator inside size, the callers' strlen would run past the host's data.
    return memchr(text, '\0', size) ? text : nullptr;
}

// The song's controller map and tuning, where it has them; a damaged one leaves the instance's.
void restorePlaying(Instance& self, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state) {
    PlayingSettings& settings = self.effect().settings();
    const Urids& u = self.urids();
    char error[256];
    if (const char* map = stateString(self, retrieve, state, u.stateControllers))
        settings.setControllersText(map, strlen(map), false, error, sizeof error);
    const char* scale = stateString(self, retrieve, state, u.stateScale);
    const char* mapping = stateString(self, retrieve, state, u.stateKeyMapping);
    // Scale and mapping go in together in one call, with empty text for the one that is absent;
    // when both are absent the tuning is not touched.
    if (scale || mapping) settings.setTuningTexts(scale ? scale : "", mapping ? mapping : "", error, sizeof error);
}

}  // namespace

LV2_State_Status saveState(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t,
                           const LV2_Feature* const* features) {
    Instance& self = *static_cast<Instance*>(handle);
    SynthEffect& fx = self.effect();
    const Urids& u = self.urids();

    unsigned char local[kProgramValues * 4];
    // Value k belongs to parameter kGlobalFirst + k and takes bytes 4k to 4k + 3, so k = 3 sits at
    // bytes 12 to 15. restoreState relies on the same layout.
    for (int k = 0; k < kProgramValues; ++k) StateBytes::putFloat(local + 4 * k, fx.getParameter(kGlobalFirst + k));
    // The host copies the data before store returns, which is why stack buffers and, further down,
    // mapped paths can go right after it.
    store(state, u.stateValues, local, sizeof local, u.atomChunk, kPortableFlags);

    const auto* mapPath = static_cast<const LV2_State_Map_Path*>(findFeature(features, LV2_STATE__mapPath));
    const auto* freePath = static_cast<const LV2_State_Free_Path*>(findFeature(features, LV2_STATE__freePath));
    for (int row = 0; row < kNumRows; ++row) {
        char path[kSamplePathSize];
        readStoredPath(fx.signal(row).values, path);
        if (!namesAFile(path)) continue;
        char* mapped = mapPath ? mapPath->abstract_path(mapPath->handle, path) : nullptr;
        // Without a mapping from the host the absolute path is stored as it is.
        const char* stored = mapped ? mapped : path;
        store(state, u.stateSample[row], stored, strlen(stored) + 1, u.atomPath, kPortableFlags);
        if (mapped) freeMapped(freePath, mapped);
    }

    const int32_t program = fx.getProgram();
    store(state, u.stateProgram, &program, sizeof program, u.atomInt, kPortableFlags);

    // One name a line; a line break inside a name (hosts may set any text) becomes a blank.
    char names[kNamesSize + 1] = {};
    size_t n = 0;
    for (int p = 0; p < kNumPrograms; ++p) {
        // The bound leaves the last byte of the zeroed buffer untouched, so the text stays
        // terminated. An empty name still gets its line, which keeps later names at their program
        // numbers.
        for (const char* c = fx.program(p).name; *c && n < kNamesSize; ++c) names[n++] = *c == '\n' ? ' ' : *c;
        if (p + 1 < kNumPrograms && n < kNamesSize) names[n++] = '\n';
    }
    store(state, u.stateNames, names, strlen(names) + 1, u.atomString, kPortableFlags);

    // How the song is played: the controller map and the tuning, as text.
    PlayingSettings& settings = fx.settings();
    static_assert(kMaxControllerText <= kMaxTextInState);
    char* text = self.stateText();
    // The buffer belongs to the instance, so two saves of one instance must not overlap. A length
    // of 0 stores no key, and a later restore then leaves the controller map alone.
    const size_t length = settings.controllersText(text, kMaxTextInState);
    if (length > 0) store(state, u.stateControllers, text, length + 1, u.atomString, kPortableFlags);
    store(state, u.stateScale, settings.scaleText(), strlen(settings.scaleText()) + 1, u.atomString, kPortableFlags);
    store(state, u.stateKeyMapping, settings.keyMappingText(), strlen(settings.keyMappingText()) + 1, u.atomString,
          kPortableFlags);
    return LV2_STATE_SUCCESS;
}

LV2_State_Status restoreState(LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state,
                              uint32_t, const LV2_Feature* const* features) {
    Instance& self = *static_cast<Instance*>(handle);
    SynthEffect& fx = self.effect();
    const Urids& u = self.urids();
    size_t size;
    uint32_t type, flags;

    const void* data = retrieve(state, u.stateProgram, &size, &type, &flags);
    if (data && type == u.atomInt && size == sizeof(int32_t)) {
        int32_t program;
        memcpy(&program, data, sizeof program);
        // A number outside the bank is ignored and the current program stays selected.
        if (program >= 0 && program < kNumPrograms) fx.setProgram(program);
    }

    data = retrieve(state, u.stateNames, &size, &type, &flags);
    if (data && type == u.atomString && size > 0) {
        const char* text = static_cast<const char*>(data);
        // The text ends at its terminator or at size, whichever comes first, so an unterminated
        // string is read no further than the host's data.
        const char* end = text + strnlen(text, size);
        // Line p names program p: "Pad\n\nBass" gives program 0 "Pad", program 1 an empty name and
        // program 2 "Bass". Programs beyond the last line keep their names.
        for (int p = 0; p < kNumPrograms && text < end; ++p) {
            const char* line = static_cast<const char*>(memchr(text, '\n', size_t(end - text)));
            const size_t n = size_t((line ? line : end) - text);
            char name[kProgramNameSize] = {};
            // Copies at most one byte less than the zeroed array holds, so a longer line is cut
            // and still terminated.
            memcpy(name, text, n < sizeof name - 1 ? n : sizeof name - 1);
            fx.setProgramNameIndexed(p, name);
            text = line ? line + 1 : end;
        }
    }

    restorePlaying(self, retrieve, state);

    data = retrieve(state, u.stateValues, &size, &type, &flags);
    // A chunk of any other size cannot be matched to the parameters, so the restore ends here,
    // with program, names and playing settings already applied.
    if (!data || type != u.atomChunk || size != size_t(kProgramValues) * 4) return LV2_STATE_SUCCESS;
    float values[kProgramValues];
    for (int k = 0; k < kProgramValues; ++k) values[k] = StateBytes::getFloat(static_cast<const unsigned char*>(data) + 4 * k);

    // Each row's sample: the host's path for this machine in place of the one in the values.
    const auto* mapPath = static_cast<const LV2_State_Map_Path*>(findFeature(features, LV2_STATE__mapPath));
    const auto* freePath = static_cast<const LV2_State_Free_Path*>(findFeature(features, LV2_STATE__freePath));
    for (int row = 0; row < kNumRows; ++row) {
        data = retrieve(state, u.stateSample[row], &size, &type, &flags);
        // Without a path property the row keeps the path that came with the values.
        if (!data || type != u.atomPath || size == 0) continue;
        char stored[kSamplePathSize] = {};
        memcpy(stored, data, size < sizeof stored - 1 ? size : sizeof stored - 1);
        char* absolute = mapPath ? mapPath->absolute_path(mapPath->handle, stored) : nullptr;
        // A scratch row: writeStoredPath puts the path into its slots as floats, and only the
        // slots kPathFirst to kPathLast are copied into values.
        Relaxed<float> signal[kSignalCount];
        writeStoredPath(signal, absolute ? absolute : stored);
        if (absolute) freeMapped(freePath, absolute);
        for (int l = rowlocal::kPathFirst; l <= rowlocal::kPathLast; ++l)
            values[rowParamIndex(row, l) - kGlobalFirst] = signal[l];
    }

    // In parameter order, as a program change sets them: each row's path before its load point.
    for (int k = 0; k < kProgramValues; ++k) fx.setParameter(kGlobalFirst + k, values[k]);
    // After the loop, so that it works from the complete set of restored values.
    fx.rebuildRouting();
    // Must follow the parameter writes: it records the values no port shows as already seen, and
    // earlier it would record the old ones, making the restored ones look like an edit. It also
    // makes the next run take the ports' values as seen without applying them.
    self.portsRestored();
    return LV2_STATE_SUCCESS;
}

}  // namespace velmora::lv2
