#!/usr/bin/env python3
"""Generates the game's sound effects and music loop into assets/sounds/.

Everything is synthesised from sine waves and seeded noise, so the output is the same on every run.
Usage: python3 tools/make_sounds.py [output folder]
"""
import math
import random
import struct
import sys
import wave
from pathlib import Path

TAU = 2.0 * math.pi


def write_wav(path, samples, rate):
    """Mono 16-bit PCM, peak-normalised to 0.85 of full scale."""
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.85 / peak
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s * scale)) * 32767))) for s in samples)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)


def one_pole_lowpass(samples, cutoff_hz, rate):
    a = math.exp(-TAU * cutoff_hz / rate)
    out, y = [], 0.0
    for x in samples:
        y = (1.0 - a) * x + a * y
        out.append(y)
    return out


def click(rate=48000):
    # A short tick: a fast-decaying 2.4 kHz tone over a few milliseconds of noise.
    rng = random.Random(1)
    n = int(0.06 * rate)
    out = []
    for i in range(n):
        t = i / rate
        tone = math.sin(TAU * 2400 * t) * math.exp(-t * 90)
        noise = rng.uniform(-1, 1) * math.exp(-t * 400)
        out.append(0.8 * tone + 0.4 * noise)
    return out


def splash(rate=44100):
    # Water: noise whose brightness falls as it fades, with a few random droplet chirps on top.
    rng = random.Random(2)
    n = int(0.7 * rate)
    noise = [rng.uniform(-1, 1) for _ in range(n)]
    bright = one_pole_lowpass(noise, 5000, rate)
    dull = one_pole_lowpass(noise, 700, rate)
    out = []
    for i in range(n):
        t = i / rate
        env = min(1.0, t / 0.01) * math.exp(-t * 5.5)
        mix = math.exp(-t * 6)  # bright at first, duller as it settles
        out.append(env * (mix * bright[i] + (1 - mix) * dull[i] * 1.8))
    for _ in range(6):
        start = rng.uniform(0.03, 0.45)
        f0 = rng.uniform(900, 1800)
        for i in range(int(0.05 * rate)):
            t = i / rate
            k = int(start * rate) + i
            if k < n:
                out[k] += 0.25 * math.sin(TAU * (f0 * t + 9000 * t * t)) * math.exp(-t * 70)
    return out


def pickup(rate=44100):
    # A bright rising two-note blip (E6 then B6) with a soft square-ish edge.
    out = []
    for freq, dur in ((1318.5, 0.07), (1975.5, 0.16)):
        for i in range(int(dur * rate)):
            t = i / rate
            release = min(1.0, (dur - t) / 0.006)  # no click where a note stops
            env = min(1.0, t / 0.004, release) * math.exp(-t * (18 if dur > 0.1 else 8))
            s = math.sin(TAU * freq * t) + 0.25 * math.sin(TAU * 3 * freq * t)
            out.append(env * s)
    return out


def throw(rate=44100):
    # A whoosh: noise through a band that sweeps upward, swelling and fading.
    rng = random.Random(3)
    n = int(0.4 * rate)
    out, low, band = [], 0.0, 0.0
    for i in range(n):
        t = i / rate
        x = rng.uniform(-1, 1)
        cutoff = 300 + 3500 * (t / 0.4) ** 1.5
        a = math.exp(-TAU * cutoff / rate)
        low = (1 - a) * x + a * low
        band = (1 - 0.985) * low + 0.985 * band  # take off the deep rumble
        env = math.sin(math.pi * min(1.0, t / 0.4)) ** 2
        out.append(env * (low - band))
    return out


def lid(rate=44100):
    # A metal lid slamming: a low thud with a short clang of inharmonic partials.
    rng = random.Random(4)
    n = int(0.5 * rate)
    out = []
    for i in range(n):
        t = i / rate
        thud = math.sin(TAU * (95 - 40 * t) * t) * math.exp(-t * 14)
        clang = sum(a * math.sin(TAU * f * t) for f, a in ((410, 0.5), (1130, 0.3), (2390, 0.15)))
        clang *= math.exp(-t * 9)
        noise = rng.uniform(-1, 1) * math.exp(-t * 60)
        out.append(0.9 * thud + 0.45 * clang + 0.5 * noise)
    return out


