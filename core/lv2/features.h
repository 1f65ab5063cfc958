// A host feature's data by its URI, or null.
#pragma once

#include <cstring>

#include <lv2/core/lv2.h>

namespace velmora::lv2 {

inline const void* findFeature(const LV2_Feature* const* features, const char* uri) {
    for (int i = 0; features && features[i]; ++i)
        if (std::strcmp(features[i]->URI, uri) == 0) return features[i]->data;
    return nullptr;
}

}  // namespace velmora::lv2
