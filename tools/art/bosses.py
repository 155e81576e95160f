"""The three bosses (192 x 192, 3 x 3 units, facing left towards the hero) and their bullets.

Ruviz is a hovering cyclops robot with an arm cannon, Zedi Dore a floating bearded wizard with
a staff, Duzid Orazo a ninja who comes and goes in a cloud of smoke.
"""

import math
import random

from .raster import (circle, ellipse, rect, polygon, capsule, polyline, arc, star_points, ring, rgb,
                     mix, smooth_union)
from .style import (toon, flat, eye, x_eye, gloss, angry_eye, OUTLINE, WHITE, YELLOW, ORANGE,
                    darker, LINE)
from .catalog import Sprite

W = LINE * 1.35  # bosses get a slightly heavier line; they are three times as big

RUVIZ = rgb("#b8405e")
RUVIZ_PLATE = rgb("#f0c9a0")
HORN = rgb("#fff0cf")
GUN = rgb("#6d7891")
ZEDI = rgb("#3e48b0")
ZEDI_HAT = rgb("#2e357f")
BEARD = rgb("#f4f1ff")
STAFF = rgb("#9a6a3f")
ORB = rgb("#7ff0ff")
NINJA = rgb("#3a3452")
NINJA_LIGHT = rgb("#5b5380")
BAND = rgb("#e8423f")
STEEL = rgb("#d4dbe8")
SMOKE = rgb("#cfc7dc")


def a(c, alpha):
    return (c[0], c[1], c[2], alpha)


def burst(cv, x, y, r, colour, n=8, rot=0.0):
    flat(cv, polygon(star_points(x, y, r, r * 0.45, n, rot=rot)), colour, W * 0.8)
    cv.fill(circle(x, y, r * 0.35), WHITE)


def puff(cv, x, y, r, colour=SMOKE):
    toon(cv, circle(x, y, r), colour, W * 0.8, band=r * 0.4, rim=0.3)


# --- Ruviz ---------------------------------------------------------------------------------


def draw_ruviz(state, frame=0):
    """state: idle, attack, hit, died."""
    def draw(cv):
        dead = state == "died"
        bob = (0, 3)[frame] if state == "idle" else 0
        cv.push()
        if dead:
            cv.rotate(14, 100, 120)
            cv.translate(0, 8)
        cv.translate(0, bob)
        colour = mix(RUVIZ, rgb("#8d8597"), 0.55) if dead else RUVIZ
        # jet flame under the body (off when beaten)
        if not dead:
            fl = 22 + (6 if frame % 2 else 0)
            cv.fill(ellipse(104, 166 + fl * 0.25, 14, fl * 0.6), a(ORANGE, 0.95))
            cv.fill(ellipse(104, 163 + fl * 0.2, 7, fl * 0.4), YELLOW)
        toon(cv, rect(86, 148, 122, 168, 6), GUN, W, band=5)
        # back arm
        toon(cv, ellipse(158, 118, 14, 20), darker(colour, 0.25), W, band=5)
        # horns
        for hx, lean in ((74, -1), (128, 1)):
            horn = polygon([(hx - 10, 52), (hx + lean * 14, 14), (hx + lean * 6, 50),
                            (hx + 10, 56)])
            toon(cv, horn, HORN, W, band=4, rim=0)
        body = smooth_union([ellipse(104, 98, 60, 52), ellipse(104, 132, 48, 28)], 12)
        toon(cv, body, colour, W, band=14)
        plate = ellipse(98, 128, 34, 22) & body
        cv.fill(plate, RUVIZ_PLATE if not dead else mix(RUVIZ_PLATE, rgb("#8d8597"), 0.5))
        cv.fill(plate - ellipse(95, 124, 34, 22), darker(RUVIZ_PLATE, 0.25))
        for k in range(3):
            cv.fill(capsule(80 + 14 * k, 122, 80 + 14 * k, 138, 1.6), darker(RUVIZ_PLATE, 0.4))
        gloss(cv, 128, 64, 12, 6, 0.45)
        # the single eye
        ex, ey, er = 86, 84, 21
        if dead:
            flat(cv, circle(ex, ey, er), WHITE, W)
            x_eye(cv, ex, ey, 10, line=4)
        elif state == "attack":
            angry_eye(cv, ex, ey, er, 1, look=(-1, 0.1), line=W)
        else:
            eye(cv, ex, ey, er, look=(-1, 0.15), pupil=0.45, line=W)
        # mouth
        if state == "attack" or state == "hit":
            m = ellipse(70, 118, 18, 12 if frame != 1 else 16)
            flat(cv, m, rgb("#5a1530"), W)
            for k in range(4):
                x = 58 + k * 8
                cv.fill(polygon([(x, 108), (x + 7, 108), (x + 3.5, 115)]) & m, WHITE)
        else:
            cv.fill(arc(70, 102, 18, 55, 125, 3.5), OUTLINE)
            for x in (61, 75):
                flat(cv, polygon([(x, 117), (x + 7, 117), (x + 3.5, 124)]), WHITE, 2.0)
        # the arm cannon, pointing left
        recoil = 8 if (state == "attack" and frame == 1) else 0
        cv.push()
        cv.translate(recoil, 0)
        shoulder = circle(62, 140, 16)
        toon(cv, shoulder, darker(colour, 0.1), W, band=5)
        barrel = rect(8, 130, 60, 152, 7)
        toon(cv, barrel, GUN, W, band=6)
        toon(cv, rect(2, 126, 16, 156, 5), darker(GUN, 0.3), W, band=4)
        for x in (26, 38):
            cv.fill(rect(x, 131, x + 4, 151), darker(GUN, 0.35))
        cv.pop()
        cv.pop()
        if state == "attack":
            if frame == 0:
                cv.fill(circle(14, 141, 14), a(rgb("#ff9be0"), 0.5))
                cv.fill(circle(14, 141, 7), WHITE)
            elif frame == 1:
                burst(cv, 22, 141, 21, rgb("#ff9be0"), 9)
            else:
                for x, y, r in ((16, 136, 9), (24, 126, 7), (10, 124, 5)):
                    puff(cv, x, y, r)
        if dead:
            for x, y, r in ((130, 40, 14), (148, 26, 10), (114, 30, 9)):
                puff(cv, x, y, r, rgb("#9b94a6"))
        if state == "hit":
            cv.tint(WHITE, 0.65, keep_dark=0.2)
    return draw


