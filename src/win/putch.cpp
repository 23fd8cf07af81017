// Direct console output for Windows: the console itself, CONOUT$, opened
// here so that redirected standard handles do not matter. The console
// decides how BEL sounds (the user's sound and bell settings). Without a
// console the open fails and nothing happens.
//
// The console rings BEL only with processed output; without it (as a
// full-screen program or a raw-output tool may leave the mode) BEL is drawn
// as a glyph and moves the cursor. So processed output is turned on for the
// one write and the mode is put back exactly as it was, whatever the write
// did. Where the mode cannot be read or set, nothing is written: a drawn BEL
// is worse than no bell.
#include "putch.h"

#include <windows.h>

namespace {

bool write_processed(HANDLE console, wchar_t character)
{
    DWORD mode = 0;
    if (GetConsoleMode(console, &mode) == FALSE)
        return false;
    const DWORD processed = mode | ENABLE_PROCESSED_OUTPUT;
    if (processed != mode && SetConsoleMode(console, processed) == FALSE)
        return false;
    DWORD written = 0;
    const bool ok =
        WriteConsoleW(console, &character, 1, &written, nullptr) != FALSE && written == 1;
    const bool restored = processed == mode || SetConsoleMode(console, mode) != FALSE;
    return ok && restored;
}

} // namespace

int putch(int ch)
{
    HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return -1;
    const bool ok = write_processed(console, static_cast<wchar_t>(static_cast<unsigned char>(ch)));
    CloseHandle(console);
    return ok ? static_cast<unsigned char>(ch) : -1;
}
