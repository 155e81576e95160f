"""A tiny chiptune synthesiser: oscillators with pitch slides, envelopes, noise, a one-pole
filter, mixing and 16-bit mono WAV output at 22050 Hz.

Buffers are plain lists of floats in -1..1. Everything is deterministic: noise comes from a
seeded generator.
"""

import array
import math
import random
import sys
import wave

RATE = 22050
TWO_PI = 2.0 * math.pi


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_number(name):
    """'C4' -> 60, 'F#5' -> 78, 'Bb3' -> 58."""
    n = NOTE_INDEX[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        n += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return n + 12 * (int(rest) + 1)


# --- oscillators ---------------------------------------------------------------------------


def _wave_fn(kind, duty):
    if kind == "square":
        # A pulse shifted to average zero: narrow duties would otherwise carry a DC offset
        # that eats headroom and clicks at note edges. Scaled back to a peak of 1.
        hi, lo = 2.0 - 2.0 * duty, -2.0 * duty
        k = 1.0 / max(hi, -lo)
        hi, lo = hi * k, lo * k
        return lambda p: hi if p < duty else lo
    if kind == "triangle":
        return lambda p: 4.0 * p - 1.0 if p < 0.5 else 3.0 - 4.0 * p
    if kind == "saw":
        return lambda p: 2.0 * p - 1.0
    if kind == "sine":
        return lambda p: math.sin(TWO_PI * p)
    raise ValueError(kind)


def tone(seconds, freq, kind="square", duty=0.5, freq_end=None, curve=1.0, vibrato=None,
         env=None, volume=1.0):
    """One voice. freq slides to freq_end over the note (curve > 1 bends the slide late);
    vibrato is (rate Hz, depth in semitones); env is a function of (t, seconds) -> 0..1."""
    n = int(round(seconds * RATE))
    out = [0.0] * n
    osc = _wave_fn(kind, duty)
    phase = 0.0
    f0 = freq
    f1 = freq if freq_end is None else freq_end
    env = env or adsr()
    for i in range(n):
        t = i / RATE
        u = i / n if n else 0.0
        f = f0 + (f1 - f0) * (u ** curve)
        if vibrato:
            rate, depth = vibrato
            f *= 2.0 ** (depth * math.sin(TWO_PI * rate * t) / 12.0)
        phase += f / RATE
        phase -= int(phase)
        out[i] = osc(phase) * env(t, seconds) * volume
    return out


def noise(seconds, seed, hold_hz=None, hold_end=None, env=None, volume=1.0):
    """White noise; hold_hz resamples it at that rate (lower = grittier, chip-style), and can
    slide to hold_end."""
    rng = random.Random(seed)
    n = int(round(seconds * RATE))
    out = [0.0] * n
    env = env or adsr()
    value = 0.0
    acc = 1.0
    for i in range(n):
        t = i / RATE
        if hold_hz is None:
            value = rng.uniform(-1.0, 1.0)
        else:
            h = hold_hz if hold_end is None else hold_hz + (hold_end - hold_hz) * (i / n)
            acc += h / RATE
            if acc >= 1.0:
                acc -= int(acc)
                value = rng.uniform(-1.0, 1.0)
        out[i] = value * env(t, seconds) * volume
    return out


# --- envelopes -----------------------------------------------------------------------------


def adsr(attack=0.005, decay=0.05, sustain=0.7, release=0.05):
    """Attack, decay to the sustain level, release at the end of the note."""
    def env(t, length):
        if t < attack:
            v = t / attack
        elif t < attack + decay:
            v = 1.0 - (1.0 - sustain) * (t - attack) / decay
        else:
            v = sustain
        tail = length - t
        if tail < release:
            v *= max(0.0, tail / release)
        return v
    return env


def decay_env(rate, attack=0.002):
    """A pluck: quick attack, exponential fall (rate per second), short fade at the end."""
    def env(t, length):
        v = math.exp(-rate * t)
        if t < attack:
            v *= t / attack
        tail = length - t
        if tail < 0.01:
            v *= max(0.0, tail / 0.01)
        return v
    return env


# --- processing ----------------------------------------------------------------------------


def lowpass(buf, cutoff):
    """One-pole low-pass; softens square edges and noise."""
    a = 1.0 - math.exp(-TWO_PI * cutoff / RATE)
    y = 0.0
    out = [0.0] * len(buf)
    for i, x in enumerate(buf):
        y += a * (x - y)
        out[i] = y
    return out


def highpass(buf, cutoff):
    low = lowpass(buf, cutoff)
    return [x - l for x, l in zip(buf, low)]


def sweep_lowpass(buf, start, end):
    """Low-pass whose cutoff glides from start to end (Hz) over the buffer."""
    n = len(buf)
    y = 0.0
    out = [0.0] * n
    for i, x in enumerate(buf):
        c = start + (end - start) * i / n
        a = 1.0 - math.exp(-TWO_PI * c / RATE)
        y += a * (x - y)
        out[i] = y
    return out


def add(dst, src, at_seconds=0.0, gain=1.0, wrap=False):
    """Mixes src into dst starting at a time; with wrap, what runs past the end continues at
    the start (for seamless loops). dst grows when not wrapping."""
    start = int(round(at_seconds * RATE))
    n = len(dst)
    if not wrap and start + len(src) > n:
        dst.extend([0.0] * (start + len(src) - n))
        n = len(dst)
    for i, v in enumerate(src):
        k = start + i
        if k >= n:
            k %= n
        dst[k] += v * gain
    return dst


def concat(*bufs):
    out = []
    for b in bufs:
        out.extend(b)
    return out


def echo(buf, delay, feedback, repeats=3):
    out = list(buf) + [0.0] * int(delay * RATE * repeats)
    d = int(delay * RATE)
    g = feedback
    for r in range(1, repeats + 1):
        off = d * r
        for i, v in enumerate(buf):
            out[i + off] += v * g
        g *= feedback
    return out


def normalise(buf, peak=0.89):
    """Scales so the loudest sample sits at peak (0.89 is about -1 dBFS)."""
    m = max((abs(v) for v in buf), default=0.0)
    if m <= 0.0:
        return buf
    k = peak / m
    return [v * k for v in buf]


def fade_edges(buf, seconds=0.004):
    """Removes clicks at the very start and end of a one-shot."""
    n = min(len(buf) // 2, int(seconds * RATE))
    for i in range(n):
        g = i / n
        buf[i] *= g
        buf[-1 - i] *= g
    return buf


def write_wav(path, buf):
    data = array.array("h", (int(round(max(-1.0, min(1.0, v)) * 32767)) for v in buf))
    if sys.byteorder != "little":
        data.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())
