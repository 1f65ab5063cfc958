/*
 * Fills a descriptor in one call; a and b serve twice, so 0 and 24 also become width 0 and height
 * 24.
 */
#include "core/params/param_desc.h"

#include "core/base/text_copy.h"

namespace velmora {

void ParamDesc::set(int32_t k, int32_t px, int32_t py, const char* n, const char* l, int32_t ctrl, int32_t a,
                    int32_t b, int32_t c) {
    kind = k;
    x = px;
    y = py;
    copyText(name, n);
    copyText(label, l);
    controller = ctrl;
    minimum = width = a;
    maximum = height = b;
    curve = c;
}

}  // namespace velmora
