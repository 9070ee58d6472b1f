#!/usr/bin/env python3
"""Synthesises the two achievement sounds (mono, 16 bit, 22050 Hz) into this folder."""
import math
import pathlib
import struct
import wave

HERE = pathlib.Path(__file__).resolve().parent
RATE = 22050


def note(frequency, start, length, volume):
    """A bell-like tone: a few harmonics under an exponential decay, with a short attack."""
    def sample(t):
        if t < start or t > start + length:
            return 0.0
        local = t - start
        attack = min(1.0, local / 0.006)
        decay = math.exp(-local * 5.5 / length)
        tone = (math.sin(2 * math.pi * frequency * local)
                + 0.35 * math.sin(2 * math.pi * 2 * frequency * local)
                + 0.12 * math.sin(2 * math.pi * 3.01 * frequency * local))
        return volume * attack * decay * tone / 1.47
    return sample


def write(name, notes, seconds):
    frames = bytearray()
    for i in range(int(seconds * RATE)):
        t = i / RATE
        value = sum(n(t) for n in notes)
        fade = min(1.0, (seconds - t) / 0.02)
        frames += struct.pack("<h", int(max(-1.0, min(1.0, value * fade)) * 32000))
    with wave.open(str(HERE / name), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


# Unlock: a rising major arpeggio that rings out.
write("unlock_chime.wav",
      [note(523.25, 0.00, 0.55, 0.45), note(659.25, 0.09, 0.55, 0.42),
       note(783.99, 0.18, 0.60, 0.40), note(1046.50, 0.27, 0.75, 0.38)], 1.05)
# Progress: two soft notes, a fourth apart.
write("progress_soft.wav",
      [note(587.33, 0.00, 0.30, 0.25), note(783.99, 0.08, 0.35, 0.22)], 0.45)
