// Runs vornel.exe on this program's own console, one case of the table at a
// time, and checks that each run leaves the console as it found it: every
// cell, the cursor, the window and the output mode, and that the next write
// lands where it would have without the run. The console's bell cannot be
// seen from here, so before each case a "case NAME beeps N" line goes to
// stderr, where wine's console host reports each bell it rings; the caller
// counts them. Two calibration rows write BEL from here instead, with
// processed output on and off, so a console that stopped drawing BEL without
// processed output would show as a failure. Two rows start vornel.exe as a
// service or a GUI program may: detached, with no console at all (no bell),
// and with a console of its own that has no window (one bell).
// Usage: console_parent.exe VORNEL.EXE (a Windows path); exit status 0 when
// every row passes. No std::string: the static libstdc++ of mingw-w64's
// GCC 16 lacks its move constructor.
#include <cstdio>
#include <cwchar>
#include <vector>
#include <windows.h>

namespace {

enum class Cursor { middle, last_cell, pending_wrap };
enum class Source { vornel, own_bel };

struct Case {
    const char* name;
    DWORD mode;
    Cursor cursor;
    Source bel;
    bool drawn;         // BEL is expected on the screen: no bell, cells or cursor change
    DWORD creation = 0; // CreateProcess flags for vornel.exe
};

constexpr DWORD processed = ENABLE_PROCESSED_OUTPUT;
constexpr DWORD wrap = ENABLE_WRAP_AT_EOL_OUTPUT;
constexpr DWORD vt = ENABLE_VIRTUAL_TERMINAL_PROCESSING;
constexpr DWORD no_auto_return = DISABLE_NEWLINE_AUTO_RETURN;

constexpr Case cases[] = {
    {"0x0/middle", 0, Cursor::middle, Source::vornel, false},
    {"0x0/last", 0, Cursor::last_cell, Source::vornel, false},
    {"0x1/middle", processed, Cursor::middle, Source::vornel, false},
    {"0x1/last", processed, Cursor::last_cell, Source::vornel, false},
    {"0x2/middle", wrap, Cursor::middle, Source::vornel, false},
    {"0x2/last", wrap, Cursor::last_cell, Source::vornel, false},
    {"0x3/middle", processed | wrap, Cursor::middle, Source::vornel, false},
    {"0x3/last", processed | wrap, Cursor::last_cell, Source::vornel, false},
    {"0x6/middle", wrap | vt, Cursor::middle, Source::vornel, false},
    {"0x6/last", wrap | vt, Cursor::last_cell, Source::vornel, false},
    {"0x7/middle", processed | wrap | vt, Cursor::middle, Source::vornel, false},
    {"0x7/last", processed | wrap | vt, Cursor::last_cell, Source::vornel, false},
    {"0xD/middle", processed | vt | no_auto_return, Cursor::middle, Source::vornel, false},
    {"0xD/last", processed | vt | no_auto_return, Cursor::last_cell, Source::vornel, false},
    {"0xF/middle", processed | wrap | vt | no_auto_return, Cursor::middle, Source::vornel, false},
    {"0xF/last", processed | wrap | vt | no_auto_return, Cursor::last_cell, Source::vornel, false},
    // The parent's own write into the last cell: where the console delays
    // the wrap (wine does with virtual terminal processing) it is left
    // pending, and the parent's next write shows whether the run kept it.
    {"0x2/pending-wrap", wrap, Cursor::pending_wrap, Source::vornel, false},
    {"0x3/pending-wrap", processed | wrap, Cursor::pending_wrap, Source::vornel, false},
    {"0x6/pending-wrap", wrap | vt, Cursor::pending_wrap, Source::vornel, false},
    {"0x7/pending-wrap", processed | wrap | vt, Cursor::pending_wrap, Source::vornel, false},
    {"0xF/pending-wrap", processed | wrap | vt | no_auto_return, Cursor::pending_wrap,
     Source::vornel, false},
    // Calibration: the console itself rings BEL only with processed output.
    {"calibration/processed", processed | wrap, Cursor::middle, Source::own_bel, false},
    {"calibration/unprocessed", wrap, Cursor::middle, Source::own_bel, true},
    // Started without this console; either way this one is left alone.
    {"detached", processed | wrap, Cursor::middle, Source::vornel, false, DETACHED_PROCESS},
    {"no-window", processed | wrap, Cursor::middle, Source::vornel, false, CREATE_NO_WINDOW},
};

int expected_beeps(const Case& c) { return c.drawn || c.creation == DETACHED_PROCESS ? 0 : 1; }

struct Screen {
    COORD cursor{};
    SMALL_RECT window{};
    DWORD mode = 0;
    std::vector<wchar_t> cells;
};

bool operator==(COORD a, COORD b) { return a.X == b.X && a.Y == b.Y; }

bool operator==(SMALL_RECT a, SMALL_RECT b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

Screen read_screen(HANDLE console)
{
    Screen screen;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(console, &info);
    screen.cursor = info.dwCursorPosition;
    screen.window = info.srWindow;
    GetConsoleMode(console, &screen.mode);
    screen.cells.resize(static_cast<size_t>(info.dwSize.X) * info.dwSize.Y);
    DWORD read = 0;
    ReadConsoleOutputCharacterW(console, screen.cells.data(),
                                static_cast<DWORD>(screen.cells.size()), {0, 0}, &read);
    screen.cells.resize(read);
    return screen;
}

void write(HANDLE console, const wchar_t* text)
{
    DWORD written = 0;
    WriteConsoleW(console, text, static_cast<DWORD>(wcslen(text)), &written, nullptr);
}

// Sets the case's mode, fills the whole buffer with text in which no two
// rows are alike (so that a scroll shows) and places the cursor.
bool prepare(HANDLE console, const Case& c)
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(console, &info) == FALSE ||
        SetConsoleMode(console, c.mode) == FALSE)
        return false;
    std::vector<wchar_t> text(static_cast<size_t>(info.dwSize.X) * info.dwSize.Y);
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<wchar_t>(L'a' + (i % info.dwSize.X + i / info.dwSize.X) % 26);
    DWORD written = 0;
    WriteConsoleOutputCharacterW(console, text.data(), static_cast<DWORD>(text.size()), {0, 0},
                                 &written);
    const SMALL_RECT w = info.srWindow;
    const COORD middle = {static_cast<SHORT>((w.Left + w.Right) / 2),
                          static_cast<SHORT>((w.Top + w.Bottom) / 2)};
    const COORD last = {w.Right, w.Bottom};
    if (SetConsoleCursorPosition(console, c.cursor == Cursor::middle ? middle : last) == FALSE)
        return false;
    if (c.cursor == Cursor::pending_wrap)
        write(console, L"W");
    return written == text.size();
}

