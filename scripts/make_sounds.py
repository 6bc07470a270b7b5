#!/usr/bin/env python3
"""Writes the program's twenty sound effects into data/wav/ as small PCM
.wav files (mono, 8 bit, 11025 Hz): tones, sweeps and filtered noise, each
with a short fade so that it does not click. Run from the source folder:
    python3 scripts/make_sounds.py
The output is the same on every run."""
import math
import os
import random
import struct

RATE = 11025


def envelope(i, n, attack=0.01, release=0.05):
    t = i / RATE
    rest = (n - i) / RATE
    return min(1.0, t / attack if attack else 1.0, rest / release if release else 1.0)


def tone(freq, seconds, volume=0.6, sweep_to=None, vibrato=0.0):
    n = int(RATE * seconds)
    out, phase = [], 0.0
    for i in range(n):
        f = freq if sweep_to is None else freq + (sweep_to - freq) * i / n
        f *= 1.0 + vibrato * math.sin(2 * math.pi * 30 * i / RATE)
        phase += 2 * math.pi * f / RATE
        out.append(volume * envelope(i, n) * math.sin(phase))
    return out


def noise(seconds, volume=0.5, smooth=0.5, seed=1, pulse=0.0):
    rng = random.Random(seed)
    n = int(RATE * seconds)
    out, last = [], 0.0
    for i in range(n):
        last = smooth * last + (1 - smooth) * rng.uniform(-1, 1)
        gate = 1.0 if pulse == 0 else 0.6 + 0.4 * math.sin(2 * math.pi * pulse * i / RATE)
        out.append(volume * envelope(i, n) * gate * last)
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def then(*parts):
    out = []
    for p in parts:
        out += p
    return out


SOUNDS = {
    "aircut1.wav": noise(0.30, 0.25, 0.2, seed=2),
    "cutting1.wav": mix(noise(0.30, 0.4, 0.6, seed=3, pulse=40), tone(180, 0.30, 0.2)),
    "grinder1.wav": mix(tone(900, 0.30, 0.3, vibrato=0.02), noise(0.30, 0.2, 0.3, seed=4)),
    "grinder2.wav": mix(tone(1100, 0.30, 0.3, vibrato=0.03), noise(0.30, 0.25, 0.3, seed=5)),
    "grindoff.wav": tone(1000, 0.35, 0.4, sweep_to=200),
    "hake.wav": noise(0.25, 0.35, 0.85, seed=6, pulse=12),
    "hera1.wav": noise(0.20, 0.35, 0.7, seed=7),
    "hera2.wav": noise(0.20, 0.35, 0.75, seed=8, pulse=20),
    "heraoku.wav": then(tone(300, 0.05, 0.5), noise(0.06, 0.3, 0.8, seed=9)),
    "kanoku.wav": then(tone(1600, 0.04, 0.5), tone(1200, 0.10, 0.4)),
    "paper.wav": noise(0.25, 0.3, 0.1, seed=10, pulse=25),
    "paperoku.wav": then(noise(0.05, 0.3, 0.1, seed=11), tone(400, 0.06, 0.4)),
    "pi.wav": tone(2000, 0.08, 0.5),
    "pokin.wav": then(tone(1500, 0.05, 0.5), tone(750, 0.15, 0.5)),
    "toolchg.wav": then(tone(500, 0.08, 0.5), tone(700, 0.08, 0.5), tone(900, 0.12, 0.5)),
    "press.wav": tone(120, 0.30, 0.6, sweep_to=60),
    "touch.wav": tone(2600, 0.05, 0.5),
    "welding.wav": mix(noise(0.35, 0.4, 0.1, seed=12, pulse=60), tone(60, 0.35, 0.15)),
    "weldoku.wav": then(noise(0.05, 0.4, 0.1, seed=13), tone(220, 0.10, 0.4, sweep_to=110)),
    "workset.wav": then(tone(660, 0.10, 0.5), tone(880, 0.10, 0.5), tone(1320, 0.20, 0.5)),
}


def wave_bytes(samples):
    data = bytes(max(0, min(255, int(round(128 + 127 * s)))) for s in samples)
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    if len(data) % 2:
        body += b"\0"
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main():
    folder = os.path.join("data", "wav")
    os.makedirs(folder, exist_ok=True)
    for name, samples in SOUNDS.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(wave_bytes(samples))


if __name__ == "__main__":
    main()
