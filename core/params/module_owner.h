// What the parameter modules ask of the instance that owns them: note learning, the manual, what
// the sample handlers need, and the drawings of the module windows (the editor's views).
#pragma once

#include "samples/row_sample.h"

namespace gui {
class CDrawContext;
}

namespace velmora {

class ParamModule;

class ModuleOwner {
public:
    // The next note played becomes the note of every armed note marker.
    virtual void armNoteLearn() = 0;
    virtual void requestManual() = 0;
    // Fills what the sample load button and window need beyond the module's own values.
    virtual void fillSampleContext(SampleEditContext& context) = 0;
    // The mouse buttons of the editor's edit in progress; both off for every other change. The
    // handlers clear a button they have acted on.
    virtual SampleEditButtons& sampleEditButtons() = 0;
    // Adds what the module window of the module's local shows.
    virtual void drawModuleView(ParamModule& module, int local, gui::CDrawContext& context) = 0;

protected:
    ~ModuleOwner() = default;
};

}  // namespace velmora
