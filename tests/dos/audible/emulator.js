// One start of a DOS emulator under Node: DOSBox or DOSBox-X compiled to
// wasm (the npm package `emulators`), headless. It runs a batch file on
// drive C, records the PC speaker from the first sample on and notes how
// many samples had come when DOS printed each line. When DOS prints the
// end mark it records a little longer, then reads files back from C.
'use strict';

const path = require('path');

const RATE = 44100; // asked of the mixer: the wasm DOSBox-X's default
// 48000 is reported but not what it delivers
const AFTER_END_MS = 500;
const LIMIT_MS = 120000;

// A wasm abort inside the emulator: its failure, not the program's.
class EmulatorDied extends Error {}

// A fixed, modest speed (about an AT's) leaves the emulator time to spare:
// at full speed a busy host stretches its sound, pitch and length alike.
function config(backend, cputype, speaker) {
    const cpu = backend === 'dosbox-x' ? `cputype=${cputype}\n` : '';
    return `[cpu]\ncycles=fixed 3000\n${cpu}[mixer]\nrate=${RATE}\n` +
        `[speaker]\npcspeaker=${speaker}\n` +
        '[autoexec]\nmount c .\nc:\nRUN.BAT\n';
}

// Loads the package once; every start taps the messages the backend sends,
// before the command interface exists, as sound and frames are not kept
// for listeners that come later.
function load(packageDir) {
    require(path.join(packageDir, 'node_modules/emulators/dist/emulators.js'));
    const emulators = global.emulators;
    emulators.pathPrefix = path.join(packageDir, 'node_modules/emulators/dist/');
    const backend = emulators.backend.bind(emulators);
    emulators.backend = (init, transport, options) => {
        const install = transport.initMessageHandler.bind(transport);
        const tap = emulators.tap; // this start's, even once a later one began
        transport.initMessageHandler = (handler) => install((name, props) => {
            tap(name, props);
            handler(name, props);
        });
        return backend(init, transport, options);
    };
    return emulators;
}

// Runs the batch (DOS text) with FILES ({name: bytes}) on C: until a line
// of output holds END; resolves to {rate, samples, lines, files, output}:
// lines as [samples so far, text], files as {name: bytes, or null} for
// each name in READ.
function run(emulators, { backend, cputype, speaker, batch, files, end, read }) {
    return new Promise((resolve, reject) => {
        const chunks = [];
        let count = 0;
        let rate = 0;
        const lines = [];
        const output = [];
        let ending = false;
        let ci = null;
        let settled = false;
        const settle = () => {
            if (settled) return false;
            settled = true;
            clearTimeout(limit);
            process.removeListener('uncaughtException', died);
            process.removeListener('unhandledRejection', died);
            return true;
        };
        const fail = (error) => {
            if (!settle()) return;
            try {
                if (ci) ci.exit().catch(() => {});
            } catch (ignored) {
                // a dead emulator may not take the message
            }
            error.output = output.slice(-20).join('');
            reject(error);
        };
        const limit = setTimeout(() => fail(new Error(`no end mark in ${LIMIT_MS} ms`)), LIMIT_MS);
        // The wasm traps in a callback of its main loop, or fails to start.
        const died = (error) => fail(new EmulatorDied(`the emulator died: ${error && error.message}`));
        process.on('uncaughtException', died);
        process.on('unhandledRejection', died);

        const finish = async () => {
            try {
                const got = {};
                for (const name of read) {
                    got[name] = await Promise.race([
                        ci.fsReadFile(name).catch(() => null),
                        new Promise((r) => setTimeout(() => r(null), 5000)),
                    ]);
                }
                const samples = new Float32Array(count);
                let at = 0;
                for (const chunk of chunks) {
                    samples.set(chunk, at);
                    at += chunk.length;
                }
                await Promise.race([ci.exit(), new Promise((r) => setTimeout(r, 2000))]);
                if (count && rate !== RATE) throw new Error(`the mixer ran at ${rate} Hz, not ${RATE}`);
                if (settle()) resolve({ rate, samples, lines, files: got, output: output.join('') });
            } catch (error) {
                fail(error);
            }
        };
        const ended = () => {
            if (ending) return;
            ending = true;
            setTimeout(() => (ci ? finish() : fail(new Error('no command interface'))), AFTER_END_MS);
        };

        emulators.tap = (name, props) => {
            if (name === 'ws-sound-init') rate = props.freq;
            if (name === 'ws-sound-push') {
                chunks.push(Float32Array.from(props.samples));
                count += props.samples.length;
            }
            if (name === 'ws-stdout') {
                output.push(props.message);
                lines.push([count, props.message]);
                if (props.message.includes(end)) ended();
            }
            if (name === 'ws-err' && props.tag === 'panic') output.push(`panic: ${props.message}\n`);
            if (name === 'ws-exit' && !ending) fail(new Error('the emulator exited before the end mark'));
        };

        // Each file as a Uint8Array that owns its buffer: a pooled Buffer
        // would reach DOS as the whole pool.
        const init = [{ dosboxConf: config(backend, cputype, speaker), jsdosConf: { version: '8' } },
            { path: 'RUN.BAT', contents: new Uint8Array(Buffer.from(batch, 'latin1')) }];
        for (const [name, bytes] of Object.entries(files)) {
            init.push({ path: name, contents: new Uint8Array(bytes) });
        }
        const start = backend === 'dosbox-x' ? emulators.dosboxXNode : emulators.dosboxNode;
        start.call(emulators, init).then((got) => {
            ci = got;
        }, died);
    });
}

module.exports = { load, run, EmulatorDied };
