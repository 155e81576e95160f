"""Enemies, drawn facing left (the patrol flips them with a horizontal scale of 1 or -1)."""

import math

from .raster import circle, ellipse, rect, polygon, capsule, arc, star_points, rgb
from .style import (toon, flat, eye, x_eye, gloss, angry_eye, OUTLINE, WHITE, YELLOW, ORANGE,
                    lighter, darker)
from .catalog import Sprite

VIOLET = rgb("#7c4ddb")
MAGENTA = rgb("#d0479a")
BAT = rgb("#6b4f9e")
STEEL = rgb("#8c98b0")
DRONE = rgb("#e2673c")
FLUFF = rgb("#ffb8d9")
FANG = rgb("#fffaf0")


def a(c, alpha):
    return (c[0], c[1], c[2], alpha)


def _angry_eye(cv, cx, cy, r, look=(-1, 0.2), brow=1):
    angry_eye(cv, cx, cy, r, brow, look)


# --- walker --------------------------------------------------------------------------------


def draw_walker(step, dead=False):
    def draw(cv):
        cv.push()
        if dead:
            cv.scale(1.12, 32, 56, sy=0.62)
        bob = (0, -1.5)[step]
        cv.translate(0, bob)
        # feet under the shell
        for k, fx in enumerate((22, 40)):
            lift = (3 if (k == step) else 0) if not dead else 0
            flat(cv, ellipse(fx - lift * 0.4, 53 - lift, 6, 3.6), ORANGE, 2.0)
        # spikes along the back
        for sx, sy, ang in ((34, 22, -10), (43, 25, 20), (50, 32, 50)):
            tip = (sx + 7 * math.sin(math.radians(ang)), sy - 7 * math.cos(math.radians(ang)))
            sp = polygon([(sx - 4, sy + 2), tip, (sx + 4, sy + 3)])
            toon(cv, sp, rgb("#ffe9a8"), 2.0, band=1.5, rim=0)
        shell = ellipse(33, 39, 21, 15)
        toon(cv, shell, VIOLET)
        cv.fill(ellipse(26, 45, 12, 7) & shell, lighter(VIOLET, 0.45))
        gloss(cv, 38, 30, 4, 2.4, 0.6)
        if dead:
            x_eye(cv, 20, 36, 3.2)
            x_eye(cv, 31, 36, 3.2)
        else:
            _angry_eye(cv, 20, 36, 5, brow=1)
            _angry_eye(cv, 31, 36, 4.4, brow=-1)
            # fangs
            for fx in (17, 24):
                flat(cv, polygon([(fx, 45), (fx + 4, 45), (fx + 2, 49)]), FANG, 1.4)
            cv.fill(capsule(15, 45, 28, 45, 1.2), OUTLINE)
        cv.pop()
    return draw


# --- flyer ---------------------------------------------------------------------------------


def draw_flyer(step):
    def draw(cv):
        up = step == 0
        cv.push()
        cv.scale(0.9, 32, 32)
        by = 32 + (2 if up else -1)
        for side in (-1, 1):
            cv.push()
            if side > 0:
                cv.mirror(32)
            if up:
                wing = polygon([(28, by - 2), (18, by - 20), (10, by - 16), (4, by - 18),
                                (2, by - 8), (8, by - 9), (12, by - 2), (20, by + 1)])
            else:
                wing = polygon([(28, by - 1), (16, by + 4), (10, by + 14), (6, by + 10),
                                (1, by + 13), (4, by + 2), (12, by - 4), (20, by - 5)])
            toon(cv, wing, darker(BAT, 0.15), 2.0, band=3, rim=0.2)
            cv.pop()
        body = circle(32, by, 12)
        toon(cv, body, BAT)
        # ears
        for ex in (-1, 1):
            ear = polygon([(32 + ex * 4, by - 10), (32 + ex * 9, by - 19), (32 + ex * 10, by - 7)])
            toon(cv, ear, BAT, 2.0, band=1.5, rim=0)
        cv.fill(ellipse(31, by + 5, 7, 4.5) & body, lighter(BAT, 0.4))
        _angry_eye(cv, 26, by - 2, 4.4, brow=1)
        _angry_eye(cv, 35, by - 2, 4.0, brow=-1)
        for fx in (27, 32):
            flat(cv, polygon([(fx, by + 5), (fx + 3, by + 5), (fx + 1.5, by + 8.5)]), FANG, 1.2)
        cv.pop()
    return draw


