"""Backgrounds per theme: a sky, far mountains, near trees or rocks and a cloud strip, all
seamless left to right so the scenery can scroll them, plus the start and finish flags.

The mountain ridges are height profiles made of periodic peaks (fill_columns), the near
objects are ordinary shapes drawn again one strip-width over wherever they cross an edge.
"""

import math
import random

from .raster import circle, ellipse, rect, polygon, capsule, star_points, rgb, mix, smooth_union
from .style import toon, flat, OUTLINE, WHITE, YELLOW, GREEN, lighter, darker

SW, SH = 1024, 512
PERIOD = 2 * math.pi / SW  # angular step per pixel for waves that repeat across a strip
LINE_BG = 3.0  # background outlines, a little softer in colour than the sprites'


def a(c, alpha):
    return (c[0], c[1], c[2], alpha)


THEMES = {
    "grassland": dict(sky=(rgb("#4fb3ff"), rgb("#c9efff")), far=rgb("#7cc6a0"),
                      far_snow=None, near=rgb("#3fae4a"), ground=rgb("#4cbf4f"),
                      cloud=rgb("#ffffff"), cloud_shade=rgb("#cfe6ff"), line=rgb("#2f5d58")),
    "desert": dict(sky=(rgb("#ff9b63"), rgb("#ffe2a1")), far=rgb("#d9774e"),
                   far_snow=None, near=rgb("#c6623e"), ground=rgb("#f2c072"),
                   cloud=rgb("#fff1da"), cloud_shade=rgb("#ffc9a0"), line=rgb("#6b2f2a")),
    "night": dict(sky=(rgb("#141a45"), rgb("#4b3f8f")), far=rgb("#39508f"),
                  far_snow=rgb("#dce9ff"), near=rgb("#24345f"), ground=rgb("#e6f0ff"),
                  cloud=rgb("#6e73b8"), cloud_shade=rgb("#4d5196"), line=rgb("#0e1230")),
}


def wrap_fill(cv, shape, paint):
    x0, _, x1, _ = shape.bbox
    cv.fill(shape, paint)
    if x0 < 0:
        cv.fill(shape.moved(SW, 0), paint)
    if x1 > SW:
        cv.fill(shape.moved(-SW, 0), paint)


def wrap_toon(cv, shape, colour, line, outline, band=None, shade=0.3, rim=0.3):
    # the outline reaches past the shape's own box, so wrap with that margin
    m = line + 2
    x0, _, x1, _ = shape.bbox
    shifts = [0] + ([SW] if x0 < m else []) + ([-SW] if x1 > SW - m else [])
    for dx in shifts:
        s = shape.moved(dx, 0) if dx else shape
        toon(cv, s, colour, line, band=band, shade=shade, rim=rim, outline=outline)


# --- sky -----------------------------------------------------------------------------------


def draw_sky(theme):
    def draw(cv):
        top, bottom = THEMES[theme]["sky"]

        def grad(x, y):
            t = y / SH
            return mix(top, bottom, t * t * (3 - 2 * t))

        cv.fill_all(grad)
        rng = random.Random(11)
        if theme == "night":
            for _ in range(140):
                x, y = rng.uniform(0, SW), rng.uniform(0, SH * 0.75)
                r = rng.choice((0.8, 1.0, 1.2, 1.6))
                wrap_fill(cv, circle(x, y, r), a(WHITE, rng.uniform(0.5, 1.0)))
            for _ in range(10):
                x, y = rng.uniform(20, SW - 20), rng.uniform(10, SH * 0.55)
                cv.fill(polygon(star_points(x, y, 5, 1.4, 4, rot=0)), a(WHITE, 0.9))
            # the moon
            cv.fill(circle(760, 120, 70), a(rgb("#fff6d0"), 0.12))
            moon = circle(760, 120, 44) - circle(782, 104, 40)
            cv.fill(moon, rgb("#fff3c4"))
        elif theme == "desert":
            cv.fill(circle(700, 300, 150), a(rgb("#fff3c0"), 0.25))
            cv.fill(circle(700, 300, 95), rgb("#fff0b3"))
        else:
            cv.fill(circle(820, 90, 90), a(WHITE, 0.25))
            cv.fill(circle(820, 90, 52), rgb("#fff7c8"))
    return draw


# --- far mountains -------------------------------------------------------------------------


