// A kernel that reaches up to the host boundary.
#pragma once

#include "core/vst/aeffect.h"
#include "performance/voice.h"
