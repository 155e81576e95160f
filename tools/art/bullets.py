"""Player bullets (fly right), the hovering enemy's bullet and the explosion effect."""

import math
import random

from .raster import circle, ellipse, polygon, capsule, star_points, rgb, mix
from .style import toon, flat, WHITE, BLUE, GREEN, YELLOW, ORANGE, lighter, darker
from .catalog import Sprite


def a(c, alpha):
    return (c[0], c[1], c[2], alpha)


def draw_red_bullet(cv):
    # A fireball: round head at the front, flame tail streaming behind.
    tail = polygon([(3.5, 8), (12, 4), (22, 4), (22, 12), (12, 12)])
    flat(cv, tail | circle(22, 8, 5.0), ORANGE, 1.8)
    cv.fill(polygon([(6, 8), (14, 5), (22, 5.5), (22, 10.5), (14, 11)]), YELLOW)
    cv.fill(circle(22, 8, 5.0) - circle(21, 7, 5.0), darker(ORANGE, 0.25))
    cv.fill(circle(23, 7.5, 3.2), rgb("#fff6c2"))
    cv.fill(circle(24, 6.5, 1.3), WHITE)


def draw_blue_bullet(cv):
    # A sharp energy bolt with speed streaks.
    for y, x0 in ((4, 2), (12, 4)):
        cv.fill(capsule(x0, y, x0 + 9, y, 1.0), a(lighter(BLUE, 0.5), 0.8))
    bolt = polygon([(6, 8), (12, 4), (23, 4.2), (28.5, 8), (23, 11.8), (12, 12)])
    flat(cv, bolt, lighter(BLUE, 0.2), 1.8)
    cv.fill(polygon([(10, 8), (14, 6), (24, 6.2), (27, 8), (24, 9.8), (14, 10)]),
            rgb("#bff0ff"))
    cv.fill(ellipse(22, 7.4, 3.5, 1.2), WHITE)


def draw_green_bullet(cv):
    # A spinning plasma ring trailing three dots.
    for x, r, al in ((4, 1.6, 0.5), (8.5, 2.2, 0.7), (13.5, 2.8, 0.9)):
        flat(cv, circle(x, 8, r), a(lighter(GREEN, 0.3), al), 1.2)
    ring = circle(23, 8, 5.2) - circle(23, 8, 2.6)
    flat(cv, circle(23, 8, 5.2), lighter(GREEN, 0.15), 1.8)
    cv.fill(circle(23, 8, 2.9), rgb("#eaffd6"))
    cv.fill(ring - circle(22, 7, 5.2), darker(GREEN, 0.3))
    cv.fill(circle(21.5, 6, 1.5), WHITE)


def draw_enemy_bullet(cv):
    # Purple spiky orb, clearly "bad" next to the heroes' round shots.
    flat(cv, polygon(star_points(16, 16, 13, 8, 8, rot=0)), rgb("#c04bd8"), 2.0)
    toon(cv, circle(16, 16, 7.5), rgb("#e98bff"), 1.6, band=2.2)
    cv.fill(circle(14, 14, 2.2), WHITE)


def draw_explosion(f):
    """Five frames: flash, fireball, full burst with smoke, breaking up, last wisps."""
    rng = random.Random(7)
    puffs = [(rng.uniform(0, 360), rng.uniform(0.55, 1.0), rng.uniform(0.7, 1.2))
             for _ in range(7)]

    def draw(cv):
        t = f / 4.0
        cx, cy = 32, 32
        if f == 0:
            flat(cv, polygon(star_points(cx, cy, 20, 9, 8, rot=0)), YELLOW, 2.0)
            cv.fill(circle(cx, cy, 7), WHITE)
            return
        spread = 8 + 14 * t
        smoke = mix(rgb("#6d6478"), rgb("#b7b0c2"), t)
        for ang, dist, size in puffs:
            ra = math.radians(ang)
            x, y = cx + math.cos(ra) * spread * dist, cy + math.sin(ra) * spread * dist - 3 * t
            r = (7 + 5 * t) * size * (1.0 - 0.55 * max(0.0, t - 0.5) * 2)
            if r <= 1:
                continue
            toon(cv, circle(x, y, r), smoke, 2.0 if f < 4 else 1.5, band=r * 0.4,
                 rim=0.25)
        if f <= 2:
            fire = 14 - 3 * f
            toon(cv, circle(cx, cy, fire), ORANGE, 2.0, band=fire * 0.35, rim=0.4)
            cv.fill(circle(cx - 1.5, cy - 1.5, fire * 0.6), YELLOW)
            cv.fill(circle(cx - 2.5, cy - 2.5, fire * 0.28), rgb("#fff6c2"))
        if f == 4:
            cv.fade(0.65)
    return draw


def sprites():
    out = [
        Sprite("bullets/bullet_red.png", 32, 16, draw_red_bullet,
               "red hero's bullet (0.5 x 0.25 units), flies right"),
        Sprite("bullets/bullet_blue.png", 32, 16, draw_blue_bullet,
               "blue hero's bullet (0.5 x 0.25 units), flies right"),
        Sprite("bullets/bullet_green.png", 32, 16, draw_green_bullet,
               "green hero's bullet (0.5 x 0.25 units), flies right"),
        Sprite("bullets/bullet_enemy.png", 32, 32, draw_enemy_bullet,
               "hovering enemy's bullet (0.5 units)"),
    ]
    for f in range(5):
        out.append(Sprite(f"bullets/explosion_{f:02d}.png", 64, 64, draw_explosion(f),
                          "explosion effect, 5 frames (bullets, bombs, missiles)"))
    return out
