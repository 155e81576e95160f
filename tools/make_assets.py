#!/usr/bin/env python3
"""Regenerates every sprite, sound and font file of the game, deterministically.

    python3 tools/make_assets.py                       # everything
    python3 tools/make_assets.py --only heroes/ --contact sheet.png
    python3 tools/make_assets.py --no-sprites          # sounds (and docs) only
    python3 tools/make_assets.py --check               # verify the files on disk, change nothing

Sprites are drawn by tools/art, sounds synthesised by tools/sound, the fonts copied from the
system's DejaVu package; docs/art.md is written from the same catalogue, so the file list
never drifts from what is on disk. Standard library only, plus Debian's oggenc (package
vorbis-tools) for the music, which ships as Ogg Vorbis and is streamed as it plays.
"""

import argparse
import array
import multiprocessing
import os
import shutil
import struct
import subprocess
import sys
import tempfile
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


MUSIC_QUALITY = "4"  # oggenc's scale: about 64 kbit/s for our mono 22.05 kHz loops


def sound_file(kind, name):
    """Effects stay WAV (decoded once, played often); music is Ogg Vorbis."""
    return f"{kind}/{name}.{'wav' if kind == 'sfx' else 'ogg'}"


def ogg_info(path):
    """(channels, rate, frames) of an Ogg Vorbis file, from its first and last pages."""
    with open(path, "rb") as f:
        data = f.read()
    at, channels, rate, frames = 0, 0, 0, 0
    while at < len(data):
        if data[at:at + 4] != b"OggS":
            raise ValueError(f"{path}: damaged Ogg page at byte {at}")
        granule = struct.unpack("<q", data[at + 6:at + 14])[0]
        segments = data[at + 26]
        body = sum(data[at + 27:at + 27 + segments])
        start = at + 27 + segments
        if at == 0:
            channels, rate = data[start + 11], struct.unpack("<I", data[start + 12:start + 16])[0]
        if granule >= 0:
            frames = granule
        at = start + body
    return channels, rate, frames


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
    path = os.path.join(AUDIO, sound_file(kind, name))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if kind == "sfx":
        synth.write_wav(path, buf)
        return path
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, name + ".wav")
        synth.write_wav(wav, buf)
        # A fixed stream serial keeps the file the same from run to run.
        subprocess.run(["oggenc", "--quiet", "-q", MUSIC_QUALITY, "--serial", "1",
                        "-o", path, wav], check=True)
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
        rel = sound_file(kind, name)
        path = os.path.join(AUDIO, rel)
        if not os.path.exists(path):
            problems.append(f"missing {rel}")
            continue
        total += os.path.getsize(path)
        if kind == "music":
            channels, rate, frames = ogg_info(path)
            if (rate, channels) != (synth.RATE, 1):
                problems.append(f"{rel}: {rate} Hz, {channels} channels, expected 22050 Hz mono")
            if not 20.0 <= frames / synth.RATE <= 30.0:
                problems.append(f"{rel}: {frames / synth.RATE:.1f} s, loops should last 20 to 30 s")
            continue
        with wave.open(path, "rb") as w:
            fmt = (w.getframerate(), w.getsampwidth(), w.getnchannels())
            data = array.array("h", w.readframes(w.getnframes()))
        if fmt != (synth.RATE, 2, 1):
            problems.append(f"{rel}: {fmt}, expected 22050 Hz 16-bit mono")
        if data and max(abs(v) for v in data) >= 32767:
            problems.append(f"{rel}: clips")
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
            path = os.path.join(AUDIO, sound_file(kind, name))
            seconds = 0.0
            if os.path.exists(path) and kind == "music":
                _, rate, frames = ogg_info(path)
                seconds = frames / rate
            elif os.path.exists(path):
                with wave.open(path, "rb") as w:
                    seconds = w.getnframes() / w.getframerate()
            use = effects.EFFECTS[name][1] if kind == "sfx" else music.SONGS[name][1]
            sounds.append((sound_file(kind, name), seconds, use))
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
