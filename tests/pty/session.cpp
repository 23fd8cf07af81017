/*
 * Launches a program on a pseudo-terminal in a chosen job arrangement and reports how it ended.
 * run() creates the capture files and forks; the child leads a new session and, by job kind,
 * becomes the program, forks several copies of it, or waits for it as a background job. Setup
 * trouble in the child travels back as a reserved exit code, which run() turns into an exception
 * or the stopped flag. The capture files are read once the child has been reaped.
 */
#include "session.h"

#include "terminal.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// Exit codes of the helper processes, out of the program's own range.
constexpr int setup_failed = 120;
constexpr int job_stopped = 121;
constexpr int exec_failed = 122;

std::string read_all(int fd)
{
    std::string text;
    char chunk[512];
    // The program wrote through a descriptor sharing this file offset, so without the rewind the
    // read would start at the end.
    lseek(fd, 0, SEEK_SET);
    for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<size_t>(got));
    return text;
}

// Only descriptors 0-2 reach the program, as the case sets them.
[[noreturn]] void exec_program(const Launch& launch, const int file_fds[3], int tty)
{
    for (int fd = 0; fd < 3; ++fd) {
        switch (launch.stdio[fd]) {
        case Descriptor::terminal: dup2(tty, fd); break;
        case Descriptor::file: dup2(file_fds[fd], fd); break;
        case Descriptor::dev_null: dup2(open("/dev/null", O_RDWR | O_CLOEXEC), fd); break;
        case Descriptor::closed: break;
        }
    }
    // Closing comes after all the dup2 calls: a number freed earlier would be handed to the open
    // of /dev/null, and a later step could then close or overwrite it.
    for (int fd = 0; fd < 3; ++fd)
        if (launch.stdio[fd] == Descriptor::closed)
            close(fd);
    close_range(3, ~0U, 0);

    std::vector<char*> argv{const_cast<char*>(launch.program.c_str())};
    for (const auto& arg : launch.args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& var : launch.env)
        envp.push_back(const_cast<char*>(var.c_str()));
    envp.push_back(nullptr);
    // Runs in the child, so changed signal handling or timers never touch the test process.
    if (launch.inherit)
        launch.inherit();
    execve(launch.program.c_str(), argv.data(), envp.data());
    _exit(exec_failed);
}

// Starts the copies, lets them all go at once, and ends as the first copy
// that does not exit 0 (128 + the signal, if one killed it), or with 0.
[[noreturn]] void exec_copies(const Launch& launch, const int file_fds[3], int tty)
{
    // A single copy replaces the session leader itself; with more, the leader stays behind to
    // collect them.
    if (launch.copies == 1)
        exec_program(launch, file_fds, tty);
    int release[2];
    if (pipe2(release, O_CLOEXEC) != 0)
        _exit(setup_failed);
    for (int copy = 0; copy < launch.copies; ++copy) {
        const pid_t pid = fork();
        if (pid < 0)
            _exit(setup_failed);
        if (pid == 0) {
            // A write end left open in any copy would keep the others from ever seeing end of
            // file.
            close(release[1]);
            char byte;
            (void)!read(release[0], &byte, 1); // end of file: go
            exec_program(launch, file_fds, tty);
        }
    }
    close(release[1]);
    int first_failure = 0;
    // wait() fails once no copy is left, which ends the loop. A copy killed by SIGALRM (14) counts
    // as 142.
    for (int status; wait(&status) > 0;) {
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (first_failure == 0)
            first_failure = code;
    }
    _exit(first_failure);
}

// The child: a new session, then the job it was asked to be.
[[noreturn]] void start_job(const Launch& launch, Terminal& terminal, const int file_fds[3], int go)
{
    if (setsid() < 0)
        _exit(setup_failed);
    if (launch.job == Job::no_controlling_tty) {
        const int tty = open(terminal.slave_path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        exec_program(launch, file_fds, tty);
    }
    // Opened without O_NONBLOCK, unlike the Terminal's own slave descriptor, so the program's
    // writes can block here.
    const int tty = open(terminal.slave_path().c_str(), O_RDWR | O_CLOEXEC);
    if (tty < 0 || ioctl(tty, TIOCSCTTY, 0) != 0)
        _exit(setup_failed);

    if (launch.job == Job::hung_up) {
        signal(SIGHUP, SIG_IGN); // as nohup would
        char byte = 'r';
        if (write(go, &byte, 1) != 1 ||
            read(go, &byte, 1) != 1) // the parent hangs up, then says go
            _exit(setup_failed);
        exec_program(launch, file_fds, tty);
    }
    if (launch.job == Job::foreground)
        exec_copies(launch, file_fds, tty);

    termios mode;
    tcgetattr(tty, &mode);
    mode.c_lflag |= TOSTOP;
    tcsetattr(tty, TCSANOW, &mode);
    const pid_t job = fork();
    if (job == 0) {
        setpgid(0, 0);
        exec_program(launch, file_fds, tty);
    }
    // Set on both sides of the fork, so the job is in its own group whichever process runs first.
    setpgid(job, job);
    int status;
    // WUNTRACED makes a stop by SIGTTOU return here too; otherwise a stopped job would be waited
    // for until the time limit.
    if (waitpid(job, &status, WUNTRACED) != job)
        _exit(setup_failed);
    if (WIFSTOPPED(status)) {
        kill(job, SIGKILL);
        _exit(job_stopped);
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : setup_failed);
}

} // namespace

Outcome run(const Launch& launch, Terminal& terminal, int timeout_ms)
{
    int file_fds[3] = {-1, -1, -1};
    for (int fd = 0; fd < 3; ++fd) {
        if (launch.stdio[fd] == Descriptor::file) {
            FILE* file = tmpfile();
            // The duplicate keeps the temporary file alive after fclose.
            file_fds[fd] = fcntl(fileno(file), F_DUPFD_CLOEXEC, 0);
            fclose(file);
        }
    }
    int go[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, go) != 0)
        throw std::runtime_error("socketpair");

    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork");
    if (child == 0) {
        close(go[0]);
        start_job(launch, terminal, file_fds, go[1]);
    }
    // With this end closed, a child that dies before reporting ready gives end of file below
    // instead of a hang.
    close(go[1]);
    if (launch.job == Job::hung_up) {
        char byte;
        if (read(go[0], &byte, 1) == 1) { // it holds the terminal now
            terminal.hang_up();
            (void)!write(go[0], "g", 1);
        }
    }
    close(go[0]);

    Outcome outcome;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!(outcome.ended = waitpid(child, &status, WNOHANG) == child)) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(-child, SIGKILL); // its process group, copies and all
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // After death by a signal, ended is true but exit_status stays -1.
    if (outcome.ended && WIFEXITED(status)) {
        outcome.stopped = WEXITSTATUS(status) == job_stopped;
        if (WEXITSTATUS(status) == setup_failed)
            throw std::runtime_error("could not set up the job");
        if (WEXITSTATUS(status) == exec_failed)
            throw std::runtime_error("cannot execute " + launch.program);
        if (!outcome.stopped)
            outcome.exit_status = WEXITSTATUS(status);
    }
    for (int fd = 0; fd < 3; ++fd) {
        if (file_fds[fd] >= 0) {
            outcome.files[fd] = read_all(file_fds[fd]);
            close(file_fds[fd]);
        }
    }
    return outcome;
}
