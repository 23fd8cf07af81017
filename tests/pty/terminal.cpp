#include "terminal.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>
#include <vterm.h>

namespace {

// Written to the slave after the program ends; reading up to it from the
// master proves that everything the program wrote has arrived.
constexpr std::string_view sync_mark = "\x1b_terminal-test-sync\x1b\\";

void fail(const char* what) { throw std::runtime_error(what); }

int on_bell(void* user)
{
    ++static_cast<Terminal*>(user)->bells;
    return 1;
}

int on_scroll_off(int, const VTermScreenCell*, void* user)
{
    ++static_cast<Terminal*>(user)->scrolled_lines;
    return 1;
}

VTermScreenCallbacks make_callbacks()
{
    VTermScreenCallbacks callbacks{};
    callbacks.bell = on_bell;
    callbacks.sb_pushline = on_scroll_off;
    return callbacks;
}

const VTermScreenCallbacks callbacks = make_callbacks();

} // namespace

Terminal::Terminal(int rows, int cols) : vt_(vterm_new(rows, cols)), rows_(rows), cols_(cols)
{
    vterm_set_utf8(vt_, 1);
    VTermScreen* screen = vterm_obtain_screen(vt_);
    vterm_screen_set_callbacks(screen, &callbacks, this);
    vterm_screen_reset(screen, 1);

    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
        fail("posix_openpt");
    slave_path_ = ptsname(master_);
    // Non-blocking: this side writes only to fill the output queue and to
    // send the sync mark, and must never wait for the master to be read.
    slave_ = open(slave_path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (slave_ < 0)
        fail("open pty slave");
    const winsize size = {static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0,
                          0};
    ioctl(master_, TIOCSWINSZ, &size);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(master_, F_SETFL, O_NONBLOCK);
}

Terminal::~Terminal()
{
    hang_up();
    close(slave_);
    vterm_free(vt_);
}

void Terminal::paint(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

Screen Terminal::screen() const
{
    const VTermScreen* screen = vterm_obtain_screen(vt_);
    Screen shot;
    for (int row = 0; row < rows_; ++row) {
        std::u32string text;
        for (int col = 0; col < cols_; ++col) {
            VTermScreenCell cell;
            vterm_screen_get_cell(screen, {row, col}, &cell);
            text += cell.chars[0] ? static_cast<char32_t>(cell.chars[0]) : U' ';
        }
        shot.rows.push_back(text);
    }
    VTermPos cursor;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &cursor);
    shot.cursor_row = cursor.row;
    shot.cursor_col = cursor.col;
    return shot;
}

void Terminal::keep_reading()
{
    reader_ = std::jthread([this](const std::stop_token& stop) {
        std::string chunk(65536, '\0');
        while (!stop.stop_requested()) {
            pollfd ready = {master_, POLLIN, 0};
            if (poll(&ready, 1, 10) != 1)
                continue;
            const ssize_t got = read(master_, chunk.data(), chunk.size());
            if (got > 0)
                std::remove_copy(chunk.begin(), chunk.begin() + got, std::back_inserter(kept_),
                                 '\0');
        }
    });
}

std::string Terminal::drain()
{
    reader_ = {}; // stopped and joined: kept_ is this thread's again
    // The slave may be full (a test can fill it), so the mark goes out bit
    // by bit while the master is read.
    std::string_view unsent = sync_mark;
    std::string received = std::exchange(kept_, {});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!received.ends_with(sync_mark)) {
        if (std::chrono::steady_clock::now() > deadline)
            fail("terminal output did not arrive");
        if (!unsent.empty()) {
            const ssize_t sent = write(slave_, unsent.data(), unsent.size());
            if (sent > 0)
                unsent.remove_prefix(static_cast<size_t>(sent));
        }
        pollfd ready = {master_, POLLIN, 0};
        if (poll(&ready, 1, 10) == 1) {
            char chunk[4096];
            const ssize_t got = read(master_, chunk, sizeof chunk);
            if (got > 0)
                received.append(chunk, static_cast<size_t>(got));
        }
    }
    received.resize(received.size() - sync_mark.size());
    paint(received);
    return received;
}

void Terminal::hang_up()
{
    reader_ = {};
    if (master_ >= 0)
        close(master_);
    master_ = -1;
}
