// Cuts a recording of the PC speaker into tones. The emulated speaker is a
// square wave: a tone is a run of level changes with no pause between them,
// its pitch from their mean spacing, so that a brief stumble of the
// emulator inside a tone neither breaks it nor moves its pitch.
'use strict';

const STEP = 0.01; // a level change, against the mixer's rounding
const PAUSE_SECONDS = 0.01; // no change for this long ends a tone

// Sample indices where the level starts to change; an edge that the mixer
// spreads over a few samples counts once.
function edges(samples) {
    const found = [];
    let rising = false;
    for (let i = 1; i < samples.length; i++) {
        const changing = Math.abs(samples[i] - samples[i - 1]) > STEP;
        if (changing && !rising) found.push(i);
        rising = changing;
    }
    return found;
}

// The tones in SAMPLES at RATE per second: where each starts (in samples),
// its pitch (Hz) and its length (seconds).
function tones(samples, rate) {
    const pause = PAUSE_SECONDS * rate;
    const found = [];
    let run = [];
    const close = () => {
        if (run.length >= 3) {
            const spacing = (run[run.length - 1] - run[0]) / (run.length - 1);
            found.push({
                start: run[0],
                hz: rate / (2 * spacing),
                seconds: (run[run.length - 1] - run[0] + spacing) / rate,
            });
        }
        run = [];
    };
    for (const edge of edges(samples)) {
        if (run.length && edge - run[run.length - 1] > pause) close();
        run.push(edge);
    }
    close();
    return found;
}

module.exports = { tones };
