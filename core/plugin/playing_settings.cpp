/*
 * Turns controller maps and tuning texts into what the engine plays, and keeps them in the user's
 * files when asked. A text is read into locals first and stored in the members once it has proved
 * good, so a failed one leaves the old settings playing. Maps reach the engine through publishMap,
 * tunings through retune or standardTuning, and say leaves a line for the display. The changing
 * calls share one recursive mutex, because they call one another; a learned controller crosses
 * from the audio thread through two atomics instead.
 */
#include "core/plugin/playing_settings.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/base/portable_math.h"
#include "core/base/text_copy.h"
#include "platform/services.h"

namespace velmora {

namespace {

// The first line of a scale that is not a comment: its description.
void describeScale(const char* text, char* out, size_t capacity) {
    const char* at = text;
    // The text "!a", "!", "Mean tone" on three lines yields "Mean tone". When the last comment has
    // no line end, at becomes null and the description is empty.
    while (*at == '!') {
        at = strchr(at, '\n');
        if (!at) break;
        ++at;
    }
    if (!at) at = "";
    size_t n = strcspn(at, "\r\n");
    if (n >= capacity) n = capacity - 1;
    memcpy(out, at, n);
    out[n] = '\0';
}

}  // namespace

ScalaScale equalTemperament() {
    ScalaScale s;
    s.count = 12;
    // ratio[k - 1] holds degree k and the unison is not stored: ratio[6] is exp2(7 / 12), about
    // 1.498, and ratio[11] is the octave, 2.
    for (int k = 1; k <= 12; ++k) s.ratio[k - 1] = portable::exp2(k / 12.0);
    return s;
}

PlayingSettings::PlayingSettings(Instrument& instrument, PlatformServices& services, NameOf nameOf, void* user)
    : instrument_(instrument), services_(services), nameOf_(nameOf), user_(user), scale_(equalTemperament()) {}

void PlayingSettings::loadUserFiles() {
    const std::lock_guard<std::recursive_mutex> hold(mutex_);
    // Set first as the fallback: setControllersText leaves map_ alone when the file is damaged.
    map_ = instrument_.factoryControllers();
    char error[128];
    size_t length;
    if (services_.readUserFile(kControllersFile, text_, sizeof text_, length)) {
        hadUserControllers_ = true;
        if (!setControllersText(text_, length, false, error, sizeof error)) {
            char what[kSettingsMessageSize];
            snprintf(what, sizeof what, "The controller file is damaged (%s): the factory map plays", error);
            say(what);
        }
    }
    // Publishes the factory map when no good file was read; after a good one it repeats what
    // setControllersText did. False, so that loading does not write the file back.
    publishMap(false);
    // The tuning's two files, read into the two halves of the text buffer.
    static_assert(sizeof text_ >= 2 * kMaxTuningText);
    char* s = text_;
    char* m = text_ + kMaxTuningText;
    // The lengths are not used for these two: setTuningTexts measures both with strlen, so each
    // text must end in a zero.
    const bool haveScale = services_.readUserFile(kScaleFile, s, kMaxTuningText, length);
    const bool haveMapping = services_.readUserFile(kKeyMappingFile, m, kMaxTuningText, length);
    if (!haveScale && !haveMapping) return;
    if (!setTuningTexts(haveScale ? s : "", haveMapping ? m : "", error, sizeof error)) {
        char what[kSettingsMessageSize];
        snprintf(what, sizeof what, "The kept tuning is damaged (%s): standard tuning plays", error);
        say(what);
    }
}

bool PlayingSettings::apply(PlayingSettingsRequest& r) {
    const std::lock_guard<std::recursive_mutex> hold(mutex_);
    // One byte is left for the zero that ends each copy: a tuning text of 65535 bytes passes, one
    // of 65536 does not.
    const int64_t limit = int64_t(kMaxTuningText) - 1;
    if (r.scaleLength < 0 || r.scaleLength > limit || r.keyMappingLength < 0 || r.keyMappingLength > limit ||
        r.controllersLength < 0 || r.controllersLength > int64_t(kMaxControllerText)) {
        copyText(r.error, "a file is too large", sizeof r.error);
        return false;
    }
    // Built in a local on the factory map, not on the one now playing, so a request without
    // controllers brings the factory map back.
    ControllerMap map = instrument_.factoryControllers();
    if (r.controllers && !readControllerMap(r.controllers, size_t(r.controllersLength), map, r.error, sizeof r.error))
        return false;
    if (r.holdPedal >= 0) map.holdPedal = r.holdPedal != 0;
    // The texts are terminated copies, for setTuningTexts.
    char* scale = text_;
    char* mapping = text_ + kMaxTuningText;
    static_assert(sizeof text_ >= 2 * kMaxTuningText);
    // A null text counts as empty whatever its length field says, and an empty copy asks
    // setTuningTexts for the default.
    const size_t sl = r.scale ? size_t(r.scaleLength) : 0, ml = r.keyMapping ? size_t(r.keyMappingLength) : 0;
    if (sl) memcpy(scale, r.scale, sl);
    scale[sl] = '\0';
    if (ml) memcpy(mapping, r.keyMapping, ml);
    mapping[ml] = '\0';
    // The last step that can refuse the request. The map is stored after it, so a bad tuning
    // leaves the controllers untouched as well.
    if (!setTuningTexts(scale, mapping, r.error, sizeof r.error)) return false;
    map_ = map;
    publishMap(false);
    return true;
}

bool PlayingSettings::setControllersText(const char* text, size_t length, bool keep, char* error, size_t capacity) {
    const std::lock_guard<std::recursive_mutex> hold(mutex_);
    // Reading into a fresh map is what keeps map_ whole when a line is bad.
    ControllerMap read;
    if (!readControllerMap(text, length, read, error, capacity)) return false;
    map_ = read;
    publishMap(keep);
    return true;
}

size_t PlayingSettings::controllersText(char* out, size_t capacity) const {
    return writeControllerMap(map_, out, capacity, nameOf_, user_);
}

void PlayingSettings::setHoldPedal(bool on, bool keep) {
    const std::lock_guard<std::recursive_mutex> hold(mutex_);
    map_.holdPedal = on;
    publishMap(keep);
    say(on ? "The sustain pedal holds notes" : "Controller 64 drives its parameters");
}

void PlayingSettings::resetControllers() {
    const std::lock_guard<std::recursive_mutex> hold(mutex_);
    // The pedal's choice is a field of the map and would be lost in the assignment below.
    const bool pedal = map_.holdPedal;
    map_ = instrument_.factoryControllers();
    map_.holdPedal = pedal;
    publishMap(true);
    say("Controllers reset to the factory map");
}

void PlayingSettings::learn(int index) {
    const std::lock_guard<std::recursive_mutex> hold(mutex_);
    // Cleared before the parameter is armed: in the other order, a controller arriving between the
    // two stores would be erased.
    learned_.store(-1, std::memory_order_release);
    // An index out of range, not just -1, is stored as -1 and so ends the waiting, without a
    // message.
    learnParam_.store(index >= 0 && index < kNumParams ? index : -1, std::memory_order_release);
    if (index < 0 || index >= kNumParams) return;
    char name[64] = {};
    if (nameOf_) nameOf_(user_, index, name, sizeof name);
    char what[kSettingsMessageSize];
    snprintf(what, sizeof what, "Waiting for a MIDI controller for %s", name);
    say(what);
}

void PlayingSettings::forget(int index) {
    const std::lock_guard<std::recursive_mutex> hold(mutex_);
    if (index < 0 || index >= kNumParams) return;
    // 0 marks a parameter without a controller, which is why applyLearned refuses controller 0.
    map_.controller[index] = 0;
    publishMap(true);
    char name[64] = {};
    if (nameOf_) nameOf_(user_, index, name, sizeof name);
    char what[kSettingsMessageSize];
    snprintf(what, sizeof what, "%s has no MIDI controller", name);
    say(what);
}

bool PlayingSettings::applyLearned() {
    if (learned_.load(std::memory_order_acquire) < 0) return false;  // the editor's idle asks often
    const std::lock_guard<std::recursive_mutex> hold(mutex_);
    // Read again under the lock, since learn or another applyLearned may have cleared it after the
    // first look.
    const int controller = learned_.load(std::memory_order_acquire);
    const int index = learning();
    if (controller < 0 || index < 0) return false;
    // The parameter goes first, so learnArmed stays false throughout. With learned_ cleared first,
    // the audio thread could take a second controller between the stores.
    learnParam_.store(-1, std::memory_order_release);
    learned_.store(-1, std::memory_order_release);
    // Both atomics are already cleared, so a refused controller ends the learning too and the
    // parameter must be armed again.
    if (controller < 1 || controller >= kMidiControllers) {
        say("Controller 0 cannot drive a parameter");
        return false;
    }
    // The map is indexed by parameter, so other parameters already on this controller keep it.
    map_.controller[index] = int8_t(controller);
    publishMap(true);
    char name[64] = {};
    if (nameOf_) nameOf_(user_, index, name, sizeof name);
    char what[kSettingsMessageSize];
    snprintf(what, sizeof what, "MIDI controller %d drives %s", controller, name);
    say(what);
    return true;
}

// The caller holds the mutex. The engine gets the map before the file is tried, so a failed write
// costs the keeping and not the sound. With keep, text_ is overwritten: a caller must be done with
// whatever it holds there.
void PlayingSettings::publishMap(bool keep) {
    instrument_.engine.setControllers(map_);
    if (!keep) return;
    const size_t n = controllersText(text_, sizeof text_);
    if (n == 0 || !services_.writeUserFile(kControllersFile, text_, n)) say("The controller map could not be kept");
}

void PlayingSettings::copyMessage(char* out, size_t capacity) const {
    const std::lock_guard<std::recursive_mutex> hold(mutex_);
    copyText(out, message_, capacity);
}

void PlayingSettings::say(const char* text) {
    copyText(message_, text, sizeof message_);
    // Raised after the text is written, so a reader who sees the new count and calls copyMessage
    // gets this message or a later one.
    messageSerial_.fetch_add(1, std::memory_order_acq_rel);
}

// Works out the notes before touching the instrument, so a scale and mapping that do not go
// together leave the tuning as it was. It stores neither; the caller does that once this returns
// true.
bool PlayingSettings::retune(const ScalaScale& scale, const KeyMapping& mapping, char* error, size_t capacity) {
    NoteFrequencies notes;
    if (!tuneNotes(scale, mapping, notes, error, capacity)) return false;
    instrument_.setTuning(&notes);
    return true;
}

void PlayingSettings::keepText(const char* file, const char* text) {
    // An empty text stands for the default, so its file is removed and the next loadUserFiles
    // finds none.
    const bool kept = text[0] ? services_.writeUserFile(file, text, strlen(text)) : services_.removeUserFile(file);
    if (!kept) say("The tuning could not be kept");
}

bool PlayingSettings::loadScale(const char* text, size_t length, const char* name, bool keep, char* error,
                                size_t capacity) {
    const std::lock_guard<std::recursive_mutex> hold(mutex_);
    char why[160];
    ScalaScale scale;
    if (length >= kMaxTuningText) {
        snprintf(error, capacity, "%s is too large for a scale", name);
        return false;
    }
    // The new scale is tried with the mapping in use. scale_ and scaleText_ change only after both
    // steps, so they keep describing what plays.
    if (!readScalaScale(text, length, scale, why, sizeof why) || !retune(scale, mapping_, why, sizeof why)) {
        snprintf(error, capacity, "%s, %s", name, why);
        return false;
    }
    scale_ = scale;
    memcpy(scaleText_, text, length);
    scaleText_[length] = '\0';
    if (keep) keepText(kScaleFile, scaleText_);
    char description[96];
    describeScale(scaleText_, description, sizeof description);
    char what[kSettingsMessageSize];
    snprintf(what, sizeof what, "Tuning: %s (%d notes)", description[0] ? description : name, scale.count);
    // A blank description line falls back to the file's name.
    say(what);
    return true;
}

bool PlayingSettings::loadKeyMapping(const char* text, size_t length, const char* name, bool keep, char* error,
                                     size_t capacity) {
    const std::lock_guard<std::recursive_mutex> hold(mutex_);
    char why[160];
    KeyMapping mapping;
    if (length >= kMaxTuningText) {
        snprintf(error, capacity, "%s is too large for a keyboard mapping", name);
        return false;
    }
    // The mirror of loadScale: the new mapping is tried with the scale in use.
    if (!readKeyMapping(text, length, mapping, why, sizeof why) || !retune(scale_, mapping, why, sizeof why)) {
        snprintf(error, capacity, "%s, %s", name, why);
        return false;
    }
    mapping_ = mapping;
    memcpy(mappingText_, text, length);
    mappingText_[length] = '\0';
    if (keep) keepText(kKeyMappingFile, mappingText_);
    char what[kSettingsMessageSize];
    snprintf(what, sizeof what, "Keyboard mapping: key %d sounds at %.3f Hz", mapping.reference, mapping.frequency);
    say(what);
    return true;
}

void PlayingSettings::standardTuning(bool keep) {
    const std::lock_guard<std::recursive_mutex> hold(mutex_);
    scale_ = equalTemperament();
    mapping_ = linearKeyMapping();
    // Emptied before keepText sees them, which takes an empty text as the order to remove the
    // file.
    scaleText_[0] = mappingText_[0] = '\0';
    instrument_.setTuning(nullptr);
    if (keep) {
        keepText(kScaleFile, scaleText_);
        keepText(kKeyMappingFile, mappingText_);
    }
    say("Standard tuning");
}

bool PlayingSettings::setTuningTexts(const char* scale, const char* mapping, char* error, size_t capacity) {
    const std::lock_guard<std::recursive_mutex> hold(mutex_);
    const size_t sl = strlen(scale), ml = strlen(mapping);
    // Starting from the defaults, not from scale_ and mapping_: a scale given alone plays with the
    // linear mapping, whatever mapping was loaded before.
    ScalaScale s = equalTemperament();
    KeyMapping m = linearKeyMapping();
    char why[160];
    if (sl >= kMaxTuningText || ml >= kMaxTuningText) {
        copyText(error, "the tuning is too large", capacity);
        return false;
    }
    if (sl && !readScalaScale(scale, sl, s, why, sizeof why)) {
        snprintf(error, capacity, "scale, %s", why);
        return false;
    }
    if (ml && !readKeyMapping(mapping, ml, m, why, sizeof why)) {
        snprintf(error, capacity, "keyboard mapping, %s", why);
        return false;
    }
    // Two empty texts skip retune, as standardTuning passes null in place of a note table. False
    // leaves the user's files alone.
    if (!sl && !ml) {
        standardTuning(false);
        return true;
    }
    if (!retune(s, m, why, sizeof why)) {
        snprintf(error, capacity, "keyboard mapping, %s", why);
        return false;
    }
    scale_ = s;
    mapping_ = m;
    // The extra byte carries the terminator; the size check above leaves room for it.
    memcpy(scaleText_, scale, sl + 1);
    memcpy(mappingText_, mapping, ml + 1);
    return true;
}

}  // namespace velmora
