/*
 * Finds the fixed text of a common dialog error by a linear search through a constant table. The
 * pointer returned leads into static storage, so it stays valid and the caller must not free it.
 */
#include "platform/windows/dialog_error_texts.h"

namespace velmora::windows_platform {

namespace {

struct DialogError {
    uint32_t code;
    char text[16];  // padded with blanks to 15 characters
};

constexpr DialogError kDialogErrors[] = {
    {0x0001, "STRUCTSIZE\t    "},   // CDERR_STRUCTSIZE
    {0x0002, "INITIALIZATION "},   // CDERR_INITIALIZATION
    {0x0003, "NOTEMPLATE     "},   // CDERR_NOTEMPLATE
    {0x0004, "NOHINSTANCE    "},   // CDERR_NOHINSTANCE
    {0x0005, "LOADSTRFAILURE "},   // CDERR_LOADSTRFAILURE
    {0x0006, "FINDRESFAILURE "},   // CDERR_FINDRESFAILURE
    {0x0007, "LOADRESFAILURE "},   // CDERR_LOADRESFAILURE
    {0x0008, "LOCKRESFAILURE "},   // CDERR_LOCKRESFAILURE
    {0x0009, "MEMALLOCFAILURE"},   // CDERR_MEMALLOCFAILURE
    {0x000A, "MEMLOCKFAILURE "},   // CDERR_MEMLOCKFAILURE
    {0x000B, "NOHOOK         "},   // CDERR_NOHOOK
    {0x3001, "SUBCLASSFAILURE"},   // FNERR_SUBCLASSFAILURE
    {0x3002, "INVALIDFILENAME"},   // FNERR_INVALIDFILENAME
    {0x3003, "BUFFERTOOSMALL "},   // FNERR_BUFFERTOOSMALL
    {0xFFFF, "DIALOGFAILURE  "},   // CDERR_DIALOGFAILURE
};

// Checked at compile time: the zero must stand at index 15 and nowhere earlier, so a text with a
// blank too few stops the build. The first entry passes with 10 letters, a tab and 4 blanks.
constexpr bool allPadded() {
    for (const DialogError& error : kDialogErrors)
        for (int i = 0; i < 16; ++i)
            if ((error.text[i] == '\0') != (i == 15)) return false;
    return true;
}
static_assert(allPadded());

}  // namespace

const char* dialogErrorText(uint32_t code) {
    for (const DialogError& error : kDialogErrors)
        if (error.code == code) return error.text;
    // openSampleDialog shows no box on null, which is how a cancel stays silent.
    return nullptr;
}

}  // namespace velmora::windows_platform