def draw_ruviz_bullet(kind):
    def draw(cv):
        if kind == 1:
            # 48 x 32 energy blob flying left, trail to the right
            for k, (x, r) in enumerate(((42, 3), (36, 4.5), (29, 6))):
                cv.fill(circle(x, 16, r), a(rgb("#ff9be0"), 0.45 + 0.15 * k))
            flat(cv, ellipse(17, 16, 13, 10), rgb("#ff5fb8"), W * 0.8)
            cv.fill(ellipse(15, 15, 8, 6), rgb("#ffd1ee"))
            cv.fill(circle(12, 12, 2.5), WHITE)
        elif kind == 2:
            # 48 x 48 thrown spiked bomb
            spikes = polygon(star_points(24, 24, 19.5, 13.5, 10, rot=0))
            flat(cv, spikes, darker(RUVIZ, 0.2), W * 0.8)
            toon(cv, circle(24, 24, 12.5), RUVIZ, W * 0.8, band=4)
            cv.fill(circle(24, 24, 5), YELLOW)
            cv.fill(circle(19, 18, 3), a(WHITE, 0.8))
        else:
            # 64 x 64 spinning energy ring
            cv.fill(circle(32, 32, 30), a(rgb("#ff9be0"), 0.25))
            flat(cv, ring(32, 32, 21, 10), rgb("#ff5fb8"), W * 0.8)
            for k in range(6):
                ang = k * 60
                cv.fill(arc(32, 32, 21, ang, ang + 25, 4), rgb("#ffd1ee"))
            flat(cv, polygon(star_points(32, 32, 10, 5, 4, rot=45)), YELLOW, W * 0.6)
    return draw


# --- Zedi Dore -----------------------------------------------------------------------------


def _zedi_robe(sway):
    pts = [(96, 46)]
    # right side down to a ragged hem that waves with sway
    pts += [(132, 80), (150, 130)]
    n = 6
    for k in range(n + 1):
        x = 150 - k * (100 / n)
        y = 176 + (10 if k % 2 == 0 else -4) + sway * math.sin(k * 1.3)
        pts.append((x, y))
    pts += [(46, 132), (64, 80)]
    return polygon(pts)


