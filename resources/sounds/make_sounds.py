#!/usr/bin/env python3
"""Synthesises the game's five short cues as 16-bit mono WAV files beside this script.

Run it again after changing a cue; the WAVs are committed, so the build needs no synthesiser.
Only the standard library is used.
"""
import math
import os
import random
import struct
import wave

RATE = 44100


def envelope(t, attack, decay):
    """A quick linear attack followed by an exponential decay."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def knock(duration, pitch, decay, noise, seed):
    """A wooden knock: a damped low tone with a short burst of filtered noise on top."""
    rng = random.Random(seed)
    samples = []
    low = 0.0
    for i in range(int(duration * RATE)):
        t = i / RATE
        tone = math.sin(2 * math.pi * pitch * t) + 0.4 * math.sin(2 * math.pi * pitch * 2.7 * t)
        low += 0.25 * (rng.uniform(-1, 1) - low)
        burst = low * math.exp(-t / 0.008) * noise
        samples.append((tone * 0.6 + burst) * envelope(t, 0.002, decay))
    return samples


def chime(notes, note_length, decay):
    """Notes one after another, each a soft bell tone that rings into the next."""
    total = int((len(notes) * note_length + decay * 4) * RATE)
    samples = [0.0] * total
    for n, freq in enumerate(notes):
        start = int(n * note_length * RATE)
        for i in range(total - start):
            t = i / RATE
            value = (math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(2 * math.pi * freq * 2 * t)
                     + 0.12 * math.sin(2 * math.pi * freq * 3.01 * t))
            samples[start + i] += value * envelope(t, 0.006, decay) * 0.45
    return samples


def write(name, samples, peak=0.8):
    top = max(abs(s) for s in samples) or 1.0
    frames = b"".join(struct.pack("<h", int(s / top * peak * 32767)) for s in samples)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), name)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def capture():
    first = knock(0.09, 300, 0.03, 1.4, 2)
    second = knock(0.16, 190, 0.05, 1.8, 3)
    gap = [0.0] * int(0.035 * RATE)
    return first + gap + second


write("move.wav", knock(0.14, 240, 0.035, 1.0, 1), peak=0.6)
write("capture.wav", capture(), peak=0.7)
write("win.wav", chime([523.25, 659.25, 783.99, 1046.5], 0.11, 0.18))
write("loss.wav", chime([392.0, 349.23, 311.13, 261.63], 0.16, 0.2))
write("draw.wav", chime([440.0, 440.0], 0.2, 0.16))
