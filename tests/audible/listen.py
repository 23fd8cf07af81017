"""Judges one boot of the audible test: the machine's report, the speaker's
recording cut into tone bursts, and the speaker switch-ons in QEMU's trace
of port writes, whose timestamps tell how long each tone lasts. Usage: listen.py CASES CASE SERIAL WAV TRACE [REJECT]"""
import array
import io
import re
import sys
import wave

PITCH_HZ = (700, 800)  # the console's bell: 750 Hz
LENGTH_MS = (100, 160)  # for HZ/8, 125 ms
QUIET = 1000  # amplitude below which a sample counts as silence
GAP_MS = 20  # a shorter silence does not split a burst


def recording(path):
    """The WAV file, with the sizes that QEMU 11 leaves 0 as it exits filled in."""
    data = bytearray(open(path, "rb").read())
    if data[:4] == b"RIFF" and data[4:8] == bytes(4):
        data[4:8] = (len(data) - 8).to_bytes(4, "little")
        at = data.find(b"data", 12)
        if at > 0:
            data[at + 4 : at + 8] = (len(data) - at - 8).to_bytes(4, "little")
    return io.BytesIO(data)


def bursts(path):
    """(start s, length ms, pitch Hz) of each non-silent stretch."""
    with wave.open(recording(path)) as wav:
        rate, channels = wav.getframerate(), wav.getnchannels()
        assert wav.getsampwidth() == 2, "16-bit samples expected"
        samples = array.array("h", wav.readframes(wav.getnframes()))[::channels]
    loud = [i for i, s in enumerate(samples) if abs(s) > QUIET]
    stretches, gap = [], rate * GAP_MS // 1000
    for i in loud:
        if stretches and i - stretches[-1][1] <= gap:
            stretches[-1][1] = i
        else:
            stretches.append([i, i])
    found = []
    for first, last in stretches:
        tone = samples[first : last + 1]
        crossings = [i for i in range(1, len(tone)) if (tone[i - 1] < 0) != (tone[i] < 0)]
        pitch = 0.0
        if len(crossings) > 2:
            pitch = (len(crossings) - 1) / 2 * rate / (crossings[-1] - crossings[0])
        found.append((first / rate, (last - first + 1) * 1000 / rate, pitch))
    return found


def switch_ons(path):
    """Writes to port 61h that set both speaker bits (PIT channel 2's gate and
    the speaker data). The driver writes one for every tone it starts, even
    over a tone still sounding, so bells in quick succession count apart."""
    with open(path, errors="replace") as trace:
        values = re.findall(r" value 0x([0-9a-f]+) size 1 name 'pcspk'", trace.read())
    return sum(int(value, 16) & 3 == 3 for value in values)


def sounding(path):
    """How long, in ms, each stretch of the speaker's sound lasts by the
    guest's own timing: from a write to port 61h that sets both speaker bits
    to the next one that clears either, timed by the trace (QEMU's -msg
    timestamp=on). A loaded host keeps that timing, which its audio capture
    does not: the recording of a 125 ms tone has come out 64 ms long."""
    lengths, since = [], None
    with open(path, errors="replace") as trace:
        writes = re.findall(r"@(\d+\.\d+):memory_region_ops_write .* value 0x([0-9a-f]+) size 1 name 'pcspk'",
                            trace.read())
    for at, value in writes:
        on = int(value, 16) & 3 == 3
        if on and since is None:
            since = float(at)
        elif not on and since is not None:
            lengths.append((float(at) - since) * 1000)
            since = None
    return lengths


def main(cases, case, serial, wav, trace, reject=None):
    row = next(line.split(None, 3) for line in open(cases) if line.split()[:1] == [case])
    tones, cursor = int(row[1]), row[2]
    console = open(serial, errors="replace").read()
    report = dict(re.findall(r"^audible: (\w+)=(.*)$", console, re.M))

    if "end" not in report:
        notable = [line for line in console.splitlines() if re.search(r"audible|panic|[Ff]ail|rror", line)]
        print(f"FAIL ({case}): the machine never finished the case; its console said:")
        print("  " + "\n  ".join((notable or console.splitlines())[-8:]))
        return 1

    failed = {}
    if "error" in report:
        failed["machine"] = report["error"]
    statuses = report.get("status", "").split()
    if not statuses or set(statuses) != {"0"}:
        failed["status"] = f"exit status {report.get('status')!r}, want 0"
    if cursor == "corner":  # the last row;column: the screen's size
        cursor = report.get("size", "0,0").replace(",", ";")
    row_number, column = (int(n) for n in cursor.split(";"))
    want_cursor = f"{column - 1},{row_number - 1}"
    if report.get("cursor") != want_cursor:
        failed["cursor"] = f"cursor before the run at {report.get('cursor')}, want {want_cursor}"
    for check in ("screen", "termios"):
        if report.get(check) != "kept":
            failed[check] = f"{check} changed: {report.get(check)}"
    if report.get("output", "0 bytes") != "0 bytes":
        failed["output"] = f"stdout and stderr got {report['output']}"

    heard = bursts(wav)
    for n, (start, length, pitch) in enumerate(heard, 1):
        print(f"audible ({case}): tone {n} at {start:.2f} s: {pitch:.0f} Hz, {length:.0f} ms recorded")
        if not PITCH_HZ[0] <= pitch <= PITCH_HZ[1]:
            failed["pitch"] = f"tone {n} at {pitch:.0f} Hz, want {PITCH_HZ}"
    for n, length in enumerate(sounding(trace), 1):
        print(f"audible ({case}): tone {n} sounded for {length:.0f} ms")
        if not LENGTH_MS[0] <= length <= LENGTH_MS[1]:
            failed["length"] = f"tone {n} for {length:.0f} ms, want {LENGTH_MS}"
    if len(heard) != tones:
        failed["tones"] = f"{len(heard)} tones, want {tones}"
    switched = switch_ons(trace)
    if switched != tones:
        failed["switch-ons"] = f"speaker switched on {switched} times, want {tones}"

    for check, why in failed.items():
        print(f"audible ({case}): {check}: {why}")
    if reject:
        if reject in failed:
            print(f"audible ({case}): rejected by the {reject} check, as it must be")
            return 0
        print(f"FAIL ({case}): the {reject} check let the fixture through")
        return 1
    if failed:
        print(f"FAIL ({case})")
        return 1
    print(f"audible ({case}): {tones} tone(s) heard; status 0; screen, cursor and termios kept")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
