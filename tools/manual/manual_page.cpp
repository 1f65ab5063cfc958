/*
 * Builds a manual page in one left-to-right pass over the template: fillTemplate copies the text
 * between markers and puts each fragment in unchanged. Since fragments are not encoded here, plain
 * text must go through escaped before it becomes part of one.
 */
#include "tools/manual/manual_page.h"

#include <set>
#include <stdexcept>

namespace velmora::manual {

std::string fillTemplate(const std::string& page, const std::map<std::string, std::string>& fragments) {
    static const std::string kOpen = "<!--@", kClose = "@-->";
    std::string out;
    std::set<std::string> used;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t start = page.find(kOpen, pos);
        if (start == std::string::npos) break;
        const std::size_t end = page.find(kClose, start + kOpen.size());
        if (end == std::string::npos) throw std::runtime_error("the template has an unclosed marker");
        const std::string name = page.substr(start + kOpen.size(), end - start - kOpen.size());
        const auto fragment = fragments.find(name);
        if (fragment == fragments.end()) throw std::runtime_error("the template asks for an unknown table " + name);
        // Searching goes on in the template, not in the output, so marker-like text inside a
        // fragment is left alone.
        out.append(page, pos, start - pos);
        out += fragment->second;
        used.insert(name);
        pos = end + kClose.size();
    }
    out.append(page, pos, std::string::npos);
    // A name may fill several markers, but a fragment used by none is an error.
    for (const auto& [name, text] : fragments)
        if (!used.count(name)) throw std::runtime_error("the template has no place for the table " + name);
    return out;
}

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Each source character is translated once, so the ampersand of an added entity is not
        // escaped again.
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace velmora::manual
