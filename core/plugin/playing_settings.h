// How the instance is played, beside its programs: the MIDI controller map (with learning and
// the hold pedal's choice) and the tuning (a Scala scale and keyboard mapping). Both are kept
// for the user in their own files, loaded when the instance starts, and travel as text in a
// song's state. Every call but the audio thread's two hooks is for threads outside processing.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "core/plugin/playing_settings_request.h"
#include "engine/instrument.h"
#include "performance/controller_map.h"
#include "performance/scala_tuning.h"

namespace velmora {

class PlatformServices;

constexpr char kControllersFile[] = "controllers";
constexpr char kScaleFile[] = "tuning.scl";
constexpr char kKeyMappingFile[] = "tuning.kbm";
constexpr size_t kMaxTuningText = 64 * 1024;
constexpr size_t kMaxControllerText = 192 * 1024;
constexpr size_t kSettingsMessageSize = 256;

class PlayingSettings {
public:
    using NameOf = void (*)(void* user, int index, char* name, size_t capacity);
    PlayingSettings(Instrument& instrument, PlatformServices& services, NameOf nameOf, void* user);

    // The user's files, where they exist; a damaged one is reported in message() and ignored.
    void loadUserFiles();
    // Whether the user's controller file was there: a standalone turns the pedal on without one.
    bool hadUserControllers() const { return hadUserControllers_; }

    // --- controllers ---
    const ControllerMap& controllers() const { return map_; }
    // A map as text (the user file's format). keep: also into the user's file. A damaged text
    // changes nothing: false, with its line in error.
    bool setControllersText(const char* text, size_t length, bool keep, char* error, size_t capacity);
    size_t controllersText(char* out, size_t capacity) const;
    void setHoldPedal(bool on, bool keep = true);
    bool holdPedal() const { return map_.holdPedal; }
    void resetControllers();  // the factory map, the pedal's choice kept
    // The next controller message (any channel) drives this parameter; -1 stops waiting.
    void learn(int index);
    int learning() const { return learnParam_.load(std::memory_order_acquire); }
    void forget(int index);
    // Applies a controller learned by the audio thread; true when one was.
    bool applyLearned();

    // --- audio thread ---
    bool learnArmed() const { return learning() >= 0 && learned_.load(std::memory_order_acquire) < 0; }
    void learned(int controller) { learned_.store(controller, std::memory_order_release); }

    // --- tuning ---
    // name: the file's name, for messages. On a damaged file the tuning stays as it was and the
    // message names the line.
    bool loadScale(const char* text, size_t length, const char* name, bool keep, char* error, size_t capacity);
    bool loadKeyMapping(const char* text, size_t length, const char* name, bool keep, char* error, size_t capacity);
    void standardTuning(bool keep = true);
    const char* scaleText() const { return scaleText_; }       // empty: twelve-tone equal
    const char* keyMappingText() const { return mappingText_; }  // empty: the linear mapping
    // Both at once, as a song's state holds them (an empty text for none).
    bool setTuningTexts(const char* scale, const char* mapping, char* error, size_t capacity);

    // A run's settings from a host of ours, none of them kept for the user; all or nothing.
    bool apply(PlayingSettingsRequest& request);

    // What the info display shows of the latest change, and its count of changes so far.
    // Copied under the settings' lock: another thread may be writing a new one.
    void copyMessage(char* out, size_t capacity) const;
    uint32_t messageSerial() const { return messageSerial_.load(std::memory_order_acquire); }

private:
    void publishMap(bool keep);
    void say(const char* text);
    bool retune(const ScalaScale& scale, const KeyMapping& mapping, char* error, size_t capacity);
    void keepText(const char* file, const char* text);

    // The editor's thread, the host's (a song's state) and a standalone's may change the
    // settings; the audio thread never takes this.
    mutable std::recursive_mutex mutex_;
    Instrument& instrument_;
    PlatformServices& services_;
    NameOf nameOf_;
    void* user_;
    ControllerMap map_;
    std::atomic<int> learnParam_{-1};
    std::atomic<int> learned_{-1};
    bool hadUserControllers_ = false;
    ScalaScale scale_;
    KeyMapping mapping_;
    char scaleText_[kMaxTuningText] = {};
    char mappingText_[kMaxTuningText] = {};
    char text_[kMaxControllerText] = {};
    char message_[kSettingsMessageSize] = {};
    std::atomic<uint32_t> messageSerial_{0};
};

// Twelve-tone equal temperament as a scale.
ScalaScale equalTemperament();

}  // namespace velmora
