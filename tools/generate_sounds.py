#!/usr/bin/env python3
"""Writes the game's sounds into assets/sounds/ from the description in tools/sounds.json.

Everything is synthesised here (tones, filtered noise, a short music loop), nothing is recorded or
downloaded. The output is the same byte for byte on every run and machine: noise comes from a
seeded generator of our own, samples are rounded the same way everywhere, and the WAV header
carries no date. Mono, 16-bit PCM.

    tools/generate_sounds.py              rewrite assets/sounds/
    tools/generate_sounds.py --out DIR    write into DIR instead (the tests compare the two)
"""

import argparse
import json
import math
import os
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
NOTE_STEPS = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


class Noise:
    """A 32-bit xorshift generator: white noise in -1..1 that Python's own random cannot promise
    to keep the same across versions."""

    def __init__(self, seed):
        self.state = (seed * 2654435761) & 0xFFFFFFFF or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x / 2147483647.5 - 1.0


def note_hz(name):
    """'A4' is 440 Hz; sharps as 'C#4'."""
    letter, rest = name[0], name[1:]
    sharp = rest.startswith("#")
    octave = int(rest[1:] if sharp else rest)
    steps = NOTE_STEPS[letter] + (1 if sharp else 0) + 12 * (octave - 4)
    return 440.0 * 2.0 ** (steps / 12.0)


def wave_value(kind, phase, noise):
    if kind == "sine":
        return math.sin(2 * math.pi * phase)
    if kind == "triangle":
        p = phase % 1.0
        return 4 * p - 1 if p < 0.5 else 3 - 4 * p
    if kind == "square":
        return 1.0 if phase % 1.0 < 0.5 else -1.0
    if kind == "noise":
        return noise.next()
    raise ValueError("unknown wave " + kind)


def add_tone(samples, rate, tone, noise, start=None, seconds=None):
    """Adds one tone into samples: attack, then a hold, then an exponential fade to the end."""
    start = tone.get("start", 0.0) if start is None else start
    seconds = tone["seconds"] if seconds is None else seconds
    attack = max(tone.get("attack", 0.005), 1.0 / rate)
    fade = tone.get("fade", seconds / 3)
    gain = tone.get("gain", 0.3)
    hz, to_hz = tone.get("hz", 0.0), tone.get("toHz", tone.get("hz", 0.0))
    # One-pole low-pass for noise: coefficient from the cut-off.
    lowpass = tone.get("lowpass")
    alpha = 1.0 - math.exp(-2 * math.pi * lowpass / rate) if lowpass else 1.0
    first = int(round(start * rate))
    count = int(round(seconds * rate))
    phase, filtered = 0.0, 0.0
    for i in range(count):
        t = i / rate
        f = hz + (to_hz - hz) * (i / max(count - 1, 1))
        phase += f / rate
        value = wave_value(tone["wave"], phase, noise)
        filtered += alpha * (value - filtered)
        value = filtered
        envelope = min(1.0, t / attack) * math.exp(-max(0.0, t - attack) / fade)
        # The last few milliseconds go to silence so that no sound ends in a click.
        tail = min(1.0, (count - i) / (0.004 * rate))
        at = first + i
        if at < len(samples):
            samples[at] += value * envelope * tail * gain


def render_effect(tones, rate, noise):
    length = max(t.get("start", 0.0) + t["seconds"] for t in tones)
    samples = [0.0] * int(round(length * rate))
    for tone in tones:
        add_tone(samples, rate, tone, noise)
    return samples


