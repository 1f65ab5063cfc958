// The words shown for menu entries and stepped values: the editor's option menus and info
// display, the host's value texts and the LV2 ports' entries.
#pragma once

#include "core/params/catalogue/row_catalogue.h"

namespace velmora {

extern const char* const kSourceNames[kModSources];
extern const char* const kDestinationNames[kModDestinations];

// "off", "pulse", "saw", "noise", "sample"; "error" outside.
const char* signalTypeName(int type);
// "off", "low pass", "high pass", "band pass", "band reject", "distortion"; "error" outside.
const char* filterTypeName(int type);
// The entry's text, or "error" outside the list.
const char* sourceName(int index);
const char* destinationName(int index);

}  // namespace velmora
