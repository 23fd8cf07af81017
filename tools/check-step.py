"""Runs one step of tools/check, or one worker of tools/stress, as its
subreaper.

Usage: python3 tools/check-step.py COMMAND [ARGUMENT...]

COMMAND runs in a session of its own, away from the terminal's signals,
with the default dispositions that a background job lacks. What leaves its
session (a test's own) comes to this process, which ends all that is left
when the step ends, when it gets SIGTERM, or when its parent (tools/check
or tools/stress) dies by whatever signal (the parent's death signal): each
process gets SIGTERM, for its own cleanup, and SIGKILL 5 s on. The exit
status is the step's, or 128 + its signal.
"""
import contextlib
import ctypes
import os
import signal
import sys
import time

PR_SET_PDEATHSIG, PR_SET_CHILD_SUBREAPER = 1, 36


def children():
    return [int(pid) for task in os.listdir("/proc/self/task")
            for pid in open(f"/proc/self/task/{task}/children").read().split()]


def end(status):
    signal.signal(signal.SIGTERM, signal.SIG_IGN)
    termed, late = set(), time.monotonic() + 5
    while left := children():
        for pid in left:
            with contextlib.suppress(ProcessLookupError):
                if pid not in termed or time.monotonic() > late:
                    os.kill(pid, signal.SIGKILL if pid in termed else signal.SIGTERM)
            termed.add(pid)
        time.sleep(0.05)
        with contextlib.suppress(ChildProcessError):
            while os.waitpid(-1, os.WNOHANG)[0] > 0:
                pass
    sys.exit(status)


def main():
    libc = ctypes.CDLL(None)
    libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM, 0, 0, 0)
    signal.signal(signal.SIGTERM, lambda *_: end(143))
    signal.signal(signal.SIGHUP, signal.SIG_IGN)
    step = os.fork()
    if step == 0:
        os.setsid()
        for number in signal.valid_signals():
            with contextlib.suppress(OSError, ValueError):
                signal.signal(number, signal.SIG_DFL)
        signal.pthread_sigmask(signal.SIG_SETMASK, [])
        os.execvp(sys.argv[1], sys.argv[1:])
    while (waited := os.wait())[0] != step:
        pass
    code = os.waitstatus_to_exitcode(waited[1])
    end(128 - code if code < 0 else code)


main()
