"""Level tiles, 64 x 64 and seamless: a floor surface, the fill beneath it and a ceiling, for
each of the three themes.

Everything that crosses a tile edge is drawn again one tile over on the other side, so tiles
join without seams; the ceiling is the floor turned upside down, which is also how the green
hero sees it.
"""

import math
import random

from .raster import circle, ellipse, rect, polygon, rgb, Shape, INF
from .style import OUTLINE, lighter, darker

THEMES = ("grassland", "desert", "night")

T = 64


def a(c, alpha):
    return (c[0], c[1], c[2], alpha)


def wrapped(cv, shape, paint):
    """Draws shape and its copies one tile to the left and right."""
    for dx in (-T, 0, T):
        cv.fill(shape.moved(dx, 0) if dx else shape, paint)


def wave_top(base, amp, period, phase=0.0):
    """The region below y = base + amp * sin(...) (a wavy horizontal edge), periodic in x."""
    k = 2 * math.pi / period

    def d(x, y):
        edge = base + amp * math.sin(k * x + phase)
        slope = amp * k * math.cos(k * x + phase)
        return (edge - y) / math.sqrt(1 + slope * slope)

    return Shape(d, (-INF, base - abs(amp), INF, INF))


PALETTES = {
    "grassland": dict(top=rgb("#5ccf4a"), top_dark=rgb("#3a9e3a"), body=rgb("#a8683e"),
                      body_dark=rgb("#8a5232"), spot=rgb("#c88652"), stone=rgb("#b9aa9a")),
    "desert": dict(top=rgb("#ffd98a"), top_dark=rgb("#e9b15e"), body=rgb("#e08a4c"),
                   body_dark=rgb("#c46c3a"), spot=rgb("#f3a865"), stone=rgb("#b4683f")),
    "night": dict(top=rgb("#f2f8ff"), top_dark=rgb("#b8d2ee"), body=rgb("#3b4d86"),
                  body_dark=rgb("#2c3a6a"), spot=rgb("#5a79b8"), stone=rgb("#8fd3ff")),
}


def _body(cv, theme, rng, y0):
    """The ground's inside: colour, strata or spots, pebbles, all seamless."""
    p = PALETTES[theme]
    cv.fill(rect(-1, y0, T + 1, T + 1), p["body"])
    if theme == "desert":
        # sandstone strata that run straight across
        for y, h in ((y0 + 8, 3.5), (y0 + 22, 5.0), (y0 + 38, 3.0)):
            if y < T:
                cv.fill(wave_top(y, 1.2, 32) & rect(-1, -1, T + 1, y + h), p["body_dark"])
    # Features keep clear of the top and bottom edges, so a floor tile sits on a fill tile
    # (and fill on fill) without cutting a pebble in half; left and right they wrap.
    for _ in range(5):
        x = rng.uniform(0, T)
        y = rng.uniform(max(y0 + 14, 8), T - 8)
        r = rng.uniform(2.0, 4.2)
        if theme == "night":
            crystal = polygon([(x, y - r * 1.6), (x + r * 0.8, y), (x, y + r * 1.6),
                               (x - r * 0.8, y)])
            wrapped(cv, crystal.grow(1.2), OUTLINE)
            wrapped(cv, crystal, p["stone"])
            wrapped(cv, crystal & rect(x - 10, y - 10, x, y + 10), lighter(p["stone"], 0.5))
        else:
            pebble = ellipse(x, y, r * 1.3, r)
            wrapped(cv, pebble.grow(1.2), a(OUTLINE, 0.8))
            wrapped(cv, pebble, p["stone"] if rng.random() < 0.5 else p["spot"])
            wrapped(cv, pebble - pebble.moved(-1, -1.2), darker(p["stone"], 0.35))
    for _ in range(6):
        x = rng.uniform(0, T)
        y = rng.uniform(max(y0 + 12, 3), T - 3)
        wrapped(cv, circle(x, y, rng.uniform(0.9, 1.6)), p["body_dark"])


def draw_floor(theme):
    def draw(cv):
        rng = random.Random(hash_theme(theme))
        p = PALETTES[theme]
        _body(cv, theme, rng, 12)
        surface = 4
        band = rect(-1, surface, T + 1, T + 1) - wave_top(20, 2.5, 32, 0.7)
        lip = rect(-1, surface, T + 1, T + 1) - wave_top(22.6, 2.5, 32, 0.7)
        cv.fill(lip, darker(p["body_dark"], 0.35))
        cv.fill(band, p["top"])
        cv.fill(band - wave_top(15, 2.0, 32, 0.7), p["top"])
        cv.fill(band & wave_top(15, 2.0, 32, 0.7), p["top_dark"])
        cv.fill(rect(-1, surface + 2.4, T + 1, surface + 5), lighter(p["top"], 0.45))
        # details on the surface
        if theme == "grassland":
            for x in (6, 22, 38, 54):
                blade = polygon([(x - 3, surface + 1), (x, surface - 4), (x + 3, surface + 1)])
                cv.fill(blade.grow(1.2), OUTLINE)
                cv.fill(blade, p["top"])
        elif theme == "desert":
            for x in (10, 42):
                cv.fill(ellipse(x, surface + 9, 7, 1.0), a(p["top_dark"], 0.8))
        else:
            # icicles hanging from the snow into the ice
            for x in (8, 30, 50):
                ic = polygon([(x - 4, 20), (x + 4, 20), (x, 30)])
                cv.fill(ic.grow(1.2), OUTLINE)
                cv.fill(ic, rgb("#cfeaff"))
        # the dark outline along the top edge
        cv.fill(rect(-1, surface - 2.4, T + 1, surface), OUTLINE)
    return draw


def draw_fill(theme):
    def draw(cv):
        rng = random.Random(hash_theme(theme) + 1)
        _body(cv, theme, rng, 0)
    return draw


def draw_ceiling(theme):
    floor = draw_floor(theme)

    def draw(cv):
        cv.push()
        cv.flip(T / 2)
        floor(cv)
        cv.pop()
    return draw


def hash_theme(theme):
    return sum(ord(c) * (i + 1) for i, c in enumerate(theme))


def sprites():
    from .catalog import Sprite
    out = []
    for theme in THEMES:
        out.append(Sprite(f"tiles/{theme}_floor.png", 64, 64, draw_floor(theme),
                          f"{theme} floor surface tile, seamless left to right"))
        out.append(Sprite(f"tiles/{theme}_fill.png", 64, 64, draw_fill(theme),
                          f"{theme} ground below the surface, seamless both ways"))
        out.append(Sprite(f"tiles/{theme}_ceiling.png", 64, 64, draw_ceiling(theme),
                          f"{theme} ceiling tile (surface at the bottom), seamless left to right"))
    return out
