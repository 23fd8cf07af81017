// A pseudo-terminal whose master side feeds a libvterm screen: what a
// program writes to the slave ends up on a real terminal emulator's screen.
#ifndef VORNEL_TESTS_TERMINAL_H
#define VORNEL_TESTS_TERMINAL_H

#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct VTerm;

struct Screen {
    std::vector<std::u32string> rows;
    int cursor_row = 0;
    int cursor_col = 0;
    bool operator==(const Screen&) const = default;
};

class Terminal {
  public:
    Terminal(int rows, int cols);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Puts bytes on the screen as if they had been there before the test.
    void paint(std::string_view bytes);
    Screen screen() const;

    const std::string& slave_path() const { return slave_path_; }
    int slave() const { return slave_; } // non-blocking

    // From now on the master is read at full speed, as a terminal emulator
    // reads it, until drain(); NUL bytes, which a screen ignores, are not
    // kept, so that a test can flood the terminal with them.
    void keep_reading();
    // Reads everything written to the slave so far into the screen and
    // returns those bytes.
    std::string drain();
    // Closes the master side: the slave's session sees a hang-up.
    void hang_up();

    int bells = 0;
    int scrolled_lines = 0;

  private:
    VTerm* vt_;
    int rows_, cols_;
    int master_ = -1;
    int slave_ = -1;
    std::string slave_path_;
    std::jthread reader_; // while it runs, only it touches kept_
    std::string kept_;
};

#endif
