"""The verdict of one test preset's ctest run, in CTest's own words.

Usage: python3 tools/check-verdict.py PRESET CTEST_OUTPUT JUNIT SKIPS

The reason for each test that did not pass is the one CTest printed in its
closing lists ("The following tests FAILED:", "... did not run:"): Failed,
Timeout, Not Run, Skipped, Disabled and the like. The JUnit file that ctest
wrote gives the count of tests and each test's own output. Prints the
counts passed, failed, skipped on a line, then every failure with its
reason and its output's last 30 lines; appends the skips, with the message
the test printed, to SKIPS.
"""
import re
import sys
import xml.etree.ElementTree as ET

preset, output, junit, skips = sys.argv[1:]


def listed(text, heading):
    """NAME: REASON of the last such list ctest printed."""
    block = text.rpartition(f"\nThe following tests {heading}:\n")[2] if heading in text else ""
    return dict(re.findall(r"^\t *\d+ - (.+?) \(([^()]+)\)(?:[ \t].*)?$", block.split("\n\n")[0], re.M))


text = open(output, errors="replace").read()
failed, not_run = listed(text, "FAILED"), listed(text, "did not run")
cases = {case.get("name"): case for case in ET.parse(junit).iter("testcase")}
if not cases:
    sys.exit(f"{junit}: no test cases")
out = {name: (case.findtext("system-out") or "").splitlines() for name, case in cases.items()}
print(len(cases) - len(failed) - len(not_run), len(failed), len(not_run))
for name, reason in failed.items():
    why = "".join(": " + s.get("message") for s in cases[name].iter("skipped") if s.get("message"))
    print(f"--- {preset} {name}: {reason}{why}")
    print("".join(line + "\n" for line in out.get(name, [])[-30:]), end="")
with open(skips, "a") as file:
    for name, reason in not_run.items():
        said = [line for line in out.get(name, []) if line.startswith("SKIP")]
        file.write(f"  {preset} {name}: {(said or [reason])[-1]}\n")
