"""Sound effects: short chiptune one-shots, each normalised below full scale."""

from .synth import (tone, noise, adsr, decay_env, lowpass, highpass, sweep_lowpass, add, concat,
                    echo, normalise, fade_edges, midi_hz, note_number)


def n(name):
    return midi_hz(note_number(name))


def seq(notes, step, kind="square", duty=0.5, rate=12.0, length=None, volume=1.0):
    """Notes one after another, every `step` seconds, each a pluck of `length` seconds."""
    out = []
    for i, name in enumerate(notes):
        if name is None:
            continue
        b = tone(length or step * 1.6, n(name), kind, duty, env=decay_env(rate), volume=volume)
        add(out, b, i * step)
    return out


def jump():
    return lowpass(tone(0.2, 280, "square", 0.25, freq_end=760, curve=0.6,
                        env=decay_env(9)), 7000)


def flap():
    whoosh = sweep_lowpass(noise(0.16, 3, env=adsr(0.02, 0.05, 0.5, 0.08)), 3000, 600)
    blip = tone(0.12, 220, "triangle", freq_end=380, env=decay_env(20))
    return add(whoosh, blip, 0.0, 0.8)


def gravity_switch():
    up = tone(0.18, 300, "square", 0.5, freq_end=900, vibrato=(30, 0.6), env=adsr(0.005, 0.05,
                                                                                     0.8, 0.03))
    down = tone(0.18, 900, "triangle", freq_end=420, env=decay_env(8))
    return lowpass(concat(up, down), 6000)


def shot_red():
    pew = tone(0.16, 1000, "square", 0.5, freq_end=180, curve=0.5, env=decay_env(14))
    crack = highpass(noise(0.05, 5, env=decay_env(60)), 2000)
    return lowpass(add(pew, crack, 0.0, 0.5), 7000)


def shot_blue():
    zap = tone(0.13, 1600, "saw", freq_end=520, curve=0.7, env=decay_env(16))
    ring = tone(0.13, 2400, "square", 0.125, freq_end=1200, env=decay_env(30), volume=0.3)
    return lowpass(add(zap, ring), 8000)


def shot_green():
    return lowpass(tone(0.2, 420, "sine", freq_end=980, vibrato=(24, 1.2),
                        env=decay_env(10)), 6000)


def coin():
    a = tone(0.07, n("B5"), "square", 0.5, env=adsr(0.002, 0.02, 0.8, 0.01))
    b = tone(0.32, n("E6"), "square", 0.5, env=decay_env(9))
    return lowpass(concat(a, b), 7000)


def pickup():
    return lowpass(seq(["C5", "E5", "G5", "C6"], 0.055, duty=0.25, rate=14), 7000)


def power_up():
    arp = seq(["C5", "G5", "E5", "C6", "G5", "E6", "C6", "G6"], 0.07, duty=0.25, rate=9)
    sweep = tone(0.6, 200, "triangle", freq_end=1200, env=adsr(0.01, 0.1, 0.6, 0.15),
                 volume=0.5)
    return lowpass(add(arp, sweep), 7000)


def life_up():
    return lowpass(seq(["E5", "G5", "E6", "C6", "D6", "G6"], 0.1, duty=0.5, rate=6), 6500)


def explosion():
    body = noise(0.9, 7, hold_hz=9000, hold_end=900, env=decay_env(4.5))
    boom = tone(0.5, 120, "sine", freq_end=35, env=decay_env(6), volume=0.9)
    return add(sweep_lowpass(body, 6000, 400), boom)


def enemy_die():
    down = tone(0.22, 700, "square", 0.25, freq_end=120, env=decay_env(10))
    pop = lowpass(noise(0.08, 9, env=decay_env(40)), 3000)
    return lowpass(add(down, pop, 0.0, 0.7), 6000)


def player_die():
    notes = ["B4", "A#4", "A4", "G#4"]
    out = seq(notes, 0.14, duty=0.5, rate=7, length=0.16)
    tail = tone(0.6, n("G4"), "square", 0.5, freq_end=n("C4"), vibrato=(7, 0.5),
                env=decay_env(3.5))
    add(out, tail, 0.56)
    return lowpass(out, 5000)


def spring():
    return lowpass(tone(0.45, 180, "sine", freq_end=620, curve=0.5, vibrato=(18, 2.0),
                        env=decay_env(6)), 5000)


