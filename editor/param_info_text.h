// The info display's line about one parameter: its row, name and current value in words or
// numbers. The display's own value only picks the opening text.
#pragma once

#include <cstdint>

namespace velmora {

class SynthEffect;

// The display value that shows the product name.
constexpr float kOpeningText = -666.0f;
// The display value that shows the playing settings' latest message, for this long.
constexpr float kSettingsText = -667.0f;
constexpr uint32_t kSettingsMessageMs = 3000;
constexpr int kInfoTextSize = 256;

// Writes the text for the parameter synth->infoParam into text (kInfoTextSize bytes, arrives
// empty); value is the display's value. Changes nothing.
void paramInfoText(float value, char* text, void* synth);

}  // namespace velmora
