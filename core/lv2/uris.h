// The URIs of the LV2 build: the plug-in, its UI and the keys of its state.
#pragma once

#define VELMORA_LV2_URI "urn:morvex:velmora"
#define VELMORA_LV2_UI_URI VELMORA_LV2_URI "#ui"
#define VELMORA_LV2_PRESET_PREFIX VELMORA_LV2_URI "#preset"
// The library's presets and their banks, by name: "#library-warm-pad", "#bank-bass".
#define VELMORA_LV2_LIBRARY_PREFIX VELMORA_LV2_URI "#library-"
#define VELMORA_LV2_BANK_PREFIX VELMORA_LV2_URI "#bank-"

// State: every program value (parameters 133..1869) as 32-bit little-endian floats.
#define VELMORA_LV2_STATE_VALUES VELMORA_LV2_URI "#values"
// State: row R's sample file (R = 1..3), mapped through the host's state:mapPath.
#define VELMORA_LV2_STATE_SAMPLE VELMORA_LV2_URI "#sample"
// State: the current program's number (0..32) and the 33 program names, one a line.
#define VELMORA_LV2_STATE_PROGRAM VELMORA_LV2_URI "#program"
#define VELMORA_LV2_STATE_NAMES VELMORA_LV2_URI "#programNames"
// State: the controller map and hold pedal (the user file's text), and the tuning: the Scala
// scale's and keyboard mapping's texts, empty for standard tuning.
#define VELMORA_LV2_STATE_CONTROLLERS VELMORA_LV2_URI "#controllers"
#define VELMORA_LV2_STATE_SCALE VELMORA_LV2_URI "#scale"
#define VELMORA_LV2_STATE_KEY_MAPPING VELMORA_LV2_URI "#keyMapping"
