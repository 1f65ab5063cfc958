// Row locals 564..575: four modulation slots, each a source scaled by a signed amount and added
// to one destination of the row.
#pragma once

#include "core/params/catalogue/row_catalogue.h"
#include "core/params/param_map.h"
#include "core/params/param_module.h"

namespace velmora {

enum ModSource : int {
    kSrcNone = 0, kSrcEnvRow1 = 1, kSrcEnvRow2 = 2, kSrcEnvRow3 = 3, kSrcPitchBend = 4, kSrcModWheel = 5,
    kSrcKeyPitch = 6, kSrcKeyVelocity = 7, kSrcMonoAftertouch = 8, kSrcPolyAftertouch = 9, kSrcFootPedal = 10,
    kSrcExpressionPedal = 11, kSrcBreath = 12, kSrcUserCc = 13, kSrcMouseX = 14, kSrcMouseY = 15,
};

enum ModDestination : int {
    kDstNone = 0, kDstSigPitch = 1, kDstSigWidth = 2, kDstSigVolume = 3, kDstFilterFrequency = 4,
    kDstFilterResonance = 5, kDstFilterVolume = 6, kDstPan = 7, kDstEnvAttack = 8, kDstEnvRelease = 9,
};

class ModulationModule : public ParamModuleOf<kModulationCount> {
public:
    explicit ModulationModule(int row) : ParamModuleOf(row) {}
    void initRow();
    int32_t onChange(int local) override;

    Relaxed<int> slotActive[kModSlots] = {};
    Relaxed<int> slotEnvelope[kModSlots] = {};  // the slot's source when it is an envelope (1..3), else 0
    // Source and destination of each slot as settled by its last change; always within the
    // tables (0 when the stored value lies outside them).
    Relaxed<int> slotSource[kModSlots] = {};
    Relaxed<int> slotDestination[kModSlots] = {};
    Relaxed<double> slotAmount[kModSlots] = {};

private:
    void settleSlot(int slot);
};

}  // namespace velmora
