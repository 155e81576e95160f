"""Attackable traps and hazards: saw, spring, breakable wall, meteors, spikes, bomb, missile,
shuttling killer, bridges and the moving platform."""

import math
import random

from .raster import circle, ellipse, rect, polygon, capsule, polyline, star_points, regular, rgb
from .style import (toon, flat, gloss, angry_eye, OUTLINE, WHITE, YELLOW, ORANGE, RED, lighter,
                    darker)
from .catalog import Sprite

METAL = rgb("#b9c3d6")
DARK_METAL = rgb("#5b6478")
WOOD = rgb("#c9834a")
STONE = rgb("#a99a8c")
BRICK = rgb("#c96a4a")
ROCK = rgb("#8b6a55")
LAVA = rgb("#ff6a2a")


def a(c, alpha):
    return (c[0], c[1], c[2], alpha)


def _angry(cv, cx, cy, r, inner=1):
    angry_eye(cv, cx, cy, r, inner, look=(-0.8, 0.3))


# --- saw -----------------------------------------------------------------------------------


def draw_saw(cv):
    c = 48
    teeth = []
    n = 14
    for i in range(n):
        a0 = math.radians(i * 360 / n)
        a1 = math.radians((i + 0.55) * 360 / n)
        teeth += [(c + 36 * math.cos(a0), c + 36 * math.sin(a0)),
                  (c + 43 * math.cos(a1), c + 43 * math.sin(a1)),
                  (c + 36 * math.cos(a1 + 0.02), c + 36 * math.sin(a1 + 0.02))]
    blade = polygon(teeth) | circle(c, c, 37)
    toon(cv, blade, METAL, band=7)
    cv.fill(circle(c, c, 28).shell(2.2), a(DARK_METAL, 0.6))
    for i in range(3):
        ang = math.radians(i * 120 + 30)
        cv.fill(circle(c + 17 * math.cos(ang), c + 17 * math.sin(ang), 4.5), DARK_METAL)
    toon(cv, circle(c, c, 10), RED, band=3)
    cv.fill(circle(c, c, 3.2), OUTLINE)
    gloss(cv, c - 18, c - 20, 6, 3, 0.5)


# --- spring --------------------------------------------------------------------------------


def draw_spring(extended):
    def draw(cv):
        base = rect(8, 52, 56, 60, 3)
        top_y = 14 if extended else 38
        # coil: zigzag between the base and the top plate
        coils = 5
        pts = []
        for k in range(coils * 2 + 1):
            y = 52 - (52 - (top_y + 6)) * k / (coils * 2)
            pts.append((18 if k % 2 == 0 else 46, y))
        flat(cv, polyline(pts, 2.6), METAL, 2.0)
        cv.fill(polyline(pts, 1.0), WHITE)
        toon(cv, base, DARK_METAL, band=3)
        plate = rect(6, top_y, 58, top_y + 8, 4)
        toon(cv, plate, RED, band=3)
        cv.fill(rect(12, top_y + 2, 52, top_y + 3.5, 1), a(WHITE, 0.6))
        if extended:
            for x in (10, 32, 54):
                cv.fill(capsule(x, top_y - 10, x, top_y - 4, 1.4), a(WHITE, 0.85))
    return draw


# --- breakable wall ------------------------------------------------------------------------


def draw_wall(cv):
    # 1 x 2 units of stacked bricks; the pieces below reuse the same colours.
    body = rect(2, 2, 62, 126, 5)
    flat(cv, body, darker(BRICK, 0.5), 2.4)
    rows = 8
    for r in range(rows):
        y0 = 3 + r * 15.4
        offs = 0 if r % 2 == 0 else -15
        for c in range(-1, 3):
            x0 = offs + c * 30 + 3
            brick = rect(max(3.5, x0 + 1.2), y0 + 1.2, min(60.5, x0 + 28.8), y0 + 14.2, 3)
            if brick.bbox[2] - brick.bbox[0] < 4:
                continue
            shade = 0.0 if (r * 3 + c) % 4 else 0.12
            toon(cv, brick, darker(BRICK, shade), 0, band=3.0, shade=0.3, rim=0.3)
    # cracks show it can be broken
    flat(cv, polyline([(30, 30), (36, 42), (31, 52), (38, 66)], 1.0), OUTLINE, 0)
    flat(cv, polyline([(20, 84), (27, 92), (24, 104)], 1.0), OUTLINE, 0)


