/*
 * Loads a shared library, looks up its symbols and unloads it, with one implementation for Windows
 * and one for dlopen platforms behind the same methods. A single handle is the whole state, and
 * null means nothing is loaded. Moving transfers the handle and nulls the source, so one library
 * reference is released once. Addresses obtained from symbol become invalid when close or the
 * destructor unloads the library.
 */
#include "host/shared_library.h"

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <cstdio>
#include <utility>

namespace vsthost {

SharedLibrary::~SharedLibrary() { close(); }

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    // Without this test, self-move would close the library and lose it.
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

#if defined(_WIN32)

bool SharedLibrary::open(const std::string& path, std::string& error) {
    // The previous library is released first, so a failed open leaves the object empty.
    close();
    handle_ = LoadLibraryA(path.c_str());
    if (handle_ == nullptr) {
        char reason[64];
        std::snprintf(reason, sizeof reason, "LoadLibrary failed (error %lu)", GetLastError());
        error = reason;
        return false;
    }
    return true;
}

void SharedLibrary::close() {
    if (handle_ != nullptr) {
        FreeLibrary(static_cast<HMODULE>(handle_));
        handle_ = nullptr;
    }
}

void* SharedLibrary::symbol(const char* name) const {
    if (handle_ == nullptr) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

#else

bool SharedLibrary::open(const std::string& path, std::string& error) {
    close();
    // Clears any earlier error text.
    dlerror();
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        // dlerror resets its state when read, so the text is fetched once and kept.
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "dlopen failed";
        return false;
    }
    return true;
}

void SharedLibrary::close() {
    if (handle_ != nullptr) {
        dlclose(handle_);
        handle_ = nullptr;
    }
}

void* SharedLibrary::symbol(const char* name) const {
    if (handle_ == nullptr) return nullptr;
    return dlsym(handle_, name);
}

#endif

}  // namespace vsthost
