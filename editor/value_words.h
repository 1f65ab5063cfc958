// The words the editor shows for menu entries and stepped values, shared by the option menus
// and the info display.
#pragma once

namespace velmora {

constexpr int kSourceCount = 16;
constexpr int kDestinationCount = 10;

extern const char* const kSourceNames[kSourceCount];
extern const char* const kDestinationNames[kDestinationCount];

// "off", "pulse", "saw", "noise", "sample"; "error" outside.
const char* signalTypeName(int type);
// "off", "low pass", "high pass", "band pass", "band reject", "distortion"; "error" outside.
const char* filterTypeName(int type);
// The entry's text, or "error" outside the list.
const char* sourceName(int index);
const char* destinationName(int index);

}  // namespace velmora
