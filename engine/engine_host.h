// What the engine asks of the plug-in around it: parameter changes that the host must hear of,
// note learning, the host's time information and the rows' samples.
#pragma once

#include "engine/sample_view.h"
#include "engine/transport.h"

namespace velmora {

class EngineHost {
public:
    virtual ~EngineHost() = default;
    // Sets a parameter and tells the host, as if the user had moved it.
    virtual void automate(int index, float value) = 0;
    // A note arrived while a note marker was armed.
    virtual void learnNote(int note) = 0;
    virtual bool noteLearnArmed() const = 0;
    // A controller message arrived while a parameter waited to learn its controller: the
    // message drives nothing else.
    virtual bool controllerLearnArmed() const { return false; }
    virtual void learnController(int controller) { (void)controller; }
    // The host's tempo and position now; false when the host tells nothing.
    virtual bool transport(Transport& out) = 0;
    // The sample a row plays during this block (taken once per block on the audio thread);
    // rowSamplesDone ends the block's use of all three.
    virtual SampleView rowSample(int row) = 0;
    virtual void rowSamplesDone() = 0;
    // Mixes the file chooser's preview into the block's outputs.
    virtual void mixPreview(float* left, float* right, int frames) = 0;
};

}  // namespace velmora