def water(rate=44100):
    # Water running from the hose, two seconds that loop: band-limited noise with a slow swirl.
    # The start and the end cross-fade into each other so repeats join without a seam.
    rng = random.Random(5)
    seconds = 2.0
    n = int(seconds * rate)
    fade = int(0.25 * rate)
    noise = [rng.uniform(-1, 1) for _ in range(n + fade)]
    bright = one_pole_lowpass(noise, 3500, rate)
    dull = one_pole_lowpass(noise, 500, rate)
    raw = []
    for i in range(n + fade):
        t = i / rate
        swirl = 0.6 + 0.4 * math.sin(TAU * 1.5 * t) * math.sin(TAU * 0.37 * t)
        raw.append((bright[i] - dull[i]) * swirl + 0.3 * dull[i])
    out = raw[:n]
    for i in range(fade):
        w = i / fade
        out[i] = out[i] * w + raw[n + i] * (1 - w)
    return out


def exit_car(rate=44100):
    # The get-away: an engine revving up and away, a sawtooth-ish rumble that rises and fades.
    n = int(1.6 * rate)
    out, phase = [], 0.0
    for i in range(n):
        t = i / rate
        freq = 55 + 90 * (1 - math.exp(-t * 2.2))
        phase += freq / rate
        saw = sum(math.sin(TAU * h * phase) / h for h in range(1, 7))
        env = min(1.0, t / 0.05) * math.exp(-max(0.0, t - 0.6) * 3.0)
        out.append(env * saw)
    return out


def complete(rate=44100):
    # The level is done: a bright rising arpeggio, C E G C, the last note ringing.
    out = []
    notes = ((523.25, 0.11), (659.25, 0.11), (783.99, 0.11), (1046.5, 0.6))
    for freq, dur in notes:
        for i in range(int(dur * rate)):
            t = i / rate
            release = min(1.0, (dur - t) / 0.01)
            env = min(1.0, t / 0.004, release) * math.exp(-t * (3 if dur > 0.3 else 6))
            s = math.sin(TAU * freq * t) + 0.3 * math.sin(TAU * 2 * freq * t) + 0.1 * math.sin(TAU * 3 * freq * t)
            out.append(env * s)
    return out


def music_loop(rate=22050):
    # Eight seconds at 120 bpm: four bars of C - G - Am - F with a pad, a bass and a plucked arpeggio.
    # Notes that ring past the end wrap to the start, so the loop has no seam.
    seconds = 8.0
    n = int(seconds * rate)
    out = [0.0] * n
    beat = 0.5

    def midi(m):
        return 440.0 * 2 ** ((m - 69) / 12)

    def add_note(start, dur, freq, amp, decay, harmonics, attack=0.005):
        s0 = int(start * rate)
        for i in range(int(dur * rate)):
            t = i / rate
            env = min(1.0, t / attack) * math.exp(-t * decay)
            v = sum(h_amp * math.sin(TAU * freq * h * t) for h, h_amp in harmonics)
            out[(s0 + i) % n] += amp * env * v

    chords = [(60, 64, 67), (55, 59, 62), (57, 60, 64), (53, 57, 60)]
    for bar, chord in enumerate(chords):
        bar_start = bar * 4 * beat
        for m in chord:  # pad: slow swell, gentle harmonics
            add_note(bar_start, 4 * beat + 0.3, midi(m), 0.10, 0.6, ((1, 1.0), (2, 0.2)), attack=0.25)
        for b in range(4):  # bass on each beat, root then fifth
            root = chord[0] - 24 + (7 if b % 2 else 0)
            add_note(bar_start + b * beat, beat * 0.95, midi(root), 0.28, 3.0, ((1, 1.0), (2, 0.35)))
        pattern = [0, 1, 2, 1, 0, 2, 1, 2]
        for e, idx in enumerate(pattern):  # eighth-note arpeggio an octave up
            m = chord[idx] + 12
            add_note(bar_start + e * beat / 2, 0.6, midi(m), 0.14, 7.0, ((1, 1.0), (2, 0.5), (3, 0.15)))
    return out


def main():
    root = Path(__file__).resolve().parent.parent
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else root / "assets" / "sounds"
    folder.mkdir(parents=True, exist_ok=True)
    # At the mixer's own rate (48 kHz), so that loading a clip converts no rate.
    sounds = {
        "click.wav": click,
        "splash.wav": splash,
        "pickup.wav": pickup,
        "throw.wav": throw,
        "lid.wav": lid,
        "water.wav": water,
        "exit.wav": exit_car,
        "complete.wav": complete,
        "music_loop.wav": music_loop,
    }
    rate = 48000
    for name, make in sounds.items():
        write_wav(folder / name, make(rate), rate)
        print(f"{folder / name}: {(folder / name).stat().st_size} bytes")


if __name__ == "__main__":
    main()
