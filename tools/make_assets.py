#!/usr/bin/env python3
"""Regenerates every sprite, sound and font file of the game, deterministically.

    python3 tools/make_assets.py                       # everything
    python3 tools/make_assets.py --only heroes/ --contact sheet.png
    python3 tools/make_assets.py --no-sprites          # sounds (and docs) only
    python3 tools/make_assets.py --check               # verify the files on disk, change nothing

Sprites are drawn by tools/art, sounds synthesised by tools/sound, the fonts copied from the
system's DejaVu package; docs/art.md is written from the same catalogue, so the file list
never drifts from what is on disk. Standard library only.
"""

import argparse
import array
import multiprocessing
import os
import shutil
import struct
import sys
import time
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)

from art import catalog  # noqa: E402
from sound import effects, music, synth  # noqa: E402
import assetdoc  # noqa: E402

SPRITES = os.path.join(ROOT, "assets", "sprites")
AUDIO = os.path.join(ROOT, "assets", "audio")
FONTS = os.path.join(ROOT, "assets", "fonts")
DOC = os.path.join(ROOT, "docs", "art.md")

FONT_SOURCE = "/usr/share/fonts/truetype/dejavu"
FONT_COPYRIGHT = "/usr/share/doc/fonts-dejavu-core/copyright"
FONT_FILES = ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf")


def sound_jobs():
    jobs = [("sfx", name) for name in effects.EFFECTS]
    jobs += [("music", name) for name in music.SONGS]
    return jobs


def _render_sprite(index):
    sprite = catalog.all_sprites()[index]
    return catalog.render_to(sprite, SPRITES)


def _render_sound(job):
    kind, name = job
    buf = effects.render(name) if kind == "sfx" else music.render(name)
    folder = os.path.join(AUDIO, kind)
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name + ".wav")
    synth.write_wav(path, buf)
    return path


def clean(folder):
    """Empties a generated folder so renamed or dropped files do not linger."""
    if os.path.isdir(folder):
        for entry in os.listdir(folder):
            full = os.path.join(folder, entry)
            if os.path.isdir(full):
                shutil.rmtree(full)
            else:
                os.remove(full)


def build_fonts():
    os.makedirs(FONTS, exist_ok=True)
    if not os.path.isdir(FONT_SOURCE):
        print("fonts: DejaVu package not installed, keeping the fonts already in assets/fonts")
        return
    for name in FONT_FILES:
        shutil.copyfile(os.path.join(FONT_SOURCE, name), os.path.join(FONTS, name))
    with open(FONT_COPYRIGHT, encoding="utf-8") as f:
        text = assetdoc.font_licence(f.read())
    with open(os.path.join(FONTS, "LICENSE-DejaVu.txt"), "w", encoding="utf-8") as f:
        f.write(text)


AUDIO_BUDGET = 8 * 1024 * 1024


def check():
    """Verifies that every listed file exists in the agreed format; returns the problems."""
    problems = []
    for s in catalog.all_sprites():
        path = os.path.join(SPRITES, s.path)
        if not os.path.exists(path):
            problems.append(f"missing {s.path}")
            continue
        with open(path, "rb") as f:
            head = f.read(33)
        w, h, depth, ctype = struct.unpack(">IIBB", head[16:26])
        if head[:8] != b"\x89PNG\r\n\x1a\n" or depth != 8 or ctype != 6:
            problems.append(f"{s.path}: not an 8-bit RGBA PNG")
        elif (w, h) != (s.w, s.h):
            problems.append(f"{s.path}: {w} x {h}, expected {s.w} x {s.h}")
    total = 0
    for kind, name in sound_jobs():
        rel = f"{kind}/{name}.wav"
        path = os.path.join(AUDIO, rel)
        if not os.path.exists(path):
            problems.append(f"missing {rel}")
            continue
        total += os.path.getsize(path)
        with wave.open(path, "rb") as w:
            fmt = (w.getframerate(), w.getsampwidth(), w.getnchannels())
            data = array.array("h", w.readframes(w.getnframes()))
        if fmt != (synth.RATE, 2, 1):
            problems.append(f"{rel}: {fmt}, expected 22050 Hz 16-bit mono")
        if data and max(abs(v) for v in data) >= 32767:
            problems.append(f"{rel}: clips")
        seconds = len(data) / synth.RATE
        if kind == "music" and not 20.0 <= seconds <= 30.0:
            problems.append(f"{rel}: {seconds:.1f} s, loops should last 20 to 30 s")
    if total > AUDIO_BUDGET:
        problems.append(f"audio takes {total} bytes, over the {AUDIO_BUDGET} budget")
    for name in FONT_FILES + ("LICENSE-DejaVu.txt",):
        if not os.path.exists(os.path.join(FONTS, name)):
            problems.append(f"missing fonts/{name}")
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--only", default="", help="only sprites whose path starts with this")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--contact", help="also write a contact sheet of the drawn sprites here")
    ap.add_argument("--zoom", type=float, default=2.0, help="contact sheet zoom")
    ap.add_argument("--no-sprites", action="store_true")
    ap.add_argument("--no-sound", action="store_true")
    ap.add_argument("--check", action="store_true", help="only verify the generated files")
    args = ap.parse_args()
    if args.check:
        problems = check()
        for p in problems:
            print(p)
        print(f"check: {len(problems)} problems")
        sys.exit(1 if problems else 0)
    partial = bool(args.only)

    t0 = time.time()
    sprites = catalog.all_sprites()
    files = []
    with multiprocessing.Pool(args.jobs) as pool:
        if not args.no_sprites:
            picked = [i for i, s in enumerate(sprites) if s.path.startswith(args.only)]
            if not partial:
                clean(SPRITES)
            files = [os.path.join(SPRITES, p)
                     for p in pool.map(_render_sprite, picked, chunksize=1)]
            print(f"sprites: {len(files)} files in {time.time() - t0:.1f} s")
        if not args.no_sound and not partial:
            t1 = time.time()
            clean(AUDIO)
            # music first: the long jobs start early and the effects fill the gaps
            jobs = sorted(sound_jobs(), key=lambda j: j[0] != "music")
            pool.map(_render_sound, jobs, chunksize=1)
            print(f"audio: {len(jobs)} files in {time.time() - t1:.1f} s")
    if not partial:
        build_fonts()
        sounds = []
        for kind, name in sound_jobs():
            path = os.path.join(AUDIO, kind, name + ".wav")
            seconds = 0.0
            if os.path.exists(path):
                with wave.open(path, "rb") as w:
                    seconds = w.getnframes() / w.getframerate()
            use = effects.EFFECTS[name][1] if kind == "sfx" else music.SONGS[name][1]
            sounds.append((f"{kind}/{name}.wav", seconds, use))
        os.makedirs(os.path.dirname(DOC), exist_ok=True)
        with open(DOC, "w", encoding="utf-8") as f:
            f.write(assetdoc.art_doc(sprites, sounds, FONT_FILES))
    if args.contact:
        from art.contact import contact_sheet
        contact_sheet(files, args.contact, zoom=args.zoom)
        print(f"contact sheet: {args.contact}")
    print(f"done in {time.time() - t0:.1f} s")


if __name__ == "__main__":
    main()
