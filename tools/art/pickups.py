"""Pickups: coins, bullet refills, energy, halo, magnet, the cage with its prisoner and the
sparkle that marks a collection."""

import math

from .raster import circle, ellipse, rect, polygon, capsule, arc, star_points, ring, rgb
from .style import (toon, flat, eye, gloss, OUTLINE, WHITE, YELLOW, ORANGE, RED, BLUE, lighter,
                    darker, HERO_COLOURS)
from .catalog import Sprite
from . import bullets

GOLD = rgb("#ffc83a")
GOLD_DARK = rgb("#d98a1c")
SILVER = rgb("#d9e0ec")
BARS = rgb("#8a93a8")
CHICK = rgb("#ffe066")


def a(c, alpha):
    return (c[0], c[1], c[2], alpha)


# --- coin ----------------------------------------------------------------------------------


def draw_coin(f, size=32):
    """Six frames of a turning coin; the face narrows to its rim and back."""
    def draw(cv):
        cv.push()
        cv.scale(size / 32.0)
        ang = f * math.pi / 6  # a half turn over six frames, then it looks the same again
        w = abs(math.cos(ang))
        rx = max(2.2, 13 * w)
        edge = 2.5 * math.sin(ang) if w < 0.999 else 0
        if abs(edge) > 0.2:
            side = (ellipse(16 + edge * 0.8, 16, rx, 12.5) if rx >= 4 else
                    rect(16 + edge * 0.8 - rx, 3.5, 16 + edge * 0.8 + rx, 28.5, rx))
            flat(cv, side, GOLD_DARK, 2.0)
        # very thin ellipses are poorly served by the distance estimate: use a bar
        face = ellipse(16, 16, rx, 12.5) if rx >= 4 else rect(16 - rx, 3.5, 16 + rx, 28.5, rx)
        toon(cv, face, GOLD, 2.0, band=max(1.0, rx * 0.28))
        if w > 0.45:
            inner = ellipse(16, 16, rx * 0.68, 8.8)
            cv.fill(inner.shell(1.3), darker(GOLD, 0.25))
            sp = [(16 + (x - 16) * w, y) for x, y in star_points(16, 16.3, 5.5, 2.4, 5)]
            cv.fill(polygon(sp), lighter(GOLD, 0.45))
        if rx > 4:
            cv.fill(ellipse(16 - rx * 0.45, 10, rx * 0.18, 3), a(WHITE, 0.8))
        cv.pop()
    return draw


# --- bullet refills ------------------------------------------------------------------------


def draw_bullet_pickup(hero):
    shot = {"red": bullets.draw_red_bullet, "blue": bullets.draw_blue_bullet,
            "green": bullets.draw_green_bullet}[hero]

    def draw(cv):
        colour = HERO_COLOURS[hero]
        bubble = circle(24, 24, 20)
        cv.fill(circle(24, 24, 23), a(lighter(colour, 0.5), 0.35))
        toon(cv, bubble, lighter(colour, 0.6), 2.4, band=5, shade=0.2)
        cv.push()
        cv.translate(24 - 16 * 1.05, 24 - 8 * 1.05)
        cv.scale(1.05)
        cv.rotate(-25, 16, 8)
        shot(cv)
        cv.pop()
        gloss(cv, 15, 14, 4.5, 2.8, 0.8)
    return draw


# --- energy --------------------------------------------------------------------------------


def draw_energy(f):
    def draw(cv):
        glow = (0.35, 0.55)[f]
        cv.fill(circle(24, 24, 23), a(YELLOW, glow * 0.6))
        orb = circle(24, 24, 18)
        toon(cv, orb, rgb("#ff9f1c"), 2.4, band=5)
        bolt = polygon([(27, 8), (14, 27), (23, 27), (19, 41), (34, 20), (25, 20), (30, 8)])
        flat(cv, bolt, YELLOW, 2.0)
        cv.fill(polygon([(26.5, 11), (18, 24), (22, 24)]), a(WHITE, 0.75))
    return draw


# --- halo ----------------------------------------------------------------------------------


def draw_halo_item(f):
    def draw(cv):
        bob = (0, -2)[f]
        for side in (-1, 1):
            wing = ellipse(24 + side * 13, 27 + bob, 7, 4).rotated(side * -20, 24 + side * 13,
                                                                   27 + bob)
            toon(cv, wing, WHITE, 2.0, band=2, shade=0.2)
        halo = ellipse(24, 22 + bob, 16, 7) - ellipse(24, 22 + bob, 10, 3.6)
        toon(cv, halo, GOLD, 2.2, band=2.5)
        cv.fill(ellipse(24, 19.5 + bob, 12, 2.2) - ellipse(24, 21 + bob, 10, 3.6), a(WHITE, 0.7))
        if f == 1:
            for x, y in ((8, 10), (40, 8)):
                cv.fill(polygon(star_points(x, y, 4, 1.5, 4, rot=0)), WHITE)
    return draw


