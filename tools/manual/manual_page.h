// Fills the manual's template: every marker of the form <!--@NAME@--> is replaced by the
// fragment of that name.
#pragma once

#include <map>
#include <string>

namespace velmora::manual {

// Throws std::runtime_error for a marker without a fragment, or a fragment without a marker,
// so that the page and its generator cannot drift apart unnoticed.
std::string fillTemplate(const std::string& page, const std::map<std::string, std::string>& fragments);

// Text as HTML shows it: &, <, > and " as entities.
std::string escaped(const std::string& text);

}  // namespace velmora::manual
