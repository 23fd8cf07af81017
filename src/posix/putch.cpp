// Direct console output for POSIX: the controlling terminal, /dev/tty.
//
// The byte must reach the user's terminal whatever the caller did with
// descriptors 0-2, and the call must never stop or hang the process:
//   SIGTTOU blocked  a background job with "stty tostop" writes anyway
//                    instead of being stopped;
//   O_NOCTTY         never acquire a controlling terminal;
//   O_NONBLOCK       a free terminal takes the byte in one write.
// Without a controlling terminal the open fails and nothing happens.
//
// EAGAIN means busy: the kernel lets one writer at a time into a terminal
// and a non-blocking write only tries that lock (poll reports room, not
// the lock). So the byte waits its turn in a blocking write, which the
// kernel queues for the lock, and a timer bounds the wait:
//   F_SETFL          blocking, on the description this open made;
//   SIGALRM          a handler that does nothing, without SA_RESTART, then
//                    unblocked, so that the write fails with EINTR when the
//                    time is up, whatever the parent ignored or blocked
//                    (a pending one meets the handler, not the default);
//   ITIMER_REAL      100 ms, replacing any timer the parent armed, then
//                    every 10 ms in case the first expiry comes before the
//                    write has begun; disarmed once the write returns.
// Output suspended or a line that does not drain for that long drops the
// byte. Mask and handler are left as they are: the process exits next.
#include "putch.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

void time_is_up(int /*signal*/) {}

ssize_t write_in_turn(int tty, const unsigned char& byte)
{
    struct sigaction on_alarm = {};
    on_alarm.sa_handler = time_is_up;
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    const itimerval bound = {{0, 10'000}, {0, 100'000}};
    if (fcntl(tty, F_SETFL, 0) != 0 || sigaction(SIGALRM, &on_alarm, nullptr) != 0 ||
        sigprocmask(SIG_UNBLOCK, &alarm, nullptr) != 0 ||
        setitimer(ITIMER_REAL, &bound, nullptr) != 0)
        return -1;

    const ssize_t written = write(tty, &byte, 1);
    const itimerval disarmed = {};
    (void)setitimer(ITIMER_REAL, &disarmed, nullptr);
    return written;
}

} // namespace

int putch(int ch)
{
    sigset_t ttou;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    (void)sigprocmask(SIG_BLOCK, &ttou, nullptr);

    const int tty = open("/dev/tty", O_WRONLY | O_NOCTTY | O_NONBLOCK);
    if (tty < 0)
        return -1;

    const unsigned char byte = static_cast<unsigned char>(ch);
    ssize_t written = write(tty, &byte, 1);
    if (written < 0 && errno == EAGAIN)
        written = write_in_turn(tty, byte);

    (void)close(tty);
    return written == 1 ? byte : -1;
}
