// Owns one loaded shared library: a dlopen handle, or an HMODULE on Windows.
#pragma once

#include <string>

namespace vsthost {

class SharedLibrary {
public:
    SharedLibrary() = default;
    ~SharedLibrary();
    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // dlopen with RTLD_NOW | RTLD_LOCAL (LoadLibraryA on Windows). On failure returns
    // false and puts dlerror()'s text (the Windows error code) into `error`.
    bool open(const std::string& path, std::string& error);
    void close();
    bool isOpen() const { return handle_ != nullptr; }

    // Address of an exported symbol, or null.
    void* symbol(const char* name) const;

private:
    void* handle_ = nullptr;
};

}  // namespace vsthost
