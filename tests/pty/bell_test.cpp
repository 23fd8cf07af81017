// The program on a real pseudo-terminal, read by a real terminal emulator:
// one bell, nothing else on the screen, the cursor where it was, status 0,
// however the caller started it and however busy the terminal is.
#include "session.h"
#include "terminal.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/time.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int rows = 24, cols = 80;
// Only a guard against a hang: 64 starts at once of a cross build under
// qemu, on a loaded machine, have taken over a second.
constexpr int time_limit_ms = 10000;
// The bell waits at most 100 ms for a busy terminal; the rest is room for
// starting the program on a loaded machine, still well short of a wait
// many times that long.
constexpr int busy_limit_ms = 400;
// Well inside the 100 ms the bell waits, and well past the time the
// program takes to start and begin its wait.
constexpr int pause_ms = 50;

// Set VORNEL_UNDER_TEST to try another build, such as an installed one.
std::string program()
{
    const char* other = std::getenv("VORNEL_UNDER_TEST");
    return other ? other : VORNEL_PATH;
}

// A full screen of text; the cursor ends in the bottom-right cell with a
// wrap pending, where any printed character would scroll.
std::string full_screen()
{
    std::string text;
    for (int row = 1; row <= rows; ++row) {
        std::string line = "row " + std::to_string(row) + " ";
        while (line.size() < cols)
            line += static_cast<char>('a' + (line.size() + row) % 26);
        text += "\x1b[" + std::to_string(row) + "H" + line;
    }
    return text;
}