def draw_wall_piece(k):
    rng = random.Random(100 + k)

    def draw(cv):
        n = 6 + k
        pts = []
        for i in range(n):
            ang = math.radians(i * 360 / n + rng.uniform(-15, 15))
            r = rng.uniform(9, 12.5)
            pts.append((16 + r * math.cos(ang), 16 + r * math.sin(ang)))
        toon(cv, polygon(pts), darker(BRICK, 0.08 * k), band=4)
    return draw


# --- meteors ---------------------------------------------------------------------------------


def draw_meteor(cv):
    # Moving down and to the left: the flame streams up and to the right.
    trail = polygon([(22, 30), (56, 5), (60, 12), (40, 40)])
    cv.fill(trail.grow(2), a(OUTLINE, 0.8))
    cv.fill(trail, a(LAVA, 0.95))
    cv.fill(polygon([(26, 32), (53, 10), (55, 14), (38, 36)]), YELLOW)
    rock = polygon(regular(26, 38, 17, 9, rot=10))
    toon(cv, rock.grow(0.5), ROCK, band=6)
    for x, y, r in ((20, 36, 3.5), (30, 45, 2.6), (31, 32, 2.2)):
        cv.fill(circle(x, y, r), darker(ROCK, 0.45))
    cv.fill(rock - rock.moved(-3, 3), a(LAVA, 0.55))


def draw_meteor_warning(f):
    def draw(cv):
        pulse = (0, 3)[f]
        sign = circle(32, 32, 24 + pulse * 0.5)
        cv.fill(circle(32, 32, 27 + pulse), a(RED, 0.25))
        toon(cv, sign, rgb("#ff4d3a"), 3.0, band=6)
        cv.fill(circle(32, 32, 19.5).shell(2.0), a(WHITE, 0.7))
        # an exclamation mark: a symbol, not text
        flat(cv, capsule(32, 17, 32, 34, 4), WHITE, 0)
        flat(cv, circle(32, 43, 4.2), WHITE, 0)
    return draw


# --- spikes --------------------------------------------------------------------------------


def draw_spikes(cv):
    # 64 x 32, tiles left to right: four spikes on a steel base.
    base = rect(-4, 23, 68, 36, 0)
    for k in range(4):
        x = 8 + k * 16
        spike = polygon([(x - 7.5, 25), (x, 3), (x + 7.5, 25)])
        toon(cv, spike, METAL, 2.0, band=3)
        cv.fill(polygon([(x - 1, 23), (x, 6), (x + 0.5, 23)]), a(WHITE, 0.6))
    cv.fill(base.grow(2.2), OUTLINE)
    cv.fill(base, DARK_METAL)
    cv.fill(rect(-4, 23, 68, 25.5), lighter(DARK_METAL, 0.3))
    for x in (8, 24, 40, 56):
        cv.fill(circle(x, 28.5, 1.6), darker(DARK_METAL, 0.4))


# --- bomb ----------------------------------------------------------------------------------


