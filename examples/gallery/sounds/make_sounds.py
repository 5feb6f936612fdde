#!/usr/bin/env python3
"""Makes the gallery's sounds (our own): click.wav, a 40 ms click (a decaying 2 kHz burst), 22.05 kHz
mono 16-bit. Run it again after changing it; the .wav file is committed."""
import math
import struct
import wave

RATE = 22050


def click():
    frames = int(RATE * 0.04)
    out = bytearray()
    for i in range(frames):
        t = i / RATE
        v = math.sin(2 * math.pi * 2000 * t) * math.exp(-t * 120) * 0.6
        out += struct.pack("<h", int(v * 32767))
    return bytes(out)


with wave.open("click.wav", "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(RATE)
    w.writeframes(click())