// Rings per the row; returns vornel.exe's exit status (0 for the parent's
// own BEL), or -1 when it could not be run or did not end.
long ring(HANDLE console, const Case& c, const char* vornel)
{
    if (c.bel == Source::own_bel) {
        write(console, L"\a");
        return 0;
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    char command[MAX_PATH + 3];
    if (snprintf(command, sizeof command, "\"%s\"", vornel) >= int(sizeof command))
        return -1;
    // Tried twice: wine 8 fails a start now and then, before the program
    // runs (wine_test.sh says which).
    bool started = false;
    for (int attempt = 0; attempt < 2 && !started; ++attempt)
        started = CreateProcessA(vornel, command, nullptr, nullptr, FALSE, c.creation, nullptr,
                                 nullptr, &startup, &process) != FALSE;
    if (!started)
        return -1;
    DWORD status = 0;
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        status = static_cast<DWORD>(-1);
    } else {
        GetExitCodeProcess(process.hProcess, &status);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<long>(status);
}

struct Difference {
    char text[160] = "";
    bool none() const { return text[0] == '\0'; }
};

// Names the first difference between two screens; none() when they are alike.
Difference difference(const Screen& a, const Screen& b)
{
    Difference d;
    if (!(a.cursor == b.cursor))
        snprintf(d.text, sizeof d.text, "cursor %d,%d -> %d,%d", a.cursor.X, a.cursor.Y, b.cursor.X,
                 b.cursor.Y);
    else if (!(a.window == b.window))
        snprintf(d.text, sizeof d.text, "window top %d -> %d", a.window.Top, b.window.Top);
    else if (a.mode != b.mode)
        snprintf(d.text, sizeof d.text, "mode 0x%lX -> 0x%lX", a.mode, b.mode);
    else if (a.cells != b.cells) {
        size_t i = 0;
        while (i < a.cells.size() && i < b.cells.size() && a.cells[i] == b.cells[i])
            ++i;
        snprintf(d.text, sizeof d.text, "cell %zu: U+%04X -> U+%04X", i,
                 i < a.cells.size() ? unsigned(a.cells[i]) : 0U,
                 i < b.cells.size() ? unsigned(b.cells[i]) : 0U);
    }
    return d;
}

bool check(const char* name, const char* what, const Difference& diff)
{
    if (diff.none())
        return true;
    fprintf(stderr, "FAIL %s: %s: %s\n", name, what, diff.text);
    return false;
}

bool run_case(HANDLE console, const Case& c, const char* vornel)
{
    // What the parent's next write does without the run, for comparison.
    if (!prepare(console, c)) {
        fprintf(stderr, "FAIL %s: cannot set up mode 0x%lX\n", c.name, c.mode);
        return false;
    }
    write(console, L"Z");
    const Screen unrun = read_screen(console);

    prepare(console, c); // as above
    const Screen before = read_screen(console);
    fprintf(stderr, "case %s beeps %d\n", c.name, expected_beeps(c));
    const long status = ring(console, c, vornel);
    const Screen after = read_screen(console);
    if (status != 0) {
        fprintf(stderr, "FAIL %s: status %ld\n", c.name, status);
        return false;
    }
    if (c.drawn) {
        const bool drawn = !difference(before, after).none();
        if (!drawn)
            fprintf(stderr, "FAIL %s: BEL left the screen as it was\n", c.name);
        return drawn;
    }
    write(console, L"Z");
    const Screen next = read_screen(console);
    return check(c.name, "the console changed", difference(before, after)) &&
           check(c.name, "the next write", difference(unrun, next));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: console_parent VORNEL.EXE\n");
        return 2;
    }
    HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "FAIL: no console\n");
        return 1;
    }
    int failed = 0;
    for (const Case& c : cases)
        failed += run_case(console, c, argv[1]) ? 0 : 1;
    SetConsoleMode(console, processed | wrap);
    CloseHandle(console);
    fprintf(stderr, "console: %d of %zu rows failed\n", failed, sizeof cases / sizeof cases[0]);
    return failed == 0 ? 0 : 1;
}
