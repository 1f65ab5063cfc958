// The one error a Standard MIDI File can give: what is wrong, and the byte where it was found.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace velmora::midi {

class SmfError : public std::runtime_error {
public:
    SmfError(const std::string& what, std::size_t offset)
        : std::runtime_error(what + " (at byte " + std::to_string(offset) + ")"), offset_(offset) {}

    std::size_t offset() const { return offset_; }

private:
    std::size_t offset_;
};

}  // namespace velmora::midi