def draw_zedi(state, frame=0):
    def draw(cv):
        dead = state == "died"
        bob = (0, -4)[frame] if state == "idle" else 0
        sway = (4, -4)[frame % 2]
        cv.push()
        if dead:
            cv.rotate(-8, 96, 120)
            cv.translate(0, 4)
        cv.translate(0, bob)
        robe_c = mix(ZEDI, rgb("#8d8597"), 0.55) if dead else ZEDI
        # staff in the far hand (left, towards the hero)
        raise_ = {0: -14, 1: -22, 2: -8}.get(frame, 0) if state == "attack" else 0
        sx, top = 36, 40 + raise_
        toon(cv, capsule(sx + 6, 170, sx, top + 10, 4.5), STAFF, W, band=2.5, rim=0)
        robe = _zedi_robe(sway)
        toon(cv, robe, robe_c, W, band=16)
        # stars on the robe
        for x, y, r in ((120, 120, 7), (76, 150, 5), (126, 158, 5)):
            cv.fill(polygon(star_points(x, y, r, r * 0.45, 5)), a(YELLOW, 0.85))
        # beard flowing down the front
        beard = polygon([(66, 92), (112, 92), (104, 132), (86, 160), (76, 128)])
        toon(cv, beard.grow(4), BEARD, W, band=6)
        # face in the shade of the hat's brim
        face = ellipse(88, 84, 22, 16)
        flat(cv, face, rgb("#ffd9b0"), W)
        cv.fill(face - face.moved(-4, 5), rgb("#f0b98a"))
        if dead:
            x_eye(cv, 78, 80, 5, line=3)
            x_eye(cv, 96, 80, 5, line=3)
        elif state == "attack":
            angry_eye(cv, 77, 80, 6, 1, look=(-1, 0), line=W * 0.8)
            angry_eye(cv, 96, 80, 5.5, -1, look=(-1, 0), line=W * 0.8)
        else:
            eye(cv, 77, 80, 6, look=(-1, 0.1), line=W * 0.8)
            eye(cv, 96, 80, 5.5, look=(-1, 0.1), line=W * 0.8)
        flat(cv, ellipse(70, 88, 6, 5), rgb("#f7a98a"), W * 0.7)  # nose
        # moustache
        cv.fill(ellipse(78, 98, 14, 4.5).grow(W), OUTLINE)
        cv.fill(ellipse(78, 98, 14, 4.5), BEARD)
        # hat: brim and tall cone with a bent tip
        brim = ellipse(96, 68, 50, 9)
        cone = polygon([(62, 66), (130, 66), (116, 30), (128, 8), (104, 20), (92, 30)])
        hat_c = mix(ZEDI_HAT, rgb("#6d6878"), 0.5) if dead else ZEDI_HAT
        toon(cv, cone, hat_c, W, band=10)
        toon(cv, brim, hat_c, W, band=4)
        cv.fill(rect(68, 56, 126, 64, 2) & cone, YELLOW)
        cv.fill(polygon(star_points(104, 40, 8, 3.5, 5)), YELLOW)
        # hand on the staff
        flat(cv, circle(sx + 2, 118 + raise_ * 0.6, 9), WHITE, W)
        # orb on the staff
        glow = {0: 0.7, 1: 1.0, 2: 0.5}.get(frame, 0.35) if state == "attack" else 0.35
        cv.fill(circle(sx, top, 14 + glow * 7), a(ORB, 0.35 * glow))
        toon(cv, circle(sx, top, 11), ORB if not dead else rgb("#9aa3b5"), W, band=3)
        cv.fill(circle(sx - 3, top - 4, 3.5), WHITE)
        cv.pop()
        if state == "attack" and frame == 1:
            burst(cv, 26, top - 2, 19, ORB, 10)
        if state == "attack" and frame == 2:
            for x, y, r in ((14, 30, 7), (6, 44, 5)):
                cv.fill(polygon(star_points(x, y, r, r * 0.45, 4)), a(ORB, 0.9))
        if state == "hit":
            cv.tint(WHITE, 0.65, keep_dark=0.2)
    return draw


