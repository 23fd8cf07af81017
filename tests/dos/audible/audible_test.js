// VORNEL.COM heard on an emulated PC: every row of the cases table, one
// after another in one start of DOSBox or DOSBox-X, the PC speaker
// recorded and cut into tones. Each row must sound its tones at their
// pitch and length and leave ERRORLEVEL 0; PROBE rows keep screen and
// cursor and exit with code 0; redirected output stays empty. With the
// speaker off, no row may sound. With REJECT, the run passes only if that
// check fails and no other: a faulty image proving the check catches it.
//
// Usage: node audible_test.js PACKAGE CASES BACKEND CPUTYPE SPEAKER
//            VORNEL.COM PROGRAMS [REJECT]
// BACKEND is dosbox or dosbox-x, CPUTYPE a DOSBox-X [cpu] cputype
// (ignored by DOSBox), SPEAKER true or false, PROGRAMS the folder with
// PROBE.COM, BEEP.COM, WAIT.COM and QUIET.COM.
'use strict';

const fs = require('fs');
const path = require('path');
const { load, run, EmulatorDied } = require('./emulator');
const { tones } = require('./tones');

const PIT_HZ = 1193182;
const TONES = {
    bell: { hz: PIT_HZ / 1320, seconds: 1 / 3 }, // the BIOS teletype's BEL
    beep: { hz: PIT_HZ / 597, seconds: (4 * 65536) / PIT_HZ }, // BEEP.COM
};
const PITCH_TOLERANCE = 0.03;
const LENGTH_TOLERANCE = 0.15;
const END = '[end of cases]';

const [packageDir, casesFile, backend, cputype, speaker, vornel, programs, reject] =
    process.argv.slice(2);

function readCases(file) {
    return fs.readFileSync(file, 'utf8').split('\n')
        .filter((line) => /^[a-z]/.test(line))
        .map((line) => {
            const row = line.match(/^(\S+)\s+((?:\S+ )*?\S+)\s{2,}(.*)$/);
            if (!row) throw new Error(`${file}: not a row of three columns: ${line}`);
            const [, name, heard, commands] = row;
            const expected = heard === '-' ? [] : heard.split(' ');
            for (const tone of expected) {
                if (!TONES[tone]) throw new Error(`${file}: ${name}: no tone called ${tone}`);
            }
            return { name, expected, commands: commands.split(';').map((c) => c.trim()) };
        });
}

// The batch: each row prints its mark, runs, writes "zero" to NAME.LVL
// when ERRORLEVEL is 0 and leaves a silent pause before the next. (One IF
// only: the shell may open a redirection whether the IF holds or not.)
function batch(cases) {
    const lines = ['@echo off'];
    for (const c of cases) {
        lines.push(`echo [case ${c.name}]`, ...c.commands,
            `if not errorlevel 1 echo zero> ${c.name.toUpperCase()}.LVL`, 'WAIT.COM');
    }
    lines.push(`echo ${END}`);
    return lines.join('\r\n') + '\r\n';
}

function text(bytes) {
    return bytes ? Buffer.from(bytes).toString('latin1').replace(/\r/g, '') : null;
}

// Each tone goes to the row whose mark came last before it started.
function tonesByRow(cases, recording) {
    const starts = cases.map((c) => {
        const line = recording.lines.find(([, t]) => t.includes(`[case ${c.name}]`));
        return line ? line[0] : Infinity;
    });
    const heard = cases.map(() => []);
    for (const tone of tones(recording.samples, recording.rate)) {
        let row = -1;
        starts.forEach((s, i) => {
            if (s <= tone.start) row = i;
        });
        if (row >= 0) heard[row].push(tone);
    }
    return { starts, heard };
}

const near = (got, want, tolerance) => Math.abs(got - want) <= tolerance * want;

