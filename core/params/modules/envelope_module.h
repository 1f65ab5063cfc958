// Row locals 554..563: attack, decay, sustain with a sine swing, release; times optionally
// following the host tempo. The rates are shared by all voices; each voice's level and stage
// are loaded into the working copy while the engine processes that voice.
#pragma once

#include "core/base/engine_timing.h"
#include "core/params/param_map.h"
#include "core/params/param_module.h"
#include "core/base/value_math.h"

namespace velmora {

class EnvelopeModule : public ParamModuleOf<kEnvelopeCount> {
public:
    EnvelopeModule(const EngineTiming* timing, int row) : ParamModuleOf(row), timing_(timing) {}
    void initRow();
    int32_t onChange(int local) override;

    // Level change per control tick for a span covered in time value t (0..1).
    double rate(double span, double t) const;
    // The time value of a tempo division chosen by t.
    double syncTime(double t) const;
    bool synchronized() const { return truncToInt(values[6]) != 0; }

    Relaxed<double> sustainLevel = 0.0;
    Relaxed<double> attackRate = 0.0;
    Relaxed<double> decayRate = 0.0;
    Relaxed<double> releaseRate = 0.0;
    Relaxed<double> sineRate = 0.0;
    Relaxed<double> sineAmount = 0.0;
    Relaxed<double> currentLevel = 0.0;
    Relaxed<double> currentStage = 0.0;

private:
    const EngineTiming* timing_;
};

}  // namespace velmora
