// The skin's colours: a charcoal body, raised row panels, pale warm screens and one warm
// accent for everything that lights up.
#pragma once

#include "resources/skin/canvas.h"

namespace skin::palette {

// Body and panels.
constexpr CColor kBodyTop = rgb(31, 32, 35);
constexpr CColor kBodyBottom = rgb(24, 25, 27);
constexpr CColor kHeader = rgb(20, 21, 23);
constexpr CColor kPanelTop = rgb(54, 55, 60);
constexpr CColor kPanelBottom = rgb(45, 46, 51);
constexpr CColor kPanelHighlight = rgb(80, 81, 87);
constexpr CColor kPanelShadow = rgb(13, 13, 15);
constexpr CColor kDivider = rgb(33, 34, 37);
constexpr CColor kDividerLight = rgb(64, 65, 71);
constexpr CColor kInset = rgb(40, 41, 45);  // the sunken block of the modulation slots

// Text.
constexpr CColor kLabel = rgb(204, 204, 208);
constexpr CColor kLabelDim = rgb(140, 141, 148);
constexpr CColor kTitle = rgb(222, 220, 212);
constexpr CColor kEngraveShadow = rgb(12, 12, 14);
constexpr CColor kScreenLegend = rgb(160, 154, 142);

// Screens (views, info display, range strips): pale warm grey in a dark bezel.
constexpr CColor kScreenTop = rgb(226, 222, 211);
constexpr CColor kScreenBottom = rgb(214, 210, 198);
constexpr CColor kScreenGrid = rgb(203, 198, 186);
constexpr CColor kBezelDark = rgb(10, 10, 12);
constexpr CColor kBezelLight = rgb(92, 93, 99);
// The info display's frame, as the editor draws it.
constexpr CColor kDisplayFrame = rgb(211, 211, 211);
constexpr CColor kScreenSeam = rgb(172, 169, 162);
// Option menu fields: black text on pale.
constexpr CColor kField = rgb(206, 202, 190);
constexpr CColor kFieldTop = rgb(190, 186, 174);

// Signal-flow paths: a mid-grey channel the dark row lines run in.
constexpr CColor kPathEdge = rgb(22, 22, 25);
constexpr CColor kPathFill = rgb(128, 125, 118);

// Knobs.
constexpr CColor kKnobShadow = rgb(8, 8, 9);
constexpr CColor kKnobSkirt = rgb(24, 24, 27);
constexpr CColor kKnobCapTop = rgb(98, 99, 106);
constexpr CColor kKnobCapBottom = rgb(50, 51, 56);
constexpr CColor kKnobCapFace = rgb(72, 73, 79);
constexpr CColor kKnobRim = rgb(132, 133, 140);
constexpr CColor kTick = rgb(128, 129, 136);
constexpr CColor kTickMajor = rgb(210, 208, 200);
constexpr CColor kDot = rgb(250, 232, 196);

// Slider slots and handles.
constexpr CColor kSlot = rgb(6, 6, 7);
constexpr CColor kSlotWell = rgb(22, 22, 25);
constexpr CColor kCapLight = rgb(222, 222, 226);
constexpr CColor kCapMid = rgb(178, 178, 184);
constexpr CColor kCapDark = rgb(92, 92, 98);
constexpr CColor kCapLine = rgb(30, 30, 34);

// Buttons.
constexpr CColor kButtonTop = rgb(84, 85, 92);
constexpr CColor kButtonBottom = rgb(58, 59, 65);
constexpr CColor kButtonText = rgb(206, 206, 212);
constexpr CColor kLitTop = rgb(255, 192, 100);
constexpr CColor kLitBottom = rgb(232, 140, 44);
constexpr CColor kLitText = rgb(48, 26, 4);

// The row accents: the hues of the row drawings, lifted to read on charcoal.
constexpr CColor kRowAccent[3] = {rgb(196, 62, 56), rgb(64, 168, 84), rgb(78, 120, 222)};
// The colours the row views draw in.
constexpr CColor kRowInk[3] = {rgb(111, 0, 0), rgb(0, 111, 0), rgb(0, 0, 111)};

// Keyboard.
constexpr CColor kIvoryTop = rgb(228, 225, 216);
constexpr CColor kIvoryBottom = rgb(250, 248, 242);
constexpr CColor kKeyGap = rgb(118, 116, 110);
constexpr CColor kEbonyTop = rgb(18, 18, 20);
constexpr CColor kEbonyFace = rgb(54, 54, 58);
constexpr CColor kPressedTop = rgb(236, 170, 88);
constexpr CColor kPressedBottom = rgb(250, 206, 142);
constexpr CColor kEbonyPressed = rgb(150, 92, 34);
constexpr CColor kFelt = rgb(96, 28, 30);

}  // namespace skin::palette