def wall_break():
    out = []
    for k, (at, seed) in enumerate(((0.0, 11), (0.06, 12), (0.15, 13), (0.26, 14))):
        crunch = noise(0.14, seed, hold_hz=4000 - k * 700, env=decay_env(22))
        add(out, lowpass(crunch, 3500 - k * 500), at, 1.0 - k * 0.18)
    thud = tone(0.3, 110, "sine", freq_end=45, env=decay_env(10))
    return add(out, thud, 0.0, 0.9)


def boss_hit():
    clank = tone(0.2, 620, "square", 0.3, freq_end=560, env=decay_env(18))
    ring = tone(0.2, 1870, "sine", env=decay_env(14), volume=0.4)
    tick = highpass(noise(0.04, 15, env=decay_env(60)), 2500)
    return lowpass(add(add(clank, ring), tick), 7000)


def boss_shot():
    zap = tone(0.32, 420, "saw", freq_end=80, curve=0.6, env=decay_env(7))
    sub = tone(0.32, 110, "square", 0.5, freq_end=55, env=decay_env(8), volume=0.6)
    return lowpass(add(zap, sub), 3500)


def boss_appear():
    rumble = sweep_lowpass(noise(1.3, 17, env=adsr(0.4, 0.3, 0.7, 0.4)), 300, 1200)
    rise = tone(1.3, 55, "saw", freq_end=110, env=adsr(0.5, 0.2, 0.8, 0.4), volume=0.6)
    out = add(rumble, lowpass(rise, 900))
    for i, name in enumerate(["E3", "G3", "A#3", "E4"]):
        add(out, lowpass(tone(0.5, n(name), "square", 0.5, env=decay_env(5)), 2500),
            0.6 + i * 0.12, 0.4)
    return out


def finish():
    melody = seq(["C5", "E5", "G5", "C6", None, "G5", "C6"], 0.11, duty=0.5, rate=6,
                 length=0.2)
    chord = []
    for name in ("C5", "E5", "G5", "C6"):
        add(chord, tone(0.9, n(name), "square", 0.25, env=decay_env(3.0)), 0.0, 0.3)
    add(melody, chord, 0.8)
    bass = seq(["C3", None, "G3", None, "C4", None, None, "C3"], 0.11, kind="triangle",
               rate=5, length=0.25)
    return lowpass(add(melody, bass, 0.0, 0.8), 6500)


def game_over():
    melody = seq(["G4", None, "D#4", None, "C4", None, None, None], 0.16, duty=0.5, rate=4,
                 length=0.3)
    low = tone(1.0, n("C4"), "square", 0.5, freq_end=n("G3"), vibrato=(5, 0.4),
               env=adsr(0.02, 0.2, 0.6, 0.5))
    add(melody, low, 0.9)
    bass = seq(["C3", None, "G#2", None, "G2"], 0.32, kind="triangle", rate=2, length=0.6)
    return lowpass(add(melody, bass, 0.0, 0.9), 5000)


def button():
    return lowpass(tone(0.06, 1200, "square", 0.25, freq_end=900, env=decay_env(40)), 6000)


def star():
    ding = tone(0.3, n("E6"), "square", 0.125, env=decay_env(9))
    add(ding, tone(0.3, n("B6"), "sine", env=decay_env(12), volume=0.6), 0.05)
    return lowpass(echo(ding, 0.09, 0.4, 3), 8000)


EFFECTS = {
    "jump": (jump, "hero jump (blue)"),
    "flap": (flap, "red hero's flap"),
    "gravity_switch": (gravity_switch, "green hero reverses gravity"),
    "shot_red": (shot_red, "red hero shoots"),
    "shot_blue": (shot_blue, "blue hero shoots"),
    "shot_green": (shot_green, "green hero shoots"),
    "coin": (coin, "coin collected"),
    "pickup": (pickup, "bullet or other pickup collected"),
    "power_up": (power_up, "energy power-up, halo or magnet taken"),
    "life_up": (life_up, "caged creature freed: a life"),
    "explosion": (explosion, "bomb, missile or bullet explosion"),
    "enemy_die": (enemy_die, "enemy killed"),
    "player_die": (player_die, "hero loses a life"),
    "spring": (spring, "spring throws the hero"),
    "wall_break": (wall_break, "breakable wall bursts"),
    "boss_hit": (boss_hit, "boss hit by a bullet"),
    "boss_shot": (boss_shot, "boss fires"),
    "boss_appear": (boss_appear, "boss wakes up or appears"),
    "finish": (finish, "level finished"),
    "game_over": (game_over, "game over"),
    "button": (button, "interface button press"),
    "star": (star, "a star revealed on the finish screen"),
}


def render(name):
    fn, _ = EFFECTS[name]
    return fade_edges(normalise(fn(), 0.89))
