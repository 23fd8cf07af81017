"""The tests leave the user's terminal as it was. Runs the tests NAMES of
BUILD_DIR side by side, each with the command, environment and folder
CTest gives it (ctest --show-only=json-v1 on a copy of BUILD_DIR's
CTestTestfile.cmake files: run in BUILD_DIR itself, ctest would rewrite
the log of the run going on there), on a pseudo-terminal of its own
that is their controlling terminal and stdin, as a terminal is for ctest
run at a prompt; passes when they pass and `stty -g` reads the same there
after them as before. Usage: terminal_test.py CTEST BUILD_DIR NAME..."""
import json
import os
import pty
import re
import select
import shutil
import subprocess
import sys
import tempfile

TIME_LIMIT_S = 300


def copy_test_files(build, copy):
    """BUILD's CTestTestfile.cmake files, in COPY, each folder where it was."""
    folders = [""]
    while folders:
        folder = folders.pop()
        original = os.path.join(build, folder, "CTestTestfile.cmake")
        if not os.path.exists(original):  # a folder without tests
            continue
        os.makedirs(os.path.join(copy, folder), exist_ok=True)
        shutil.copy(original, os.path.join(copy, folder))
        with open(original) as text:
            below = re.findall(r'^subdirs\("([^"]*)"\)$', text.read(), re.M)
        folders += [os.path.join(folder, subfolder) for subfolder in below]


def commands(ctest, build, names):
    """(name, argv, environment, folder) of each test NAMES, in that order."""
    with tempfile.TemporaryDirectory() as copy:
        copy_test_files(build, copy)
        listing = subprocess.run([ctest, "--test-dir", copy, "--show-only=json-v1"],
                                 check=True, capture_output=True, text=True).stdout
        found = {}
        for test in json.loads(listing)["tests"]:
            properties = {p["name"]: p["value"] for p in test.get("properties", [])}
            environment = dict(os.environ)
            for setting in properties.get("ENVIRONMENT", []):
                key, _, value = setting.partition("=")
                environment[key] = value
            folder = properties["WORKING_DIRECTORY"]
            if os.path.commonpath([folder, copy]) == copy:  # the default, the test's folder
                folder = os.path.join(build, os.path.relpath(folder, copy))
            found[test["name"]] = (test["name"], test["command"], environment, folder)
    missing = [name for name in names if name not in found]
    if missing:
        sys.exit(f"FAIL: {build} has no test {' '.join(missing)}")
    return [found[name] for name in names]


def stty():
    return subprocess.run(["stty", "-g"], check=True, capture_output=True,
                          text=True).stdout.strip()


def on_terminal(tests, logs):
    """In the child, on the pseudo-terminal: runs the tests, says what it saw."""
    before = stty()
    running = []
    for name, argv, environment, folder in tests:
        log = open(os.path.join(logs, name + ".log"), "w")
        running.append((name, log, subprocess.Popen(
            argv, env=environment, cwd=folder, stdout=log, stderr=subprocess.STDOUT)))
    failed = []
    for name, log, process in running:
        try:
            status = process.wait(timeout=TIME_LIMIT_S)
        except subprocess.TimeoutExpired:
            process.kill()
            status = "timed out"
        log.close()
        if status != 0:
            failed.append(f"{name} ({status}): {open(log.name).read()[-2000:]}")
    after = stty()
    problems = failed
    if after != before:
        problems.append(f"the terminal was left changed: stty -g {before} before, {after} after")
    with open(os.path.join(logs, "verdict"), "w") as verdict:
        verdict.write("\n".join(problems))


def main():
    ctest, build, names = sys.argv[1], sys.argv[2], sys.argv[3:]
    tests = commands(ctest, build, names)
    with tempfile.TemporaryDirectory() as logs:
        child, terminal = pty.fork()
        if child == 0:
            try:
                on_terminal(tests, logs)
            finally:
                os._exit(0)
        # What the tests write to the terminal is read and dropped, so that
        # they never wait on a full one, until the child is done (a server
        # a test started may hold the terminal open longer).
        while os.waitpid(child, os.WNOHANG) == (0, 0):
            if select.select([terminal], [], [], 0.2)[0]:
                try:
                    os.read(terminal, 4096)
                except OSError:  # EIO: nothing holds the terminal any more
                    os.waitpid(child, 0)
                    break
        try:
            problems = open(os.path.join(logs, "verdict")).read()
        except FileNotFoundError:
            sys.exit("FAIL: the run on the pseudo-terminal gave no verdict")
    if problems:
        sys.exit("FAIL: " + problems)
    print(f"terminal: {', '.join(names)} side by side on a terminal leave it as it was")


main()
