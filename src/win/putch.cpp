// Direct console output for Windows: the console itself, CONOUT$, opened
// here so that redirected standard handles do not matter. The console
// decides how BEL sounds (the user's sound and bell settings). Without a
// console the open fails and nothing happens.
#include "putch.h"

#include <windows.h>

int putch(int ch)
{
    HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE)
        return -1;
    const wchar_t character = static_cast<unsigned char>(ch);
    DWORD written = 0;
    const BOOL ok = WriteConsoleW(console, &character, 1, &written, nullptr);
    CloseHandle(console);
    return ok != FALSE && written == 1 ? static_cast<unsigned char>(ch) : -1;
}
