/*
 * Hands the keys' descriptors to describeKeys, placed at x, y.
 */
#include "core/params/modules/keyboard_module.h"

#include "core/params/catalogue/keyboard_catalogue.h"

namespace velmora {

void KeyboardModule::init(int x, int y) { describeKeys(descs, x, y); }

}  // namespace velmora
