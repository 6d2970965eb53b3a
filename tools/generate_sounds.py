#!/usr/bin/env python3
"""Writes the game's sounds into assets/sounds/ from the description in tools/sounds.json.

Everything is synthesised here (tones, filtered noise, about three minutes of music arranged from
sections), nothing is recorded or downloaded. The output is the same byte for byte on every run
and machine: noise comes from a seeded generator of our own, samples are rounded the same way
everywhere, and the WAV header carries no date. Mono; 16-bit PCM, the music 8-bit mu-law.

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


def parse_melody(text):
    return [(name, float(beats)) for name, beats in
            (n.split(":") for n in text.replace("|", " ").split())]


def render_music(music, noise):
    """The arrangement's sections one after another over one beat: in each, the chords under the
    parts the section names. Notes that run past the end wrap round to the start, so that the
    whole plays on without a seam."""
    rate = music["sampleRate"]
    beat = 60.0 / music["beatsPerMinute"]
    per_chord = music["beatsPerChord"] * beat
    gains = music["gains"]
    sections = music["sections"]
    lengths = [len(sections[name]["chords"]) * per_chord for name in music["arrangement"]]
    count = int(round(sum(lengths) * rate))
    samples = [0.0] * count

    def note(hz, start, seconds, gain, kind, fade, attack=0.02):
        part = [0.0] * int(round((seconds + fade * 3) * rate))
        add_tone(part, rate, {"wave": kind, "hz": hz, "attack": attack, "fade": fade,
                              "gain": gain}, noise, start=0.0, seconds=len(part) / rate)
        first = int(round(start * rate))
        for i, value in enumerate(part):
            samples[(first + i) % count] += value

    def tick(start):
        part = [0.0] * int(round(0.06 * rate))
        add_tone(part, rate, {"wave": "noise", "lowpass": 1500, "attack": 0.002, "fade": 0.02,
                              "gain": gains["tick"]}, noise, start=0.0, seconds=len(part) / rate)
        first = int(round(start * rate))
        for i, value in enumerate(part):
            samples[(first + i) % count] += value

    at = 0.0
    for name, length in zip(music["arrangement"], lengths):
        section = sections[name]
        parts = section["parts"]
        for index, chord_name in enumerate(section["chords"]):
            chord = music["chords"][chord_name]
            start = at + index * per_chord
            if "pad" in parts:
                for tone in chord:
                    note(note_hz(tone), start, per_chord * 0.8, gains["pad"], "sine",
                         per_chord * 0.5)
            if "bass" in parts:
                note(note_hz(chord[0]) / 2, start, per_chord * 0.5, gains["bass"], "triangle",
                     per_chord * 0.3)
            if "arp" in parts:  # the chord's notes rising in eighths, an octave up
                steps = int(round(music["beatsPerChord"] * 2))
                for step in range(steps):
                    tone = chord[step % len(chord)]
                    note(note_hz(tone) * 2, start + step * beat / 2, beat * 0.2, gains["arp"],
                         "sine", beat * 0.25, attack=0.005)
            if "tick" in parts:
                for step in range(int(music["beatsPerChord"])):
                    tick(start + step * beat)
        voice = "bell" if "bell" in parts else "melody" if "melody" in parts else None
        if voice:
            kind, octave = ("sine", 2.0) if voice == "bell" else ("triangle", 1.0)
            offset = at
            for tone, beats in parse_melody(section["melody"]):
                seconds = beats * beat
                note(note_hz(tone) * octave, offset, seconds * 0.6, gains[voice], kind,
                     seconds * 0.35)
                offset += seconds
        at += length
    return rate, samples


def mulaw(value):
    """One sample in -1..1 as a G.711 mu-law byte (the classic encoder, on 14 bits)."""
    pcm = int(math.floor(value * 32767 + 0.5)) >> 2
    mask = 0xFF
    if pcm < 0:
        pcm, mask = -pcm, 0x7F
    pcm = min(pcm, 8159) + 0x21
    ends = (0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF, 0x1FFF)
    segment = next((i for i, end in enumerate(ends) if pcm <= end), len(ends))
    if segment == len(ends):
        return 0x7F ^ mask
    return ((segment << 4) | ((pcm >> (segment + 1)) & 0x0F)) ^ mask


def write_mulaw_wav(path, rate, samples):
    """A WAVE file of format 7 (mu-law, 8 bits), which the wave module does not write."""
    peak = max(1.0, max(abs(s) for s in samples))
    data = bytes(mulaw(s / peak) for s in samples)
    fmt = struct.pack("<HHIIHHH", 7, 1, rate, rate, 1, 8, 0)
    fact = struct.pack("<I", len(samples))
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"fact" +
            struct.pack("<I", len(fact)) + fact + b"data" + struct.pack("<I", len(data)) + data)
    if len(data) % 2:
        body += b"\0"
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", len(body)) + body)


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
    for name, sample_rate, samples in written:
        write_wav(os.path.join(folder, name + ".wav"), sample_rate, samples)
    music = description["music"]
    music_rate, music_samples = render_music(music, noise_for(music["name"]))
    write_mulaw_wav(os.path.join(folder, music["name"] + ".wav"), music_rate, music_samples)
    return [name for name, _, _ in written] + [music["name"]]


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
