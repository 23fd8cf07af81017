"""Types a command at root's prompt in a tree, as a person would.

Usage: python3 tools/check-fresh-pty.py TREE HOME CLONE BOUND COMMAND ENVIRON OUTPUT

COMMAND runs by /bin/sh -c in CLONE of the chroot TREE, on a pseudo-terminal
of 80 by 24 that is its controlling terminal, as a login shell at a
terminal runs it: every signal at its default, none blocked, TERM set, and
only HOME, LANG, PATH, TERM and the NUL-separated NAME=VALUE entries of
ENVIRON in its environment. It must end within BOUND seconds, with status
0, and leave the terminal's settings as they were. apt's question, [Y/n],
is answered y when asked; a question left waiting 30 s, or an answer no
program reads, fails. The output goes to stdout without the terminal's
CRs, and as it came to OUTPUT. A failure's reason goes to stderr, with
status 1.
"""
import contextlib
import fcntl
import os
import re
import select
import signal
import struct
import sys
import termios
import time

tree, home, clone, bound, command, environ, output = sys.argv[1:]
env = dict(entry.split("=", 1) for entry in open(environ).read().split("\0") if entry)
env.update(HOME=home, LANG="C.UTF-8", TERM="xterm-256color",
           PATH="/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin")
raw = open(output, "wb")
os.chroot(tree)
os.chdir(clone)
master, slave = os.openpty()
fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
settings = termios.tcgetattr(slave)
child = os.fork()
if child == 0:
    os.close(master)
    os.login_tty(slave)
    os.closerange(3, 65536)
    # Python ignores SIGPIPE and SIGXFSZ, its callers may ignore or block
    # more, and execve keeps all that: a person's shell has none of it.
    for number in signal.valid_signals():
        with contextlib.suppress(OSError, ValueError):
            signal.signal(number, signal.SIG_DFL)
    signal.pthread_sigmask(signal.SIG_SETMASK, [])
    os.execve("/bin/sh", ["sh", "-c", command], env)


def stop(why):
    os.killpg(child, signal.SIGKILL)
    sys.exit(why)


start = heard = time.monotonic()
line, asked, answered, status = b"", None, None, None
while True:
    now = time.monotonic()
    if now - start > int(bound):
        stop(f"did not end within {bound} s")
    if select.select([master], [], [], 0.5)[0]:
        data = os.read(master, 65536)
        raw.write(data)
        os.write(1, data.replace(b"\r\n", b"\n"))
        line = re.split(rb"[\r\n]", line + data)[-1][-300:]
        if data.strip(b"y\r\n"):  # more than the echo of an answer
            asked = None
        heard = now
        continue
    if status is not None:
        break
    ended, code = os.waitpid(child, os.WNOHANG)
    if ended:
        status = os.waitstatus_to_exitcode(code)
        continue
    text = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]", "", line.decode(errors="replace"))
    if asked is None and now - heard >= 1 and re.search(r"(\?|:|[\[(]\w+(/\w+)+[\])]) ?$", text):
        asked, answered = text.strip(), re.search(r"\[Y/n\] ?$", text)
        if answered:
            os.write(master, b"y\r")
    elif asked is not None and now - heard >= 30:
        stop(f'was answered y at "{asked}", and did nothing more for 30 s' if answered else
             f'asked "{asked}", which nobody answers, and waited 30 s')
if status != 0:
    sys.exit(f"ended with status {status}")
if termios.tcgetattr(slave) != settings:
    sys.exit("changed the terminal's settings")