def periodic_peaks(peaks, base, kind):
    """Height profile y(x): the highest of the peaks (cx, height, half_width); kind sets the
    peak's shape: round hills, flat-topped mesas or sharp mountains."""
    def top(x):
        best = base
        for cx, hgt, hw in peaks:
            dx = (x - cx + SW / 2) % SW - SW / 2
            u = abs(dx) / hw
            if u >= 1:
                continue
            if kind == "hill":
                f = math.cos(u * math.pi / 2) ** 1.4
            elif kind == "mesa":
                f = 1.0 if u < 0.55 else max(0.0, 1 - ((u - 0.55) / 0.45) ** 0.7)
            else:
                f = 1 - u ** 0.9
            y = base - hgt * f
            if y < best:
                best = y
        return best
    return top


def draw_mountains(theme):
    def draw(cv):
        th = THEMES[theme]
        rng = random.Random(21 + len(theme))
        kind = {"grassland": "hill", "desert": "mesa", "night": "peak"}[theme]
        layers = []
        for depth in range(2):
            peaks = []
            n = 5 if depth == 0 else 7
            for k in range(n):
                cx = (k + rng.uniform(-0.25, 0.25)) * SW / n
                hgt = rng.uniform(180, 300) if depth == 0 else rng.uniform(90, 190)
                hw = {"hill": rng.uniform(130, 220), "peak": rng.uniform(110, 170),
                      "mesa": rng.uniform(70, 110)}[kind]
                peaks.append((cx, hgt, hw))
            base = 470 if depth == 0 else 500
            layers.append((periodic_peaks(peaks, base, kind), depth))
        for top, depth in layers:
            colour = th["far"] if depth == 0 else darker(th["far"], 0.2)
            if depth == 0:
                colour = mix(colour, th["sky"][1], 0.35)
            line = th["line"]
            cv.fill_columns(lambda x, t=top: t(x) - LINE_BG, a(line, 0.85))
            cv.fill_columns(top, colour)
            # shaded flanks: inside the ridge but not inside it moved left and up, the same
            # crescent the sprites get
            if kind == "mesa":
                cv.fill_columns(top, a(darker(colour, 0.35), 0.6),
                                bottom=lambda x, t=top: t(x + 18))
            else:
                cv.fill_columns(top, a(darker(colour, 0.35), 0.6),
                                bottom=lambda x, t=top: t(x + 28) - 14)
            if th["far_snow"] and depth == 0:
                snow = th["far_snow"]

                # caps on the peaks that rise above the snow line
                def snow_bottom(x, t=top):
                    return min(t(x) + 30 + 8 * math.sin(x * PERIOD * 18),
                               318 + 6 * math.sin(x * PERIOD * 11))

                cv.fill_columns(top, snow, bottom=snow_bottom)
            if kind == "mesa":
                for y in range(330, 500, 38):
                    cv.fill_columns(lambda x, t=top, yy=y: max(t(x), yy),
                                    a(darker(colour, 0.3), 0.5), bottom=lambda x, yy=y: yy + 6)
            if kind == "hill" and depth == 1:
                for k2 in range(40):
                    x = rng.uniform(0, SW)
                    y = top(x) + rng.uniform(16, 40)
                    wrap_fill(cv, ellipse(x, y, 7, 9), a(darker(colour, 0.3), 0.7))
    return draw


# --- near layer ----------------------------------------------------------------------------


def ground_line(x):
    return 440 + 10 * math.sin(x * PERIOD * 3) + 5 * math.sin(x * PERIOD * 7)


def _tree(cv, x, base, s, th):
    trunk = rect(x - 7 * s, base - 60 * s, x + 7 * s, base + 6, 3 * s)
    wrap_toon(cv, trunk, rgb("#8a5a33"), LINE_BG, th["line"], band=4 * s)
    blobs = [circle(x, base - 80 * s, 34 * s), circle(x - 26 * s, base - 62 * s, 24 * s),
             circle(x + 26 * s, base - 60 * s, 26 * s), circle(x + 6 * s, base - 108 * s, 24 * s)]
    crown = smooth_union(blobs, 8 * s)
    wrap_toon(cv, crown, th["near"], LINE_BG, th["line"], band=16 * s)
    for dx, dy in ((-14, -96), (18, -78), (-6, -64)):
        wrap_fill(cv, circle(x + dx * s, base + dy * s, 3.2 * s), a(lighter(th["near"], 0.45), 0.9))


def _bush(cv, x, base, s, th):
    crown = smooth_union([circle(x - 16 * s, base - 12 * s, 16 * s),
                          circle(x + 4 * s, base - 20 * s, 20 * s),
                          circle(x + 24 * s, base - 10 * s, 14 * s)], 6 * s)
    wrap_toon(cv, crown, lighter(th["near"], 0.1), LINE_BG, th["line"], band=8 * s)


