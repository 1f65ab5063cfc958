// A fresh folder under the system's temporary folder for one test, removed with everything in
// it at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's canonical path, so paths built from it compare equal to resolved ones.
    const std::string& path() const { return path_; }
    // The full path of a name inside the folder (an absolute name stays as it is).
    std::string file(const std::string& name) const;
    std::string operator/(const std::string& name) const { return file(name); }
    // Writes bytes to a name in the folder and returns its full path.
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const;
    // Names of everything in the folder, sorted.
    std::vector<std::string> entries() const;

private:
    std::string path_;
};

}  // namespace velmora::test