def draw_halo_shield(f):
    """Follows the hero while undying: a golden bubble with a turning shine."""
    def draw(cv):
        c = 48
        cv.fill(circle(c, c, 42), a(rgb("#fff3b0"), 0.18))
        cv.fill(ring(c, c, 41, 4.0), a(GOLD, 0.85))
        cv.fill(ring(c, c, 41, 1.2), a(WHITE, 0.9))
        ang = f * 90 + 200
        cv.fill(arc(c, c, 34, ang, ang + 55, 4.5), a(WHITE, 0.7))
        cv.fill(arc(c, c, 34, ang + 180, ang + 205, 3.0), a(WHITE, 0.45))
        halo = ellipse(c, 10, 14, 5) - ellipse(c, 10, 9, 2.6)
        toon(cv, halo, GOLD, 2.0, band=2)
    return draw


def draw_halo_broken(f):
    def draw(cv):
        c = 48
        fade = (0.9, 0.65, 0.35)[f]
        spread = 3 + f * 4
        for k in range(8):
            a0 = k * 45 + 10
            ax = math.cos(math.radians(a0 + 20)) * spread
            ay = math.sin(math.radians(a0 + 20)) * spread
            cv.fill(arc(c + ax, c + ay, 36, a0, a0 + 30, 4.0 - f), a(GOLD, fade))
        for k in range(6):
            ang = math.radians(k * 60 + f * 20)
            d = 20 + f * 10
            cv.fill(polygon(star_points(c + d * math.cos(ang), c + d * math.sin(ang), 5 - f,
                                        2, 4, rot=0)), a(WHITE, fade))
    return draw


# --- magnet --------------------------------------------------------------------------------


def draw_magnet(f):
    def draw(cv):
        cv.push()
        cv.scale(0.88, 24, 24)
        cv.rotate(-20, 24, 24)
        u = (circle(24, 22, 16) - circle(24, 22, 7.5)) & rect(0, 0, 48, 23)
        legs = rect(8, 22, 16.5, 36, 0) | rect(31.5, 22, 40, 36, 0)
        body = u | legs
        toon(cv, body, RED, 2.4, band=4)
        for x0 in (8, 31.5):
            tip = rect(x0, 33, x0 + 8.5, 42, 1.5)
            toon(cv, tip, SILVER, 2.4, band=2.5)
        cv.pop()
        if f == 1:
            for k, (x, y) in enumerate(((6, 44), (24, 47), (42, 42))):
                cv.fill(arc(x + 2, y - 6, 5, 40, 140, 1.8), a(lighter(BLUE, 0.4), 0.9))
    return draw


# --- cage and prisoner ---------------------------------------------------------------------


def draw_cage(stage):
    """stage 0 standing; 1..3 breaking open (bars flying apart)."""
    def draw(cv):
        spread = (0, 3, 6, 9)[stage]
        cv.push()
        cv.scale(0.92, 48, 56)
        fade = (1.0, 1.0, 0.85, 0.55)[stage]
        top = rect(12, 10, 84, 22, 5)
        base = rect(8, 80, 88, 90, 4)
        for k in range(7):
            x = 18 + k * 10
            off = (k - 3) * spread * 0.25
            rot = (k - 3) * spread * 0.8
            cv.push()
            cv.rotate(rot, x, 50)
            cv.translate(off, spread * 0.3)
            bar = capsule(x, 20, x, 82, 2.4)
            cv.fill(bar.grow(2.2), a(OUTLINE, fade))
            cv.fill(bar, a(BARS, fade))
            cv.fill(capsule(x - 0.8, 22, x - 0.8, 80, 0.8), a(lighter(BARS, 0.6), fade))
            cv.pop()
        cv.push()
        cv.translate(0, -spread * 0.5)
        cv.rotate(-spread * 1.2, 48, 16)
        if stage < 3:
            toon(cv, top, darker(BARS, 0.3), 2.4, band=4)
            flat(cv, capsule(48, 10, 48, 7, 2), darker(BARS, 0.3), 2.0)
            flat(cv, ring(48, 6, 2.6, 1.6), darker(BARS, 0.3), 1.2)
        cv.pop()
        cv.push()
        cv.translate(0, spread * 0.2)
        toon(cv, base, darker(BARS, 0.35), 2.4, band=4)
        flat(cv, rect(40, 82, 56, 88, 1.5), GOLD, 1.6)
        cv.fill(circle(48, 85, 1.5), OUTLINE)
        cv.pop()
        cv.pop()
    return draw


