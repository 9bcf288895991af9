#!/usr/bin/env python3
"""Makes the game's two music loops: a bouncy stomp for the level and a calmer tune for the menu.

Plain synthesis (square-ish lead, triangle bass, noise hats), one bar pattern repeated so the loop
joins without a click. Writes WAV with Python's own wave module, then OGG through sox (a Debian
package, used only here). Run: tools/gen_music.py   (writes assets/sounds/music_*.ogg)
"""
import math
import os
import random
import struct
import subprocess
import tempfile
import wave

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")
RATE = 22050


def note(n):
    return 440.0 * 2 ** ((n - 69) / 12)


def render(bpm, bass, lead, bars, seed):
    rng = random.Random(seed)
    beat = 60.0 / bpm
    step = beat / 2  # eighth notes
    steps = len(bass) * bars
    total = int(steps * step * RATE)
    out = [0.0] * total
    for s in range(steps):
        start = int(s * step * RATE)
        length = int(step * RATE)
        b = bass[s % len(bass)]
        l = lead[(s // len(bass)) % len(lead)][s % len(bass)]
        for i in range(length):
            t = i / RATE
            env = max(0.0, 1 - i / length) ** 0.6
            v = 0.0
            if b:
                ph = (t * note(b)) % 1
                v += 0.32 * (4 * abs(ph - 0.5) - 1) * env
            if l:
                ph = (t * note(l)) % 1
                v += 0.16 * (1 if ph < 0.3 else -1) * env * (1 - i / length)
            if s % 2 == 1 and i < length // 6:
                v += 0.05 * (rng.random() * 2 - 1)
            if s % 4 == 0 and i < length // 3:
                v += 0.35 * math.sin(2 * math.pi * 55 * t * (1 - t * 3)) * (1 - i / (length / 3))
            out[start + i] += v
    return out


def write(name, samples):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, name + ".wav")
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, v)) * 30000)) for v in samples))
        subprocess.run(["sox", path, os.path.join(ROOT, name + ".ogg")], check=True)


def main():
    os.makedirs(ROOT, exist_ok=True)
    bass = [40, 0, 40, 47, 43, 0, 45, 47]
    lead = [[64, 67, 0, 69, 67, 0, 64, 62], [64, 67, 0, 71, 69, 67, 0, 64],
            [60, 64, 0, 67, 65, 64, 0, 62], [62, 0, 62, 64, 67, 0, 69, 71]]
    write("music_level", render(138, bass, lead, 16, 1))
    calm_bass = [43, 0, 50, 0, 48, 0, 47, 0]
    calm_lead = [[67, 0, 71, 0, 74, 0, 72, 71], [69, 0, 72, 0, 76, 0, 74, 72]]
    write("music_menu", render(100, calm_bass, calm_lead, 8, 2))


if __name__ == "__main__":
    main()