std::string cursor_at(int row, int col) // 1-based
{
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

enum class Line {
    normal,
    suspended, // output stopped, as by XOFF
    paused,    // stopped, and started again pause_ms after the run begins
    full,      // the master unread, its queue filled to the brim
    busy,      // the master read at full speed while runs go on
    flooded,   // busy, and another process writes to it all along
};

struct Case {
    const char* name;
    std::string cursor = cursor_at(12, 40);
    Launch launch = {};
    Line line = Line::normal;
    int runs = 1;
    int bells = 1; // per run and copy
    bool bell_may_drop = false;
};

using D = Descriptor;
const std::vector<std::string> usual_env = {"TERM=xterm-256color", "PATH=/usr/bin:/bin",
                                            "LANG=C.UTF-8"};

std::vector<std::string> thousand_args()
{
    std::vector<std::string> args;
    for (int i = 0; i < 1000; ++i)
        args.push_back("argument-" + std::to_string(i));
    return args;
}

Launch as(Job job, D in = D::terminal, D out = D::terminal, D err = D::terminal)
{
    Launch launch;
    launch.env = usual_env;
    launch.job = job;
    launch.stdio[0] = in;
    launch.stdio[1] = out;
    launch.stdio[2] = err;
    return launch;
}

Launch with_stdio(D in, D out, D err) { return as(Job::foreground, in, out, err); }

Launch together(int copies)
{
    Launch launch = as(Job::foreground);
    launch.copies = copies;
    return launch;
}

Launch inheriting(void (*inherit)())
{
    Launch launch = as(Job::foreground);
    launch.inherit = inherit;
    return launch;
}

void set_mask(std::initializer_list<int> signals)
{
    sigset_t mask;
    sigemptyset(&mask);
    for (const int sig : signals)
        sigaddset(&mask, sig);
    sigprocmask(SIG_BLOCK, &mask, nullptr);
}

// What a parent can leave behind: execve keeps ignored signals, the mask,
// pending signals and the interval timer.
void alarm_ignored() { signal(SIGALRM, SIG_IGN); }
void alarm_blocked_and_pending()
{
    set_mask({SIGALRM});
    raise(SIGALRM);
}
void timer_armed()
{
    const itimerval every_300_ms = {{0, 300'000}, {0, 300'000}};
    setitimer(ITIMER_REAL, &every_300_ms, nullptr);
}
void job_signals_ignored()
{
    for (const int sig : {SIGTTOU, SIGHUP, SIGPIPE})
        signal(sig, SIG_IGN);
}
void job_signals_blocked() { set_mask({SIGTTOU, SIGHUP, SIGPIPE}); }

Launch with(std::vector<std::string> args, std::vector<std::string> env = usual_env)
{
    Launch launch = as(Job::foreground);
    launch.args = std::move(args);
    launch.env = std::move(env);
    return launch;
}

const Case cases[] = {
    {.name = "plain", .launch = with({})},
    {.name = "cursor_home", .cursor = cursor_at(1, 1), .launch = with({})},
    {.name = "cursor_last_column", .cursor = cursor_at(5, cols), .launch = with({})},
    {.name = "cursor_bottom_right", .cursor = cursor_at(rows, cols), .launch = with({})},
    {.name = "cursor_bottom_right_wrap_pending", .cursor = "", .launch = with({})},
    {.name = "two_runs", .launch = with({}), .runs = 2},
    {.name = "stdout_stderr_to_files", .launch = with_stdio(D::terminal, D::file, D::file)},
    {.name = "stdin_at_end_of_file", .launch = with_stdio(D::dev_null, D::file, D::file)},
    {.name = "stdin_closed", .launch = with_stdio(D::closed, D::terminal, D::terminal)},
    {.name = "stdout_closed", .launch = with_stdio(D::terminal, D::closed, D::terminal)},
    {.name = "stderr_closed", .launch = with_stdio(D::terminal, D::terminal, D::closed)},
    {.name = "all_closed", .launch = with_stdio(D::closed, D::closed, D::closed)},
    {.name = "thousand_arguments", .launch = with(thousand_args())},
    {.name = "odd_arguments",
     .launch = with({"", "--help", "--version", "-", "\xff\xfe\x80", "a\nb"})},
    {.name = "empty_environment", .launch = with({}, {})},
    {.name = "term_unset", .launch = with({}, {"PATH=/usr/bin:/bin"})},
    {.name = "term_dumb", .launch = with({}, {"TERM=dumb", "TERMINFO=/nonexistent"})},
    {.name = "no_controlling_terminal", .launch = as(Job::no_controlling_tty), .bells = 0},
    {.name = "background_job_tostop",
     .launch = as(Job::background_tostop, D::terminal, D::file, D::file)},
    {.name = "sixty_four_at_once", .launch = together(64), .line = Line::busy, .runs = 4},
    // The writer holds the terminal until the reader has taken its 64 KiB;
    // on a loaded machine the reader may sleep past the 100 ms the bell
    // waits, and that bell is dropped, as it must be: some get through.
    {.name = "beside_a_flooding_writer",
     .launch = with({}),
     .line = Line::flooded,
     .runs = 200,
     .bell_may_drop = true},
    {.name = "output_suspended",
     .launch = with({}),
     .line = Line::suspended,
     .runs = 3,
     .bell_may_drop = true},
    {.name = "output_paused_briefly", .launch = with({}), .line = Line::paused, .runs = 3},
    {.name = "line_not_draining",
     .launch = with({}),
     .line = Line::full,
     .runs = 3,
     .bell_may_drop = true},
    {.name = "suspended_alarm_ignored",
     .launch = inheriting(alarm_ignored),
     .line = Line::suspended,
     .bell_may_drop = true},
    {.name = "suspended_alarm_blocked_and_pending",
     .launch = inheriting(alarm_blocked_and_pending),
     .line = Line::suspended,
     .bell_may_drop = true},
    {.name = "suspended_timer_armed_by_parent",
     .launch = inheriting(timer_armed),
     .line = Line::suspended,
     .bell_may_drop = true},
    {.name = "suspended_job_signals_ignored",
     .launch = inheriting(job_signals_ignored),
     .line = Line::suspended,
     .bell_may_drop = true},
    {.name = "suspended_job_signals_blocked",
     .launch = inheriting(job_signals_blocked),
     .line = Line::suspended,
     .bell_may_drop = true},
    {.name = "terminal_hung_up", .launch = as(Job::hung_up, D::file, D::file, D::file), .bells = 0},
};

// Fills the terminal's output queue until it takes no more, even once the
// kernel has had time to pass what it holds on to the master's side; NUL
// bytes leave the screen alone when they finally arrive.
void fill_output_queue(int slave)
{
    const std::string zeros(4096, '\0');
    for (bool took = true; took;) {
        took = false;
        while (write(slave, zeros.data(), zeros.size()) > 0)
            took = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Another writer on the same terminal, as a build or a log scrolling in the
// background: blocking writes of 64 KiB of NUL bytes, one after another.
class Flood {
  public:
    explicit Flood(const std::string& slave_path)
    {
        const std::string zeros(65536, '\0');
        writer_ = fork();
        if (writer_ == 0) {
            const int tty = open(slave_path.c_str(), O_WRONLY | O_NOCTTY);
            while (write(tty, zeros.data(), zeros.size()) > 0) {}
            _exit(1);
        }
    }
    ~Flood()
    {
        kill(writer_, SIGKILL);
        waitpid(writer_, nullptr, 0);
    }
    Flood(const Flood&) = delete;
    Flood& operator=(const Flood&) = delete;

  private:
    pid_t writer_;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class Bell : public testing::TestWithParam<Case> {};

TEST_P(Bell, RingsOnceLeavesScreenExitsZero)
{
    const Case& c = GetParam();
    Terminal terminal(rows, cols);
    terminal.paint(full_screen() + c.cursor);
    const Screen before = terminal.screen();
    ASSERT_EQ(terminal.scrolled_lines, 0) << "the test's own screen scrolled";

    Launch launch = c.launch;
    launch.program = program();
    if (c.line == Line::busy || c.line == Line::flooded)
        terminal.keep_reading();
    std::optional<Flood> flood;
    if (c.line == Line::flooded)
        flood.emplace(terminal.slave_path());
    for (int run = 0; run < c.runs; ++run) {
        if (c.line == Line::suspended || c.line == Line::paused)
            tcflow(terminal.slave(), TCOOFF);
        std::jthread restart;
        if (c.line == Line::paused)
            restart = std::jthread([&terminal] {
                std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
                tcflow(terminal.slave(), TCOON);
            });
        if (c.line == Line::full)
            fill_output_queue(terminal.slave());

        const bool waits =
            c.line == Line::suspended || c.line == Line::paused || c.line == Line::full;
        const int limit_ms = waits ? busy_limit_ms : time_limit_ms;
        const Outcome outcome = ::run(launch, terminal, limit_ms);
        ASSERT_TRUE(outcome.ended) << "still running after " << limit_ms << " ms";
        ASSERT_FALSE(outcome.stopped) << "stopped by job control";
        EXPECT_EQ(outcome.exit_status, 0);
        for (int fd = 0; fd < 3; ++fd)
            EXPECT_EQ(outcome.files[fd], "") << "descriptor " << fd << " got output";

        if (c.line == Line::suspended)
            tcflow(terminal.slave(), TCOON);
    }
    flood.reset();
    if (c.launch.job == Job::hung_up)
        return; // nothing left to read the terminal with

    std::string received = terminal.drain();
    std::erase(received, '\0');
    const int expected = c.runs * c.launch.copies * c.bells;
    if (c.line == Line::flooded) {
        EXPECT_GT(terminal.bells, 0) << "no bell got past the other writer";
    }
    if (c.bell_may_drop) {
        EXPECT_LE(terminal.bells, expected);
        EXPECT_EQ(received, std::string(static_cast<size_t>(terminal.bells), '\a'));
    } else {
        EXPECT_EQ(terminal.bells, expected);
        EXPECT_EQ(received, std::string(static_cast<size_t>(expected), '\a'));
    }
    EXPECT_EQ(terminal.scrolled_lines, 0);
    const Screen after = terminal.screen();
    EXPECT_EQ(after.cursor_row, before.cursor_row);
    EXPECT_EQ(after.cursor_col, before.cursor_col);
    EXPECT_TRUE(after.rows == before.rows) << "screen contents changed";
}

INSTANTIATE_TEST_SUITE_P(Starts, Bell, testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
