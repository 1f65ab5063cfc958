/*
 * Frees both of a slot's buffers on destruction and keeps its error text terminated, cut to 255
 * characters, with null taken as empty.
 */
#include "samples/sample_slot.h"

#include <cstdlib>
#include <cstring>

namespace velmora {

SampleSlot::~SampleSlot() {
    free(data);
    free(retiredData);
}

void setSampleError(SampleSlot& slot, const char* text) {
    if (text == nullptr) text = "";
    const size_t length = strnlen(text, kSampleErrorTextSize - 1);
    memcpy(slot.errorText, text, length);
    slot.errorText[length] = '\0';
}

void closeSampleFile(SampleSlot& slot) { slot.file.close(); }

}  // namespace velmora