def draw_zedi_bullet(kind):
    def draw(cv):
        if kind == 1:
            cv.fill(circle(16, 16, 15), a(ORB, 0.35))
            flat(cv, polygon(star_points(16, 16, 12, 5.5, 5, rot=-90)), ORB, W * 0.7)
            cv.fill(circle(16, 16, 4), WHITE)
        else:
            cv.fill(circle(24, 24, 23), a(rgb("#c7a7ff"), 0.35))
            toon(cv, circle(24, 24, 14), rgb("#a77bff"), W * 0.8, band=4)
            for k in range(3):
                ang = math.radians(150 + k * 30)
                cv.fill(circle(24 + 8 * math.cos(ang), 24 + 8 * math.sin(ang), 3.2), ORB)
            cv.fill(circle(20, 19, 3), a(WHITE, 0.9))
    return draw


# --- Duzid Orazo ---------------------------------------------------------------------------


def draw_duzid(state, frame=0):
    def draw(cv):
        dead = state == "died"
        cv.push()
        bob = (0, 3)[frame] if state == "idle" else 0
        if dead:
            cv.scale(0.8, 96, 120)
            cv.rotate(75, 100, 110)
            cv.translate(10, -10)
        cv.translate(0, bob)
        suit = mix(NINJA, rgb("#8d8597"), 0.4) if dead else NINJA
        # headband tails stream to the right, waving per frame
        wave = (0, 6, -4, 3)[(frame + (1 if state == "attack" else 0)) % 4]
        for k, dy in enumerate((0, 12)):
            tail = polyline([(124, 54 + dy), (146, 48 + dy + wave), (168, 58 + dy - wave),
                             (184, 50 + dy + wave * 0.5)], 5 - k)
            toon(cv, tail, BAND, W, band=2, rim=0)
        # back arm and leg
        toon(cv, capsule(120, 136, 148, 172, 11), darker(suit, 0.3), W, band=4)
        flat(cv, ellipse(152, 176, 16, 8), darker(suit, 0.5), W)
        toon(cv, capsule(126, 96, 150, 118, 9), darker(suit, 0.3), W, band=3)
        # body: a crouched bean
        body = smooth_union([ellipse(104, 112, 34, 38), ellipse(110, 146, 30, 18)], 10)
        toon(cv, body, suit, W, band=12)
        cv.fill(rect(72, 116, 140, 126, 2) & body, darker(BAND, 0.1))  # belt
        cv.fill(rect(98, 114, 112, 128, 2) & body, YELLOW)
        # front leg
        toon(cv, capsule(84, 148, 62, 172, 11), suit, W, band=4)
        flat(cv, ellipse(54, 176, 18, 8), darker(suit, 0.45), W)
        # head
        head = circle(96, 62, 32)
        toon(cv, head, suit, W, band=9)
        toon(cv, rect(62, 44, 130, 58, 5) & head.grow(W), BAND, 0, band=3)
        cv.fill(rect(62, 44, 130, 58, 5).shell(W) & head.grow(W), OUTLINE)
        # eye slit
        slit = rect(62, 62, 116, 80, 8)
        flat(cv, slit, rgb("#ffe0c2"), W * 0.8)
        if dead:
            x_eye(cv, 76, 71, 5, line=3)
            x_eye(cv, 98, 71, 5, line=3)
        else:
            angry_eye(cv, 76, 71, 6.5, 1, look=(-1, 0.1), line=W * 0.7)
            angry_eye(cv, 98, 71, 6, -1, look=(-1, 0.1), line=W * 0.7)
        # front arm and weapon
        if state == "attack" and frame == 0:
            hand = (120, 28)          # raised, shuriken ready
        elif state == "attack" and frame == 1:
            hand = (34, 100)          # thrown forward
        elif state == "attack":
            hand = (46, 136)          # follow-through slash
        else:
            hand = (60, 118)
        toon(cv, capsule(98, 100, hand[0], hand[1], 9), NINJA_LIGHT if not dead else suit, W,
             band=3)
        flat(cv, circle(hand[0], hand[1], 9), darker(suit, 0.4), W)
        if state == "attack" and frame == 2:
            blade = polygon([(hand[0] - 4, hand[1] - 4), (6, hand[1] - 60), (14, hand[1] - 58),
                             (hand[0] + 4, hand[1] + 2)])
            toon(cv, blade, STEEL, W, band=3, rim=0.5)
            cv.fill(arc(70, 120, 62, 160, 250, 4), a(WHITE, 0.8))
        elif not dead:
            sx, sy = (hand[0] - 6, hand[1] - 12) if state == "attack" and frame == 0 else \
                (hand[0] - 14, hand[1] - 4)
            if state == "attack" and frame == 1:
                sx, sy = 14, 92
                for k in range(3):
                    cv.fill(capsule(sx + 14 + k * 8, sy - 6 + k * 6, sx + 28 + k * 10,
                                    sy - 6 + k * 6, 1.6), a(WHITE, 0.8))
            flat(cv, polygon(star_points(sx, sy, 13, 4.5, 4, rot=frame * 20)), STEEL, W * 0.8)
            cv.fill(circle(sx, sy, 3), OUTLINE)
        cv.pop()
        if state == "hit":
            cv.tint(WHITE, 0.65, keep_dark=0.2)
    return draw


