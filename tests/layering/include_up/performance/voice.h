// Voices that reach up to the engine.
#pragma once

#include "engine/engine.h"
