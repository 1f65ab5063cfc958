// Row locals 540..553: the row's filter, its post volume and the chain switch.
#pragma once

#include "core/params/param_map.h"
#include "core/params/param_module.h"

namespace velmora {

enum FilterType : int { kFilterOff = 0, kFilterLowPass = 1, kFilterHighPass = 2, kFilterBandPass = 3 };

class FilterModule : public ParamModuleOf<kFilterCount> {
public:
    explicit FilterModule(int row) : ParamModuleOf(row) {}
    void initRow();
    int32_t onChange(int local) override;

    // Coefficients, post volume and the inputs they came from belong to each voice.
    Relaxed<int> filterType = kFilterOff;
    Relaxed<int> chain = 0;
};

}  // namespace velmora