# --- hover shooter -------------------------------------------------------------------------


def draw_hover(step, attack=False):
    def draw(cv):
        bob = (0, 1.5)[step]
        cv.push()
        cv.translate(0, bob)
        # thruster flame under the saucer
        flame = 7 + (3 if step else 0)
        cv.fill(ellipse(34, 49 + flame * 0.4, 4.2, flame * 0.7), a(YELLOW, 0.9))
        cv.fill(ellipse(34, 48 + flame * 0.3, 2.2, flame * 0.45), WHITE)
        recoil = 3 if attack else 0
        # cannon pointing left
        barrel = rect(5 + recoil, 35, 24, 42, 2.5)
        toon(cv, barrel, STEEL, 2.0, band=2)
        flat(cv, rect(3 + recoil, 33.5, 8 + recoil, 43.5, 2), darker(STEEL, 0.3), 2.0)
        # saucer body
        base = ellipse(35, 40, 22, 8.5)
        toon(cv, base, DRONE)
        for k in range(4):
            cv.fill(circle(21 + 9.5 * k, 41.5, 1.8), YELLOW if (k + step) % 2 else WHITE)
        dome = ellipse(35, 32, 13, 11) & rect(0, 0, 64, 37)
        toon(cv, dome, rgb("#bfe6ff"), 2.0, band=3, rim=0.5)
        # the pilot's single eye looks at the hero
        if attack:
            _angry_eye(cv, 33, 29, 5.5, look=(-1, 0.3), brow=-1)
        else:
            eye(cv, 33, 29, 5.5, look=(-1, 0.3))
        gloss(cv, 40, 26, 2.4, 1.6, 0.8)
        cv.pop()
        if attack:
            flat(cv, polygon(star_points(9, 38.5 + bob, 6.5, 3, 6, rot=0)), YELLOW, 1.6)
            cv.fill(circle(9, 38.5 + bob, 2.2), WHITE)
    return draw


# --- the cute creature ---------------------------------------------------------------------


def draw_cute(mode, step=0):
    """mode: idle, happy (touched: pays points) or hurt (shot: costs points)."""
    def draw(cv):
        cv.push()
        cv.translate(0, 2)
        if mode == "idle":
            cv.translate(0, (0, 1.2)[step])
        elif mode == "happy":
            cv.translate(0, -2)
        else:
            cv.scale(1.08, 32, 56, sy=0.9)
        ear_tilt = (0, 12)[step] if mode == "idle" else (-15 if mode == "happy" else 35)
        for k, ex in enumerate((25, 37)):
            cv.push()
            cv.rotate(ear_tilt * (1 if k else -0.5), ex, 24)
            ear = ellipse(ex, 14, 4.6, 11)
            toon(cv, ear, FLUFF, 2.0, band=2)
            cv.fill(ellipse(ex, 15, 2.2, 7.5), rgb("#ff7aa8"))
            cv.pop()
        body = ellipse(31, 39, 17, 15.5)
        toon(cv, body, FLUFF, band=4.5)
        cv.fill(ellipse(31, 45, 10, 7.5) & body, rgb("#fff0f6"))
        for fx in (22, 39):
            flat(cv, ellipse(fx, 54, 5.5, 3), rgb("#fff0f6"), 2.0)
        if mode == "happy":
            cv.fill(arc(24, 37, 3.5, 200, 340, 2.0), OUTLINE)
            cv.fill(arc(34, 37, 3.5, 200, 340, 2.0), OUTLINE)
            flat(cv, ellipse(29, 44, 4, 3.2) & rect(20, 43.5, 40, 50), rgb("#7a1f3d"), 1.5)
        elif mode == "hurt":
            cv.fill(capsule(21, 34, 27, 37, 1.3), OUTLINE)
            cv.fill(capsule(21, 40, 27, 37, 1.3), OUTLINE)
            cv.fill(capsule(37, 34, 31, 37, 1.3), OUTLINE)
            cv.fill(capsule(37, 40, 31, 37, 1.3), OUTLINE)
            cv.fill(arc(29, 48, 3.2, 200, 340, 1.8), OUTLINE)
            flat(cv, ellipse(19, 44, 2.2, 3.4), rgb("#8fd8ff"), 1.2)
        else:
            blink = step == 1
            for ex in (24, 34):
                if blink:
                    cv.fill(arc(ex, 36, 3, 20, 160, 1.8), OUTLINE)
                else:
                    eye(cv, ex, 37, 4, look=(-0.3, 0.2), pupil=0.7)
            cv.fill(arc(29, 42, 2.5, 20, 160, 1.6), OUTLINE)
        for cx in (19, 39):
            cv.fill(ellipse(cx, 43, 3, 2), a(rgb("#ff6f9f"), 0.6))
        cv.pop()
        if mode == "happy":
            for hx, hy, s in ((9, 18, 0.9), (53, 14, 0.75), (55, 30, 0.6)):
                _heart(cv, hx, hy, 5 * s)
    return draw