def _cactus(cv, x, base, s, th):
    green = rgb("#5aa85a")
    trunk = capsule(x, base, x, base - 110 * s, 14 * s)
    arm_l = capsule(x - 14 * s, base - 50 * s, x - 34 * s, base - 50 * s, 9 * s) | capsule(
        x - 34 * s, base - 50 * s, x - 34 * s, base - 82 * s, 9 * s)
    arm_r = capsule(x + 14 * s, base - 70 * s, x + 30 * s, base - 70 * s, 8 * s) | capsule(
        x + 30 * s, base - 70 * s, x + 30 * s, base - 96 * s, 8 * s)
    body = trunk | arm_l | arm_r
    wrap_toon(cv, body, green, LINE_BG, th["line"], band=8 * s)
    for k in range(4):
        wrap_fill(cv, capsule(x - 4 * s, base - (20 + 24 * k) * s, x - 4 * s,
                              base - (30 + 24 * k) * s, 1.4 * s), a(darker(green, 0.4), 0.8))
    if s > 0.8:
        wrap_fill(cv, circle(x, base - 124 * s, 7 * s), rgb("#ff7ab0"))


def _rock(cv, x, base, s, th, colour):
    pts = [(x - 50 * s, base + 4), (x - 44 * s, base - 34 * s), (x - 18 * s, base - 58 * s),
           (x + 20 * s, base - 52 * s), (x + 48 * s, base - 20 * s), (x + 54 * s, base + 4)]
    rock = polygon(pts)
    wrap_toon(cv, rock.grow(3), colour, LINE_BG, th["line"], band=18 * s)


def _pine(cv, x, base, s, th):
    wrap_toon(cv, rect(x - 6 * s, base - 30 * s, x + 6 * s, base + 6, 2), rgb("#6b4a3a"),
              LINE_BG, th["line"], band=3 * s)
    for k in range(3):
        w = (46 - 11 * k) * s
        y0 = base - (24 + 38 * k) * s
        tier = polygon([(x - w, y0), (x, y0 - 62 * s), (x + w, y0)])
        wrap_toon(cv, tier.grow(2), rgb("#2f6f6a"), LINE_BG, th["line"], band=12 * s)
        snow = tier & polygon([(x - w, y0 - 40 * s), (x, y0 - 64 * s), (x + w, y0 - 40 * s),
                               (x + w, y0 - 200), (x - w, y0 - 200)])
        wrap_fill(cv, snow.grow(2) & tier.grow(2), rgb("#eef5ff"))
        wrap_fill(cv, rect(x - w + 8 * s, y0 - 6 * s, x + w - 8 * s, y0 + 1, 3 * s) &
                  tier.grow(2), rgb("#eef5ff"))


def _crystal(cv, x, base, s, th):
    for dx, h, tilt in ((-12, 60, -14), (0, 86, 0), (14, 54, 16)):
        c = polygon([(x + dx * s - 9 * s, base), (x + dx * s - 9 * s, base - h * s * 0.75),
                     (x + dx * s, base - h * s), (x + dx * s + 9 * s, base - h * s * 0.75),
                     (x + dx * s + 9 * s, base)]).rotated(tilt, x + dx * s, base)
        wrap_toon(cv, c, rgb("#8fdcff"), LINE_BG, th["line"], band=6 * s, rim=0.6)


def draw_near(theme):
    def draw(cv):
        th = THEMES[theme]
        rng = random.Random(40 + len(theme))
        # objects first, then the ground in front of their feet
        count = {"grassland": 7, "desert": 6, "night": 8}[theme]
        slots = [(k + rng.uniform(-0.3, 0.3)) * SW / count for k in range(count)]
        for k, x in enumerate(slots):
            base = ground_line(x) + 8
            s = rng.uniform(0.75, 1.15)
            if theme == "grassland":
                (_tree if k % 2 == 0 else _bush)(cv, x, base, s, th)
                if k % 2 == 0:
                    _bush(cv, x + 60 * s, base + 4, 0.7, th)
            elif theme == "desert":
                if k % 2 == 0:
                    _cactus(cv, x, base, s, th)
                else:
                    _rock(cv, x, base, s, th, th["near"])
            else:
                (_pine if k % 3 != 2 else _crystal)(cv, x, base, s, th)
        line = th["line"]
        cv.fill_columns(lambda x: ground_line(x) - LINE_BG, line)
        cv.fill_columns(ground_line, th["ground"])
        cv.fill_columns(lambda x: max(ground_line(x), ground_line(x + 30) + 22),
                        a(darker(th["ground"], 0.25), 0.6))
        cv.fill_columns(lambda x: ground_line(x) + 36, a(darker(th["ground"], 0.2), 0.6))
        for _ in range(30):
            x = rng.uniform(0, SW)
            y = ground_line(x) + rng.uniform(14, 60)
            if theme == "grassland":
                tuft = polygon([(x - 5, y), (x - 2, y - 9), (x, y - 2), (x + 3, y - 10),
                                (x + 5, y)])
                wrap_fill(cv, tuft, darker(th["ground"], 0.3))
            elif theme == "desert":
                wrap_fill(cv, ellipse(x, y, 6, 3), a(darker(th["ground"], 0.25), 0.8))
            else:
                wrap_fill(cv, circle(x, y, 2), a(rgb("#b9d4ff"), 0.9))
    return draw