// The failed checks of one row, as {check: why}.
function judge(c, heard, files, started) {
    const failed = {};
    if (started === Infinity) failed.ran = 'its mark never came';
    const expected = speaker === 'true' ? c.expected.map((t) => TONES[t]) : [];
    const pitches = heard.length === expected.length &&
        heard.every((t, i) => near(t.hz, expected[i].hz, PITCH_TOLERANCE));
    if (!pitches) failed.tones = `want ${expected.length} at ${expected.map((t) => t.hz.toFixed(0)).join(', ')} Hz`;
    heard.forEach((t, i) => {
        if (expected[i] && !near(t.seconds, expected[i].seconds, LENGTH_TOLERANCE)) {
            failed.length = `want ${expected.map((e) => e.seconds.toFixed(3)).join(', ')} s`;
        }
    });
    const level = text(files[`${c.name.toUpperCase()}.LVL`]);
    if (level === null || level.trim() !== 'zero') failed.level = 'ERRORLEVEL not 0';
    if (c.commands.some((command) => /> *OUT\.TXT/i.test(command))) {
        if (!files['OUT.TXT'] || files['OUT.TXT'].length) failed.output = 'OUT.TXT missing or not empty';
    }
    if (c.commands[0].startsWith('PROBE')) {
        const report = text(files['REPORT.TXT']) || '';
        const item = (name) => (report.match(new RegExp(`^${name} (.*)$`, 'm')) || [])[1];
        const same = (name) => {
            const [before, after] = (item(name) || '').split(' ');
            return before !== undefined && before === after;
        };
        if (!same('rows') || item('changed') !== '0000') failed.screen = `rows ${item('rows')}, changed ${item('changed')}`;
        if (!same('cursor')) failed.cursor = `cursor ${item('cursor')}`;
        if (item('exec') !== '0000' || item('code') !== '0000') failed.level = `exec ${item('exec')}, code ${item('code')}`;
    }
    return failed;
}

function describe(heard) {
    if (!heard.length) return 'silent';
    return heard.map((t) => `${t.hz.toFixed(1)} Hz ${t.seconds.toFixed(3)} s`).join(' + ');
}

async function main() {
    const cases = readCases(casesFile);
    const files = { 'VORNEL.COM': fs.readFileSync(vornel) };
    for (const name of ['PROBE.COM', 'BEEP.COM', 'WAIT.COM', 'QUIET.COM']) {
        files[name] = fs.readFileSync(path.join(programs, name));
    }
    const read = ['OUT.TXT', 'REPORT.TXT', ...cases.map((c) => `${c.name.toUpperCase()}.LVL`)];
    const emulators = load(packageDir);
    const what = `${backend}${backend === 'dosbox-x' ? ` cputype=${cputype}` : ''} pcspeaker=${speaker}`;
    console.log(`dos_audible: ${path.basename(vornel)} on ${what}`);

    let recording;
    for (let attempt = 1; !recording; attempt++) {
        try {
            recording = await run(emulators, { backend, cputype, speaker, batch: batch(cases), files, end: END, read });
        } catch (error) {
            const printed = (error.output || '(nothing)').replace(/\x1b\[[0-9;]*m/g, '');
            console.log(`FAIL: ${error.message}; the emulator printed:\n${printed}`);
            if (!(error instanceof EmulatorDied) || attempt === 2) return 1;
            console.log('dos_audible: trying once more');
        }
    }

    const { starts, heard } = tonesByRow(cases, recording);
    const failures = [];
    cases.forEach((c, i) => {
        const failed = judge(c, heard[i], recording.files, starts[i]);
        const verdict = Object.keys(failed).length ?
            Object.entries(failed).map(([check, why]) => `${check} FAILED (${why})`).join('; ') : 'ok';
        console.log(`  ${c.name.padEnd(9)} ${describe(heard[i]).padEnd(40)} ${verdict}`);
        failures.push(...Object.keys(failed));
    });
    if (!reject) return failures.length ? 1 : 0;
    const others = failures.filter((check) => check !== reject);
    if (failures.includes(reject) && !others.length) {
        console.log(`dos_audible: the ${reject} check caught this image, as it must`);
        return 0;
    }
    console.log(`FAIL: want only the ${reject} check to fail, got: ${failures.join(', ') || 'none'}`);
    return 1;
}

main().then((status) => process.exit(status), (error) => {
    console.log(`FAIL: ${error.stack}`);
    process.exit(1);
});