def draw_bomb(f):
    def draw(cv):
        body = circle(30, 38, 20)
        flat(cv, polyline([(38, 21), (44, 14), (50, 13)], 2.2), rgb("#c9a26b"), 1.8)
        toon(cv, rect(33, 15, 45, 24, 2).rotated(30, 39, 19), DARK_METAL, 2.0, band=2.5)
        toon(cv, body, rgb("#3d3f58"), band=7, rim=0.45)
        gloss(cv, 22, 29, 5, 3.5, 0.7)
        # the fuse spark changes every frame
        sx, sy = 50, 13
        rng = random.Random(f)
        size = (7, 9, 6)[f]
        flat(cv, polygon(star_points(sx, sy, size, size * 0.45, 6, rot=f * 17)), YELLOW, 1.6)
        cv.fill(circle(sx, sy, 2.6), WHITE)
        for _ in range(3):
            ang = rng.uniform(0, 6.28)
            d = rng.uniform(size + 1, size + 3)
            cv.fill(circle(sx + d * math.cos(ang), sy + d * math.sin(ang), 1.2), ORANGE)
        # an angry face so it reads as a danger
        _angry(cv, 23, 38, 4)
        _angry(cv, 34, 38, 4, -1)
    return draw


# --- missile -------------------------------------------------------------------------------


def draw_missile(f):
    def draw(cv):
        # 64 x 32 flying left, nose on the left.
        flame = (7, 10)[f]
        cv.fill(ellipse(54 + flame * 0.3, 16, flame * 0.55, 5), a(ORANGE, 0.95))
        cv.fill(ellipse(53 + flame * 0.2, 16, flame * 0.35, 2.8), YELLOW)
        for sign in (-1, 1):
            fin = polygon([(40, 16 + sign * 4), (52, 16 + sign * 13), (54, 16 + sign * 12),
                           (50, 16 + sign * 4)])
            toon(cv, fin, RED, 2.0, band=2)
        body = capsule(14, 16, 48, 16, 7.5)
        toon(cv, body, rgb("#e9edf5"), band=3.5)
        nose = polygon([(3, 16), (16, 8.6), (16, 23.4)]) | circle(15, 16, 7.4)
        cv.fill((nose & rect(0, 0, 18, 32)).grow(2.4), OUTLINE)
        cv.fill(nose & rect(0, 0, 18, 32), RED)
        cv.fill(rect(24, 8.5, 28, 23.5) & body, RED)
        _angry(cv, 11, 15, 3.4)
    return draw


# --- shuttling killer ------------------------------------------------------------------------


def draw_killer(f):
    def draw(cv):
        c = 32
        pts = star_points(c, c, 28.5, 19.5, 10, rot=f * 18)
        toon(cv, polygon(pts), METAL, band=6)
        toon(cv, circle(c, c, 19), rgb("#6a4fb8"), band=5)
        _angry(cv, 26, 31, 5)
        _angry(cv, 38, 31, 5, -1)
        cv.fill(polygon([(24, 41), (40, 41), (32, 46)]), OUTLINE)
        for x in (27, 31, 35):
            cv.fill(polygon([(x, 41), (x + 2.5, 41), (x + 1.25, 43.5)]), WHITE)
    return draw


# --- bridge and platform -------------------------------------------------------------------


