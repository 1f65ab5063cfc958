// The manual's list of the sound library: by category in menu order, one line a sound that
// says what plays in it and what the mod wheel and aftertouch do, read from its values.
#pragma once

#include <string>

namespace velmora::manual {

std::string libraryList();

}  // namespace velmora::manual