def draw_creature(mode, step=0):
    """The caged prisoner: a round yellow chick. mode idle (2 frames) or happy."""
    def draw(cv):
        cv.push()
        cv.scale(0.9, 24, 26)
        if mode == "happy":
            cv.translate(0, -4)
        else:
            cv.translate(0, (0, 1)[step])
        for side in (-1, 1):
            lift = -30 if mode == "happy" else (0, 10)[step]
            wing = ellipse(24 + side * 15, 30, 5.5, 3.5).rotated(side * (20 + lift), 24 +
                                                                  side * 11, 30)
            toon(cv, wing, darker(CHICK, 0.1), 2.0, band=1.5, rim=0)
        body = circle(24, 29, 15)
        toon(cv, body, CHICK, band=4)
        cv.fill(ellipse(24, 35, 9, 6) & body, lighter(CHICK, 0.55))
        flat(cv, polygon([(21, 30), (27, 30), (24, 35)]), ORANGE, 1.4)
        if mode == "happy":
            cv.fill(arc(18.5, 27, 3, 200, 340, 1.8), OUTLINE)
            cv.fill(arc(29.5, 27, 3, 200, 340, 1.8), OUTLINE)
        else:
            eye(cv, 18.5, 25.5, 3.4, look=(0, 0.3), pupil=0.7, line=1.8)
            eye(cv, 29.5, 25.5, 3.4, look=(0, 0.3), pupil=0.7, line=1.8)
        flat(cv, polygon([(22, 15), (24, 10), (25, 15)]) | polygon([(24, 15), (28, 11),
                                                                     (27, 16)]),
             ORANGE, 1.4)
        for fx in (19, 29):
            flat(cv, ellipse(fx, 44.5, 3.5, 1.8), ORANGE, 1.6)
        cv.pop()
        if mode == "happy":
            for x, y, s in ((6, 10, 4), (42, 8, 3.4)):
                h = circle(x - s * 0.5, y, s * 0.58) | circle(x + s * 0.5, y, s * 0.58) | \
                    polygon([(x - s * 1.05, y + s * 0.2), (x + s * 1.05, y + s * 0.2),
                             (x, y + s * 1.3)])
                flat(cv, h, rgb("#ff4f7a"), 1.3)
    return draw


# --- sparkle -------------------------------------------------------------------------------


def draw_sparkle(f):
    def draw(cv):
        sizes = (6, 13, 10, 5)
        s = sizes[f]
        rot = f * 15
        cv.fill(polygon(star_points(16, 16, s + 2.2, s * 0.32 + 1.5, 4, rot=rot)),
                a(YELLOW, 0.9))
        cv.fill(polygon(star_points(16, 16, s, s * 0.3, 4, rot=rot)), WHITE)
        for k in range(4):
            ang = math.radians(k * 90 + 45 + rot)
            d = 4 + f * 3.5
            r = max(0.6, 2.2 - f * 0.45)
            cv.fill(circle(16 + d * math.cos(ang), 16 + d * math.sin(ang), r), a(YELLOW, 0.9))
        if f == 3:
            cv.fade(0.6)
    return draw


def sprites():
    out = []
    for f in range(6):
        out.append(Sprite(f"pickups/coin_{f:02d}.png", 32, 32, draw_coin(f),
                          "coin (0.5 units), 6-frame spin"))
    for hero in ("red", "blue", "green"):
        out.append(Sprite(f"pickups/bullet_{hero}.png", 48, 48, draw_bullet_pickup(hero),
                          f"one bullet for the {hero} hero (0.75 units)"))
    for f in range(2):
        out.append(Sprite(f"pickups/energy_{f:02d}.png", 48, 48, draw_energy(f),
                          "energy power-up (0.75 units), 2-frame glow"))
    for f in range(2):
        out.append(Sprite(f"pickups/halo_{f:02d}.png", 48, 48, draw_halo_item(f),
                          "undying halo waiting to be taken, 2-frame bob"))
    for f in range(4):
        out.append(Sprite(f"pickups/halo_shield_{f:02d}.png", 96, 96, draw_halo_shield(f),
                          "undying halo around the hero (\"isUndying\"), 4-frame loop"))
    for f in range(3):
        out.append(Sprite(f"pickups/halo_broken_{f:02d}.png", 96, 96, draw_halo_broken(f),
                          "undying halo ending (\"isBroken\"), 3 frames"))
    for f in range(2):
        out.append(Sprite(f"pickups/magnet_{f:02d}.png", 48, 48, draw_magnet(f),
                          "coin magnet (0.75 units), 2-frame pulse"))
    out.append(Sprite("pickups/cage.png", 96, 96, draw_cage(0), "cage (1.5 units)"))
    for s in range(3):
        out.append(Sprite(f"pickups/cage_broken_{s:02d}.png", 96, 96, draw_cage(s + 1),
                          "cage bursting open (\"isCageBroken\"), 3 frames"))
    for f in range(2):
        out.append(Sprite(f"pickups/creature_idle_{f:02d}.png", 48, 48, draw_creature("idle", f),
                          "caged creature (0.75 units), 2-frame idle"))
    out.append(Sprite("pickups/creature_happy.png", 48, 48, draw_creature("happy"),
                      "caged creature freed (\"isFunny\")"))
    for f in range(4):
        out.append(Sprite(f"pickups/sparkle_{f:02d}.png", 32, 32, draw_sparkle(f),
                          "collection sparkle effect, 4 frames"))
    return out