def _plank(cv, x0, x1, y0, y1, colour):
    board = rect(x0, y0, x1, y1, 3)
    toon(cv, board, colour, 2.2, band=3, shade=0.25, rim=0.3)
    for gx in range((int(x0) // 16) * 16 + 16, int(x1), 16):
        cv.fill(capsule(gx, y0 + 3, gx, y1 - 3, 0.8), darker(colour, 0.5))


def draw_bridge(stage):
    """stage 0 intact; 1..3 cracking, then breaking apart (crumbling bridge tile frames)."""
    def draw(cv):
        rope = rgb("#8a5a33")
        if stage == 0:
            _plank(cv, 1, 63, 8, 28, WOOD)
            for x in (6, 58):
                cv.fill(circle(x, 18, 2.2), darker(WOOD, 0.6))
            cv.fill(rect(0, 4, 64, 7), rope)
            return
        drop = (0, 1.5, 3)[stage - 1]
        tilt = (0, 4, 9)[stage - 1]
        cv.push()
        cv.rotate(-tilt, 16, 18)
        cv.translate(0, drop)
        _plank(cv, 1, 31, 8, 28, darker(WOOD, 0.05 * stage))
        cv.pop()
        cv.push()
        cv.rotate(tilt * 1.3, 48, 18)
        cv.translate(0, drop * 1.4)
        _plank(cv, 33, 63, 8, 28, darker(WOOD, 0.05 * stage))
        cv.pop()
        flat(cv, polyline([(30, 10), (34, 17), (29, 22), (33, 27)], 1.0), OUTLINE, 0)
        if stage == 3:
            cv.fade(0.85)
    return draw


def draw_platform(cv):
    # 3 x 0.5 units: a metal girder with rivets and warning stripes at both ends.
    body = rect(2, 4, 190, 28, 6)
    toon(cv, body, METAL, band=6)
    for x0 in (4, 166):
        stripe = rect(x0, 6, x0 + 22, 26, 3) & body
        cv.fill(stripe, YELLOW)
        for k in range(3):
            cv.fill(polygon([(x0 + k * 8, 26), (x0 + k * 8 + 4, 26), (x0 + k * 8 + 10, 6),
                             (x0 + k * 8 + 6, 6)]) & stripe, OUTLINE)
    for x in range(36, 160, 16):
        cv.fill(circle(x, 11, 1.8), DARK_METAL)
        cv.fill(circle(x, 21, 1.8), DARK_METAL)
    cv.fill(rect(30, 8, 162, 9.5, 0.7), a(WHITE, 0.6))


def sprites():
    out = [
        Sprite("traps/saw.png", 96, 96, draw_saw,
               "spinning saw (1.5 units); the trap rotates it"),
        Sprite("traps/spring_idle.png", 64, 64, draw_spring(False), "spring, at rest"),
        Sprite("traps/spring_bounce.png", 64, 64, draw_spring(True), "spring, throwing"),
        Sprite("traps/wall.png", 64, 128, draw_wall, "breakable wall (1 x 2 units)"),
    ]
    for k in range(3):
        out.append(Sprite(f"traps/wall_piece_{k:02d}.png", 32, 32, draw_wall_piece(k),
                          "breakable wall piece (0.5 units), thrown when it bursts"))
    out.append(Sprite("traps/meteor.png", 64, 64, draw_meteor,
                      "meteor, rock at the lower left, flying down-left"))
    for f in range(2):
        out.append(Sprite(f"traps/meteor_warning_{f:02d}.png", 64, 64, draw_meteor_warning(f),
                          "meteor-drop warning sign, 2-frame blink"))
    out.append(Sprite("hazards/spikes.png", 64, 32, draw_spikes,
                      "kill zone spikes strip (1 x 0.5 units), tiles horizontally"))
    for f in range(3):
        out.append(Sprite(f"hazards/bomb_{f:02d}.png", 64, 64, draw_bomb(f),
                          "bomb with burning fuse, 3-frame loop (explosion: bullets/explosion)"))
    for f in range(2):
        out.append(Sprite(f"hazards/missile_{f:02d}.png", 64, 32, draw_missile(f),
                          "missile flying left (1 x 0.5 units), 2-frame flame"))
    for f in range(2):
        out.append(Sprite(f"hazards/killer_{f:02d}.png", 64, 64, draw_killer(f),
                          "shuttling killer (spiked ball), 2-frame spin"))
    out.append(Sprite("hazards/bridge.png", 64, 32, draw_bridge(0),
                      "bridge tile (1 x 0.5 units), tiles horizontally"))
    for s in range(3):
        out.append(Sprite(f"hazards/bridge_crumble_{s:02d}.png", 64, 32, draw_bridge(s + 1),
                          "crumbling bridge tile, 3 frames: cracking, splitting, falling"))
    out.append(Sprite("hazards/platform.png", 192, 32, draw_platform,
                      "moving platform (3 x 0.5 units)"))
    return out
