// The system's file dialogs for preset files, and whole files read and replaced.
#pragma once

#include <cstddef>

#include "platform/services.h"

namespace velmora::windows_platform {

// As PlatformServices::presetDialog; owner is an HWND or null. Dialog failures show their
// error name in a message box captioned "!".
bool presetDialog(void* owner, FileDialogMode mode, PresetFileKind kind, char* path, size_t capacity);

// As PlatformServices::readFile and replaceFile.
bool readWholeFile(const char* path, unsigned char* data, size_t capacity, size_t& size);
bool replaceWholeFile(const char* path, const unsigned char* data, size_t size);

}  // namespace velmora::windows_platform
