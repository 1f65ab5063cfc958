// What the editor's menu does: library sounds into the current program, preset files in and
// out through the platform's dialogs, the manual and the About box, the editor's zoom. Runs on
// the editor's thread, after the menu has closed.
#pragma once

#include "core/params/programs/preset_file.h"
#include "core/plugin/synth_effect.h"

namespace velmora {

class MenuActions {
public:
    explicit MenuActions(SynthEffect& synth) : synth_(synth) {}

    void loadLibrarySound(int index);
    // A dialog for a file of the kind, then the file loaded (or the reason it was refused shown).
    void loadFile(PresetKind kind);
    // A dialog for a name, then the current program or the bank written there.
    void saveFile(PresetKind kind);
    // The controller map and the hold pedal's choice.
    void resetControllers();
    void toggleHoldPedal();
    bool holdPedal() const;
    // A dialog for a Scala scale or keyboard mapping, then the tuning from it (or the reason
    // it was refused, with the file's line, shown); standard tuning back.
    void loadTuning(bool keyMapping);
    void standardTuning();
    void openManual();
    void about();
    // The editor's zoom in percent, and the user's choice of it (the window follows at the next idle).
    int zoom() const;
    void setZoom(int percent);

private:
    void message(const char* text);

    SynthEffect& synth_;
    char lastPath_[2][kPathSize] = {};  // the last program and bank file, where the dialogs start
    char lastTuning_[2][kPathSize] = {};  // the last scale and keyboard mapping
};

}  // namespace velmora
