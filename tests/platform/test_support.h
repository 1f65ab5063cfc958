// Helpers for the platform tests: temporary folders, files and environment changes that undo
// themselves.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/temp_folder.h"

namespace velmora::test {

// Sets (or, with nullopt, unsets) an environment variable until the end of the scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

// Changes the working folder until the end of the scope.
class ScopedWorkingFolder {
public:
    explicit ScopedWorkingFolder(const std::filesystem::path& folder);
    ~ScopedWorkingFolder();

private:
    std::filesystem::path previous_;
};

// Writes text to path, creating the folders on the way.
void writeFile(const std::string& path, const std::string& text);

std::string readFile(const std::string& path);

}  // namespace velmora::test
