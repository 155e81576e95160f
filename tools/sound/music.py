"""Music loops: melody, bass, chord arpeggio and drums from compact written scores.

A score line holds one token per step: a note ("C5", "F#4"), "-" to hold the previous note or
"." for a rest; "|" separates bars and is only for reading. Bass and arpeggio lines are built
from the chord of each bar with pattern tokens: R root, F fifth, O octave, 3 the third (in the
arpeggio 1 3 5 8 are chord tones). Drums use K kick, S snare, H hat, one token per 16th.

Loops are seamless: the song is rendered to exactly its bar count and every note or drum that
rings past the end is folded back onto the start.
"""

from .synth import (RATE, tone, noise, adsr, decay_env, lowpass, highpass, add, normalise,
                    midi_hz, note_number)

CHORD_SHAPES = {"": (0, 4, 7), "m": (0, 3, 7)}


def parse_chord(name):
    root = name[0]
    rest = name[1:]
    if rest[:1] in ("#", "b"):
        root += rest[0]
        rest = rest[1:]
    return note_number(root + "2"), CHORD_SHAPES[rest]


def tokens(line):
    return [t for t in line.replace("|", " ").split() if t]


def notes_from_line(line, step):
    """[(start_s, length_s, midi)] from a score line with `step` seconds per token."""
    out = []
    current = None
    for i, tok in enumerate(tokens(line)):
        if tok == "-":
            if current is not None:
                current[1] += step
            continue
        if current is not None:
            out.append(tuple(current))
            current = None
        if tok == ".":
            continue
        current = [i * step, step, note_number(tok)]
    if current is not None:
        out.append(tuple(current))
    return out


class Song:
    def __init__(self, bpm, chords, melody, bass, arp, drums, lead="square", lead_duty=0.5,
                 lead_gain=0.42, bass_gain=0.5, arp_gain=0.16, drum_gain=0.5, melody_res=8,
                 lead_vibrato=(5.5, 0.15), lead_decay=None, swing=0.0):
        self.bpm = bpm
        self.chords = chords.split()
        self.melody = melody
        self.bass = bass
        self.arp = arp
        self.drums = drums
        self.lead = lead
        self.lead_duty = lead_duty
        self.lead_gain = lead_gain
        self.bass_gain = bass_gain
        self.arp_gain = arp_gain
        self.drum_gain = drum_gain
        self.melody_res = melody_res
        self.lead_vibrato = lead_vibrato
        self.lead_decay = lead_decay
        self.swing = swing
        count = len(tokens(melody))
        if count != len(self.chords) * melody_res:
            raise ValueError(f"melody has {count} steps for {len(self.chords)} bars")

    @property
    def bar_seconds(self):
        return 4 * 60.0 / self.bpm

    @property
    def seconds(self):
        return len(self.chords) * self.bar_seconds

    def render(self):
        total = int(round(self.seconds * RATE))
        mix = [0.0] * total
        bar = self.bar_seconds
        # melody
        step = bar / self.melody_res
        lead = [0.0] * total
        for start, length, note in notes_from_line(self.melody, step):
            env = decay_env(self.lead_decay) if self.lead_decay else adsr(0.006, 0.08, 0.6,
                                                                          0.04)
            b = tone(length * 0.95, midi_hz(note), self.lead, self.lead_duty,
                     vibrato=self.lead_vibrato if length > step * 1.5 else None, env=env)
            add(lead, b, start, 1.0, wrap=True)
        add(mix, lowpass(lead, 5500), 0.0, self.lead_gain, wrap=True)
        # bass and arpeggio follow the chord of each bar
        bass = [0.0] * total
        arp = [0.0] * total
        bass_tok = tokens(self.bass)
        arp_tok = tokens(self.arp)
        for b_i, chord in enumerate(self.chords):
            root, shape = parse_chord(chord)
            t0 = b_i * bar
            bstep = bar / len(bass_tok)
            held = None
            for i, tok in enumerate(bass_tok):
                if tok == "-" and held is not None:
                    held[1] += bstep
                    continue
                if held is not None:
                    self._bass_note(bass, *held)
                    held = None
                if tok in (".", "-"):
                    continue
                off = {"R": 0, "F": 7, "O": 12, "3": shape[1]}[tok]
                held = [t0 + i * bstep, bstep, root + 12 + off]
            if held is not None:
                self._bass_note(bass, *held)
            astep = bar / len(arp_tok)
            for i, tok in enumerate(arp_tok):
                if tok == ".":
                    continue
                off = {"1": 0, "3": shape[1], "5": shape[2], "8": 12}[tok]
                b = tone(astep * 1.8, midi_hz(root + 24 + off), "square", 0.125,
                         env=decay_env(14))
                add(arp, b, t0 + i * astep, 1.0, wrap=True)
        add(mix, lowpass(bass, 2500), 0.0, self.bass_gain, wrap=True)
        add(mix, lowpass(arp, 4500), 0.0, self.arp_gain, wrap=True)
        # drums
        drum_tok = tokens(self.drums)
        dstep = bar / 16
        hits = {"K": kick(), "S": snare(), "H": hat()}
        gains = {"K": 1.0, "S": 0.7, "H": 0.35}
        drums = [0.0] * total
        for b_i in range(len(self.chords)):
            for i in range(16):
                tok = drum_tok[(b_i * 16 + i) % len(drum_tok)]
                t = b_i * bar + i * dstep + (self.swing * dstep if i % 2 else 0.0)
                for ch in tok:
                    if ch in hits:
                        add(drums, hits[ch], t, gains[ch], wrap=True)
        add(mix, drums, 0.0, self.drum_gain, wrap=True)
        return normalise(mix, 0.8)

    @staticmethod
    def _bass_note(buf, start, length, note):
        b = tone(length * 0.92, midi_hz(note), "triangle", env=adsr(0.004, 0.05, 0.8, 0.03))
        add(buf, b, start, 1.0, wrap=True)


