// What velmora-render calls Velmora's parameters: a name that says where each one lives
// ("row 2 filter frequency", "row 1 mod 3 amount", "glide"), made from the parameter
// catalogue, and what values each one takes.
#pragma once

#include <string>
#include <vector>

namespace velmora::render {

struct CatalogueParam {
    std::string name;    // unique among all parameters
    bool everyday;       // a control on the editor's panel; not a key, a window or a hidden value
    int menuEntries;     // an option menu's length (its value picks an entry); 0 for other kinds
    bool anyNumber;      // a hidden value, which holds notes, positions or characters, not 0..1
};

// Every host parameter of Velmora, by index.
const std::vector<CatalogueParam>& catalogueParams();

}  // namespace velmora::render