def _heart(cv, x, y, s):
    h = circle(x - s * 0.5, y, s * 0.58) | circle(x + s * 0.5, y, s * 0.58) | polygon(
        [(x - s * 1.05, y + s * 0.2), (x + s * 1.05, y + s * 0.2), (x, y + s * 1.3)])
    flat(cv, h, rgb("#ff4f7a"), 1.5)


# --- death effect --------------------------------------------------------------------------


def draw_poof(f):
    def draw(cv):
        t = f / 3.0
        n = 6
        for k in range(n):
            ang = math.radians(k * 360 / n + 15)
            d = 6 + 16 * t
            r = (8 - 4 * t) if f < 3 else 3
            x, y = 32 + d * math.cos(ang), 32 + d * math.sin(ang)
            toon(cv, circle(x, y, r), rgb("#f3eefa"), 2.0, band=r * 0.4, rim=0)
        if f < 2:
            toon(cv, circle(32, 32, 10 - 4 * f), WHITE, 2.0, band=2, rim=0)
        if f >= 1:
            for k in range(3):
                ang = math.radians(k * 120 - 90 + 30 * f)
                d = 10 + 8 * t
                flat(cv, polygon(star_points(32 + d * math.cos(ang), 32 + d * math.sin(ang),
                                             5 - f, 2.2 - f * 0.4, 5)), YELLOW, 1.4)
        if f == 3:
            cv.fade(0.6)
    return draw


def sprites():
    out = []
    for i in range(2):
        out.append(Sprite(f"enemies/walker_walk_{i:02d}.png", 64, 64, draw_walker(i),
                          "walking enemy, faces left, 2-frame walk"))
    out.append(Sprite("enemies/walker_died.png", 64, 64, draw_walker(0, dead=True),
                      "walking enemy, squashed"))
    for i in range(2):
        out.append(Sprite(f"enemies/flyer_fly_{i:02d}.png", 64, 64, draw_flyer(i),
                          "flying enemy (bat), faces left, 2-frame flap"))
    for i in range(2):
        out.append(Sprite(f"enemies/hover_idle_{i:02d}.png", 64, 64, draw_hover(i),
                          "hovering shooter, cannon to the left, 2-frame hover"))
    out.append(Sprite("enemies/hover_attack.png", 64, 64, draw_hover(0, attack=True),
                      "hovering shooter firing (bullet leaves at the left muzzle)"))
    for i in range(2):
        out.append(Sprite(f"enemies/cute_idle_{i:02d}.png", 64, 64, draw_cute("idle", i),
                          "harmless creature, 2-frame idle"))
    out.append(Sprite("enemies/cute_happy.png", 64, 64, draw_cute("happy"),
                      "harmless creature touched by the hero (\"isFunny\")"))
    out.append(Sprite("enemies/cute_hurt.png", 64, 64, draw_cute("hurt"),
                      "harmless creature shot (\"isDied\")"))
    for f in range(4):
        out.append(Sprite(f"enemies/poof_{f:02d}.png", 64, 64, draw_poof(f),
                          "enemy death effect, 4 frames"))
    return out
