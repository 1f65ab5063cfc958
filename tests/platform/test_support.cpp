/*
 * Implements the scope guards and file helpers used by the platform tests. Each guard saves the
 * old state before it changes anything and restores it in its destructor, so nested guards on one
 * variable unwind in reverse order.
 */
#include "tests/platform/test_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace velmora::test {


ScopedEnv::ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // The text is copied because setenv may invalidate the pointer from getenv. An unset variable
    // leaves previous_ empty, which the destructor tells apart from a variable set to "".
    if (const char* old = getenv(name)) previous_ = old;
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

ScopedEnv::~ScopedEnv() {
    if (previous_) {
        setenv(name_.c_str(), previous_->c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

ScopedWorkingFolder::ScopedWorkingFolder(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
}

ScopedWorkingFolder::~ScopedWorkingFolder() { std::filesystem::current_path(previous_); }

void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary);
    file << text;
    // A failed open also leaves the stream in a failed state, so this one check covers opening and
    // writing.
    if (!file) throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened gives an empty string, not an exception.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace velmora::test
