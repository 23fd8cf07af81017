// Direct console output for POSIX: the controlling terminal, /dev/tty.
//
// The byte must reach the user's terminal whatever the caller did with
// descriptors 0-2, and the call must never stop or block the process:
//   SIGTTOU blocked  a background job with "stty tostop" writes anyway
//                    instead of being stopped;
//   O_NOCTTY         never acquire a controlling terminal;
//   O_NONBLOCK       suspended output (XOFF) or a line that does not drain
//                    drops the byte instead of hanging.
// Without a controlling terminal the open fails and nothing happens.
// The mask is left as is: the process exits right after.
#include "putch.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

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
    ssize_t written;
    do
        written = write(tty, &byte, 1);
    while (written < 0 && errno == EINTR);

    (void)close(tty);
    return written == 1 ? byte : -1;
}