# --- clouds --------------------------------------------------------------------------------


def draw_clouds(theme):
    def draw(cv):
        th = THEMES[theme]
        rng = random.Random(60 + len(theme))
        n = 5
        for k in range(n):
            x = (k + rng.uniform(-0.2, 0.2)) * SW / n + 60
            y = rng.uniform(90, 170)
            s = rng.uniform(0.7, 1.2)
            blobs = [circle(x + dx * s, y - dy * s, r * s) for dx, dy, r in
                     ((-50, 0, 28), (-18, 18, 40), (22, 10, 34), (56, 0, 24))]
            cloud = smooth_union(blobs, 12 * s) & rect(x - 200, y - 200, x + 200, y + 20 * s)
            wrap_fill(cv, cloud.grow(LINE_BG), a(th["line"], 0.45))
            wrap_fill(cv, cloud, th["cloud"])
            wrap_fill(cv, cloud - cloud.moved(0, -14 * s), th["cloud_shade"])
            wrap_fill(cv, cloud - cloud.moved(6 * s, 6 * s), a(WHITE, 0.5))
    return draw


# --- flags ---------------------------------------------------------------------------------


def draw_flag(kind):
    def draw(cv):
        pole = rect(10, 10, 16, 124, 3)
        flat(cv, rect(2, 116, 26, 126, 3), rgb("#7a8194"))
        toon(cv, pole, rgb("#e8ecf4"), band=2)
        toon(cv, circle(13, 9, 6), YELLOW, band=2)
        wave = [(16, 18), (36, 14), (60, 22), (60, 58), (38, 52), (16, 56)]
        cloth = polygon(wave)
        if kind == "start":
            toon(cv, cloth, GREEN, band=8)
            cv.fill(polygon(star_points(38, 36, 11, 5, 5)), YELLOW)
        else:
            cv.fill(cloth.grow(2.4), OUTLINE)
            cv.fill(cloth, WHITE)
            for r in range(4):
                for c in range(5):
                    if (r + c) % 2:
                        continue
                    x0 = 16 + c * 9
                    cell = polygon([(x0, 16 + r * 10 + (c * 1.5)), (x0 + 9, 16 + r * 10 + c * 1.5),
                                    (x0 + 9, 26 + r * 10 + c * 1.5), (x0, 26 + r * 10 + c * 1.5)])
                    cv.fill(cell & cloth, rgb("#2a2038"))
            cv.fill(cloth - cloth.moved(-5, -6), a(rgb("#3a2a5a"), 0.25))
    return draw


def sprites():
    from .catalog import Sprite
    out = []
    for theme in THEMES:
        out += [
            Sprite(f"scenery/{theme}_sky.png", SW, SH, draw_sky(theme),
                   f"{theme} sky gradient (16 x 8 units), seamless left to right"),
            Sprite(f"scenery/{theme}_mountains.png", SW, SH, draw_mountains(theme),
                   f"{theme} far mountains, transparent above, seamless left to right"),
            Sprite(f"scenery/{theme}_near.png", SW, SH, draw_near(theme),
                   f"{theme} near trees/rocks and ground, transparent above, seamless"),
            Sprite(f"scenery/{theme}_clouds.png", SW, 256, draw_clouds(theme),
                   f"{theme} cloud strip (16 x 4 units), seamless left to right"),
        ]
    out.append(Sprite("scenery/flag_start.png", 64, 128, draw_flag("start"),
                      "start point flag (1 x 2 units)"))
    out.append(Sprite("scenery/flag_finish.png", 64, 128, draw_flag("finish"),
                      "finish point flag, chequered (1 x 2 units)"))
    return out
