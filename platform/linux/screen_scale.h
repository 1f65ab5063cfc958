// The factor the desktop asks applications to draw at: GDK_SCALE (a whole factor) when set,
// else the X resource Xft.dpi over 96.
#pragma once

namespace velmora::linux_platform {

// From the values themselves (null when unset): GDK_SCALE's whole number from 1 to 4, else the
// "Xft.dpi:" line of the resource text over 96; 1 when neither gives a factor.
double screenScaleFrom(const char* gdkScale, const char* resources);

// For this process's environment and the default display's resources, asked on a private
// connection; 1 without a display.
double screenScale();

}  // namespace velmora::linux_platform
