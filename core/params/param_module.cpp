/*
 * Gives the base module's default reactions and passes drawing on to the owner.
 */
#include "core/params/param_module.h"

#include "core/params/module_owner.h"

namespace velmora {

// The derived class's arrays are not constructed yet at this point, so v and d may only be stored
// here, not read.
ParamModule::ParamModule(Relaxed<float>* v, ParamDesc* d, int count, int r) : values(v), descs(d), row(r), count_(count) {}

int32_t ParamModule::onChange(int) { return -1; }

ChangeResult ParamModule::change(int local) {
    const int32_t packed = onChange(local);
    if (desc(local).kind == kOptionMenu) return {};
    return ChangeResult::decode(packed);
}

void ParamModule::init(int, int) {}
void ParamModule::draw(int local, gui::CDrawContext* context) {
    if (owner && context) owner->drawModuleView(*this, local, *context);
}
int ParamModule::setNote(int, int note) { return note; }

}  // namespace velmora
