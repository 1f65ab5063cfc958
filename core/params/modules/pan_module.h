// The row's stereo position: equal-power gains from one value.
#pragma once

#include "core/params/param_map.h"
#include "core/params/param_module.h"

namespace velmora {

class PanModule : public ParamModuleOf<kPanCount> {
public:
    explicit PanModule(int row) : ParamModuleOf(row) {}
    void initRow();
    int32_t onChange(int local) override;

    // Sets pan and gains for position p (limited to 0..1).
    void setPosition(double p);

    Relaxed<double> pan = 0.5;
    Relaxed<double> leftGain = 0.7071067811865476;
    Relaxed<double> rightGain = 0.7071067811865476;
};

}  // namespace velmora