def draw_smoke(f):
    """Appear/disappear cloud: bursts out, billows, thins to wisps."""
    rng = random.Random(31)
    blobs = [(rng.uniform(0, 360), rng.uniform(0.3, 1.0), rng.uniform(0.7, 1.3))
             for _ in range(11)]

    def draw(cv):
        t = (0.25, 0.55, 0.8, 1.0)[f]
        for ang, dist, size in blobs:
            ra = math.radians(ang)
            d = 20 + 52 * t * dist
            x, y = 96 + d * math.cos(ra), 100 + d * math.sin(ra) * 0.75 - 10 * t
            r = (20 + 16 * t) * size * (1 - 0.45 * max(0.0, t - 0.6) / 0.4)
            toon(cv, circle(x, y, r), mix(SMOKE, rgb("#9d90b8"), 0.3), W, band=r * 0.35,
                 rim=0.3)
        if f < 2:
            toon(cv, circle(96, 100, 34 - 10 * f), WHITE, W, band=8, rim=0)
        for k in range(5):
            ang = math.radians(k * 72 + f * 25)
            d = 40 + 40 * t
            cv.fill(polygon(star_points(96 + d * math.cos(ang), 100 + d * math.sin(ang),
                                        9 - f * 1.5, 3.5, 4, rot=0)), a(WHITE, 0.9))
        if f == 3:
            cv.fade(0.6)
    return draw


def framed(draw):
    """Bosses are drawn on a 192 design box and shrunk a little so flashes and tails stay
    inside the image."""
    def wrapped(cv):
        cv.push()
        cv.scale(0.9, 96, 100)
        draw(cv)
        cv.pop()
    return wrapped


def sprites():
    out = []
    bosses = (("ruviz", "Ruviz", draw_ruviz), ("zedi", "Zedi Dore", draw_zedi),
              ("duzid", "Duzid Orazo", draw_duzid))
    for key, name, fn in bosses:
        for f in range(2):
            out.append(Sprite(f"bosses/{key}_idle_{f:02d}.png", 192, 192, framed(fn("idle", f)),
                              f"{name} boss (3 x 3 units), faces left, 2-frame idle"))
        for f in range(3):
            out.append(Sprite(f"bosses/{key}_attack_{f:02d}.png", 192, 192, framed(fn("attack", f)),
                              f"{name} attack: wind-up, shot (bullet event), recover"))
        out.append(Sprite(f"bosses/{key}_hit.png", 192, 192, framed(fn("hit")),
                          f"{name} hit flash"))
        out.append(Sprite(f"bosses/{key}_died.png", 192, 192, framed(fn("died")), f"{name} beaten"))
    out += [
        Sprite("bosses/ruviz_bullet_1.png", 48, 32, draw_ruviz_bullet(1),
               "Ruviz bullet 1: energy blob flying left (0.75 x 0.5 units)"),
        Sprite("bosses/ruviz_bullet_2.png", 48, 48, draw_ruviz_bullet(2),
               "Ruviz bullet 2: thrown spiked bomb, bursts on the floor (0.75 units)"),
        Sprite("bosses/ruviz_bullet_3.png", 64, 64, draw_ruviz_bullet(3),
               "Ruviz bullet 3: spinning energy ring (1 unit)"),
        Sprite("bosses/zedi_bullet_1.png", 32, 32, draw_zedi_bullet(1),
               "Zedi Dore bullet 1: straight star shot (0.5 units)"),
        Sprite("bosses/zedi_bullet_2.png", 48, 48, draw_zedi_bullet(2),
               "Zedi Dore bullet 2: spread launcher orb (0.75 units)"),
    ]
    for f in range(4):
        out.append(Sprite(f"bosses/duzid_smoke_{f:02d}.png", 192, 192, framed(draw_smoke(f)),
                          "Duzid Orazo appear/disappear smoke, 4 frames"))
    return out