def kick():
    return tone(0.16, 150, "sine", freq_end=40, curve=0.4, env=decay_env(18))


def snare():
    body = tone(0.12, 190, "triangle", freq_end=150, env=decay_env(30), volume=0.6)
    hiss = lowpass(noise(0.16, 77, env=decay_env(22)), 6000)
    return add(hiss, body)


def hat():
    return highpass(noise(0.04, 78, env=decay_env(90)), 5000)


SONGS = {
    # C major, relaxed and friendly.
    "menu": (Song(
        bpm=118,
        chords="C Am F G C Am Dm G F G Am G",
        melody="""E5 - G5 - C6 - B5 A5 | A5 - - - E5 - . . | F5 - A5 - C6 - A5 F5 |
                  G5 - - - D5 - . . | E5 - G5 - C6 - D6 - | E6 - - - C6 - A5 - |
                  F5 - A5 - D6 - C6 - | B5 - - - G5 - . . | A5 - G5 - F5 - E5 - |
                  D5 - E5 - F5 - G5 - | A5 - C6 - B5 - A5 - | G5 - - - - - . .""",
        bass="R . . O R . F .",
        arp="1 3 5 3 8 5 3 5 1 3 5 3 8 5 3 5",
        drums="K . . . H . . . S . . . H . H . K . . . H . K . S . . . H . H H",
        lead_duty=0.5, lead_gain=0.38), "menu loop, relaxed (C major, 118 BPM)"),
    # G major, bouncy and adventurous.
    "level_grass": (Song(
        bpm=150,
        chords="G Em C D G Em C D C D Bm Em C D G D",
        melody="""D5 G5 B5 - A5 G5 A5 B5 | G5 - E5 - . E5 G5 - | E5 - C5 - E5 G5 A5 G5 |
                  F#5 - - - D5 - - - | D5 G5 B5 - A5 G5 A5 B5 | D6 - B5 - G5 - E5 - |
                  C6 - B5 A5 G5 - A5 - | A5 - - - - - . . | E5 - G5 - C6 - G5 - |
                  F#5 - A5 - D6 - A5 - | F#5 - D5 - B4 - D5 F#5 | G5 - - - E5 - G5 - |
                  E5 G5 C6 - B5 - A5 - | F#5 A5 D6 - C6 - A5 - | B5 - - - G5 - D5 - |
                  A5 - F#5 - D5 - . .""",
        bass="R . R O R . R O",
        arp="1 . 5 . 8 . 5 . 1 . 5 . 8 . 5 .",
        drums="K . H . S . H . K . K H S . H H",
        lead_duty=0.25, lead_gain=0.4), "grassland level loop, bouncy (G major, 150 BPM)"),
    # D harmonic minor, a mysterious desert groove.
    "level_desert": (Song(
        bpm=132,
        chords="Dm Dm Gm A Dm Bb Gm A Dm Dm Gm A Bb Gm A A",
        melody="""D5 - E5 F5 E5 - D5 - | C#5 D5 E5 - A4 - - - | G5 - F5 E5 F5 - D5 - |
                  E5 - C#5 - A4 - - - | A5 - G5 F5 G5 - A5 - | Bb5 - A5 G5 F5 - D5 - |
                  G5 - F5 - E5 - D5 - | C#5 - - - E5 - - - | D6 - C#6 - A5 - F5 - |
                  E5 F5 G5 A5 - - . . | Bb5 - A5 - G5 - D5 - | C#6 - A5 - E5 - C#5 - |
                  D5 - F5 - Bb5 - A5 - | G5 - Bb5 - D6 - - - | C#6 - Bb5 A5 G5 - E5 - |
                  C#5 - E5 - A5 - - -""",
        bass="R . . R . R O .",
        arp="1 . 3 5 . 3 1 . 8 . 5 3 . 5 3 .",
        drums="K . H K S . H . K . H K S H . H",
        lead="saw", lead_gain=0.3, lead_vibrato=(6.0, 0.25), swing=0.18),
        "desert canyon level loop, mysterious (D harmonic minor, 132 BPM)"),
    # A minor, calm and twinkling.
    "level_night": (Song(
        bpm=108,
        chords="Am F C G Am F C E F G Am E",
        melody="""E5 - - - A5 - B5 - | C6 - - - A5 - - - | G5 - - - E5 - G5 - |
                  D5 - - - - - . . | E5 - - - A5 - B5 - | C6 - - - E6 - - - |
                  D6 - C6 - B5 - G5 - | G#5 - - - - - . . | A5 - C6 - F6 - E6 - |
                  D6 - B5 - G5 - D6 - | C6 - B5 - A5 - E5 - | G#5 - B5 - E5 - . .""",
        bass="R - - - O - F -",
        arp="1 3 5 8 5 3 1 3 5 8 5 3 1 3 5 3",
        drums="K . . . H . . . S . . . H . . H",
        lead="triangle", lead_gain=0.55, lead_decay=2.2, arp_gain=0.2, drum_gain=0.35),
        "night ice level loop, calm (A minor, 108 BPM)"),
    # E minor, driving and tense.
    "boss": (Song(
        bpm=164,
        chords="Em Em C D Em Em C B Am Am C D Em C B B",
        melody="""E5 - E5 G5 - E5 B5 - | A5 G5 F#5 - E5 - D5 - | E5 - E5 G5 - E5 C6 - |
                  B5 A5 F#5 - D5 - F#5 - | E6 - D6 - B5 - G5 - | A5 - G5 - F#5 - E5 - |
                  G5 - A5 - B5 - C6 - | D#6 - - - B5 - - - | A5 - C6 - E6 - C6 - |
                  B5 - A5 - G5 - E5 - | G5 - C6 - E6 - G6 - | F#6 - E6 - D6 - A5 - |
                  B5 - G5 - E5 - G5 - | C6 - B5 - A5 - G5 - | F#5 - G5 - A5 - B5 - |
                  D#5 - F#5 - B5 - - -""",
        bass="R R O R R R O R",
        arp="1 5 8 5 1 5 8 5 1 5 8 5 1 5 8 5",
        drums="K . H H S . H H K K H H S . H S",
        lead_duty=0.25, lead_gain=0.36, bass_gain=0.55, drum_gain=0.55),
        "boss fight loop, tense (E minor, 164 BPM)"),
}


def render(name):
    song, _ = SONGS[name]
    return song.render()