def render_loop(loop, rate, noise):
    """A steady tone mix whose every wave fits a whole number of cycles into the loop, so that
    it repeats without a seam; the noise is cross-faded end into start."""
    count = int(round(loop["seconds"] * rate))
    samples = [0.0] * count
    for tone in loop["tones"]:
        cycles = round(tone.get("hz", 0.0) * loop["seconds"])
        hz = cycles / loop["seconds"]
        lowpass = tone.get("lowpass")
        alpha = 1.0 - math.exp(-2 * math.pi * lowpass / rate) if lowpass else 1.0
        overlap = count // 4
        raw = [noise.next() for _ in range(count + overlap)] if tone["wave"] == "noise" else None
        filtered = 0.0
        for i in range(count):
            if raw is not None:
                value = raw[i]
                if i < overlap:  # blend in the stretch that would follow the loop's end
                    w = i / overlap
                    value = raw[count + i] * (1 - w) + raw[i] * w
                filtered += alpha * (value - filtered)
                value = filtered
            else:
                value = wave_value(tone["wave"], hz * i / rate, noise)
            samples[i] += value * tone["gain"]
    tremolo_cycles = round(loop.get("tremoloHz", 0) * loop["seconds"])
    depth = loop.get("tremoloDepth", 0.0)
    for i in range(count):
        samples[i] *= 1 - depth * 0.5 * (1 - math.cos(2 * math.pi * tremolo_cycles * i / count))
    return samples


def render_music(music, noise):
    """Chords (a soft pad and a bass note) under a melody; notes that run past the loop's end
    wrap round to its start, so that the loop plays on without a seam."""
    rate = music["sampleRate"]
    beat = 60.0 / music["beatsPerMinute"]
    melody = [n.split(":") for n in music["melody"].replace("|", " ").split()]
    beats = sum(float(d) for _, d in melody)
    count = int(round(beats * beat * rate))
    samples = [0.0] * count

    def note(hz, start, seconds, gain, kind, fade):
        part = [0.0] * int(round((seconds + fade * 3) * rate))
        add_tone(part, rate, {"wave": kind, "hz": hz, "attack": 0.02, "fade": fade, "gain": gain},
                 noise, start=0.0, seconds=len(part) / rate)
        first = int(round(start * rate))
        for i, value in enumerate(part):
            samples[(first + i) % count] += value

    chords = music["chords"]
    per_chord = music["beatsPerChord"] * beat
    for index in range(int(round(beats / music["beatsPerChord"]))):
        chord = chords[index % len(chords)]
        start = index * per_chord
        for name in chord:
            note(note_hz(name), start, per_chord * 0.8, music["padGain"], "sine", per_chord * 0.5)
        note(note_hz(chord[0]) / 2, start, per_chord * 0.5, music["bassGain"], "triangle",
             per_chord * 0.3)
    at = 0.0
    for name, duration in melody:
        seconds = float(duration) * beat
        note(note_hz(name), at, seconds * 0.6, music["melodyGain"], "triangle", seconds * 0.35)
        at += seconds
    return rate, samples


def write_wav(path, rate, samples):
    peak = max(1.0, max(abs(s) for s in samples))  # never clip: scale down a loud mix
    frames = bytearray()
    for s in samples:
        frames += struct.pack("<h", int(math.floor(s / peak * 32767 + 0.5)))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(bytes(frames))


def generate(description, folder):
    os.makedirs(folder, exist_ok=True)
    rate = description["sampleRate"]
    written = []
    # Each sound has its own noise, seeded from its name: changing one leaves the others alone.
    def noise_for(name):
        return Noise(description["seed"] + sum(ord(c) * 31 ** i for i, c in enumerate(name)))

    for name, tones in sorted(description["effects"].items()):
        written.append((name, rate, render_effect(tones, rate, noise_for(name))))
    for name, loop in sorted(description["loops"].items()):
        written.append((name, rate, render_loop(loop, rate, noise_for(name))))
    music = description["music"]
    music_rate, music_samples = render_music(music, noise_for(music["name"]))
    written.append((music["name"], music_rate, music_samples))
    for name, sample_rate, samples in written:
        write_wav(os.path.join(folder, name + ".wav"), sample_rate, samples)
    return [name for name, _, _ in written]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--description", default=os.path.join(HERE, "sounds.json"))
    parser.add_argument("--out", default=os.path.join(HERE, "..", "assets", "sounds"))
    args = parser.parse_args()
    with open(args.description) as source:
        description = json.load(source)
    names = generate(description, args.out)
    print("wrote " + ", ".join(n + ".wav" for n in names) + " into " + os.path.normpath(args.out))


if __name__ == "__main__":
    main()
