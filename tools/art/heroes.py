"""The three heroes, drawn in a 64 x 64 design box facing right (the level runs rightwards).

Red flies (round body, propeller, little wings), blue runs (legs, cap), green switches gravity
(heavy boots, antenna, visor). Each hero is one function taking a pose, so every frame, the
portrait and the hero-select button come from the same drawing.
"""

import math

from .raster import Canvas, circle, ellipse, rect, capsule, polygon, polyline, arc, star_points, rgb
from .style import (toon, flat, eye, x_eye, gloss, OUTLINE, WHITE, RED, BLUE, GREEN, YELLOW, ORANGE,
                    PINK, lighter, darker)

CREAM = rgb("#fff1d6")
NAVY = rgb("#23408e")
TEAL = rgb("#1d4d57")
CYAN = rgb("#7ff3ff")
STEEL = rgb("#8893a8")
BOOT = rgb("#ff9a3c")


class Pose:
    """What a frame changes: body offset and tilt, squash, a loop phase and the face."""

    def __init__(self, dy=0.0, tilt=0.0, squash=1.0, phase=0.0, face="normal", flash=0,
                 tuck=0.0, wing=0.0, stars=False, lean=0.0):
        self.dy = dy          # body bob in pixels (down positive)
        self.tilt = tilt      # body rotation in degrees (clockwise positive)
        self.squash = squash  # vertical scale (<1 squashed, >1 stretched), about the feet
        self.phase = phase    # loop phase in turns (0..1): legs, propeller
        self.face = face      # normal, blink, focus, shout, shock, ko
        self.flash = flash    # attack: 0 none, 1 charge, 2 shot, 3 smoke
        self.tuck = tuck      # legs pulled in (jumping)
        self.wing = wing      # wing angle for the flyer
        self.stars = stars    # dizzy stars (death)
        self.lean = lean      # forward lean in pixels of the upper body


def _begin(cv, pose, feet_y=56.0):
    cv.push()
    cv.translate(0, pose.dy)
    cv.rotate(pose.tilt, 32, 36)
    if pose.squash != 1.0:
        cv.scale(1.0 / math.sqrt(pose.squash), 32, feet_y, sy=pose.squash)


def _face(cv, pose, eyes, r, mouth):
    """eyes: list of centres; mouth: (x, y, width)."""
    mx, my, mw = mouth
    for i, (ex, ey) in enumerate(eyes):
        rr = r if i == 0 else r * 0.86
        if pose.face == "ko":
            x_eye(cv, ex, ey, rr * 0.7)
        elif pose.face == "blink":
            cv.fill(arc(ex, ey - rr * 0.5, rr * 0.8, 30, 150, 1.8), OUTLINE)
        elif pose.face == "focus":
            eye(cv, ex, ey, rr, look=(1, 0.1), lid=0.35)
        elif pose.face == "shock":
            eye(cv, ex, ey, rr * 1.1, look=(0, 0), pupil=0.35)
        else:
            eye(cv, ex, ey, rr, look=(1, 0.15))
    if pose.face in ("shout", "shock", "ko"):
        flat(cv, ellipse(mx, my + 1, mw * 0.45, mw * 0.4), rgb("#7a1f3d"), 1.4)
    elif pose.face == "focus":
        cv.fill(capsule(mx - mw * 0.4, my, mx + mw * 0.4, my, 1.2), OUTLINE)
    else:
        cv.fill(arc(mx, my - mw * 0.35, mw * 0.5, 30, 150, 1.8), OUTLINE)


def _muzzle(cv, x, y, colour, stage):
    """Attack effect in front of the hero: 1 a charging glow, 2 the shot flash, 3 a puff."""
    if stage == 1:
        cv.fill(circle(x, y, 5.5), with_a(lighter(colour, 0.5), 0.55))
        cv.fill(circle(x, y, 3.0), WHITE)
    elif stage == 2:
        pts = star_points(x + 2, y, 7.5, 3.6, 7, rot=0)
        flat(cv, polygon(pts), lighter(colour, 0.45), 1.8)
        cv.fill(circle(x + 2, y, 3.5), WHITE)
    elif stage == 3:
        for dx, dy, r in ((0, 0, 4.2), (4, -3, 3.2), (5, 3, 2.6)):
            cv.fill(circle(x + dx, y + dy, r + 1.4), with_a(OUTLINE, 0.35))
            cv.fill(circle(x + dx, y + dy, r), rgb("#e9e4f2", 0.9))


def with_a(c, a):
    return (c[0], c[1], c[2], a)


def _dizzy(cv, cx, cy):
    for k, ang in enumerate((0, 120, 240)):
        a = math.radians(ang + 20)
        x, y = cx + 11 * math.cos(a), cy + 3.5 * math.sin(a)
        flat(cv, polygon(star_points(x, y, 4.2, 1.9, 5)), YELLOW, 1.3)


# --- red: the flyer ----------------------------------------------------------------------


def draw_red(cv, pose):
    _begin(cv, pose, feet_y=54)
    body_c = (31.0 + pose.lean, 36.0)
    bx, by = body_c
    # far wing behind the body
    _wing(cv, bx - 12, by - 5, pose.wing - 20, far=True)
    # feet
    for fx in (bx - 6, bx + 4):
        fy = 53 - pose.tuck * 4
        flat(cv, ellipse(fx, fy, 4.2, 2.8), ORANGE, 1.8)
    # propeller mast and blades
    mast_top = by - 24
    flat(cv, capsule(bx, by - 16, bx, mast_top + 2, 1.6), STEEL, 1.8)
    spin = math.cos(pose.phase * math.pi * 2)
    half = 3.0 + 12.0 * abs(spin)
    blade = ellipse(bx, mast_top, half, 2.6)
    toon(cv, blade, YELLOW, 1.8, band=1.6)
    if abs(spin) < 0.5:
        # blades seen edge-on: show the one pointing at the viewer
        flat(cv, ellipse(bx + 1.5 * (1 if spin >= 0 else -1), mast_top + 1.5, 2.4, 4.2),
             darker(YELLOW, 0.2), 1.6)
    flat(cv, circle(bx, mast_top, 2.6), RED, 1.6)
    # body
    body = circle(bx, by, 17.5)
    toon(cv, body, RED)
    cv.fill(ellipse(bx + 3, by + 7, 10.5, 7.5) & body, CREAM)
    cv.fill((ellipse(bx + 3, by + 7, 10.5, 7.5) & body) - ellipse(bx + 1, by + 5, 10.5, 7.5),
            darker(CREAM, 0.18))
    gloss(cv, bx - 8, by - 9, 3.2, 2.2, 0.7)
    # goggles band and face
    _face(cv, pose, [(bx + 5, by - 5), (bx + 13, by - 4.5)], 5.6, (bx + 10, by + 5, 7))
    cv.fill(circle(bx + 1, by + 3, 2.4), with_a(PINK, 0.75))
    # near wing in front
    _wing(cv, bx - 13, by + 2, pose.wing, far=False)
    cv.pop()
    if pose.flash:
        _muzzle(cv, 51, 38 + pose.dy, RED, pose.flash)
    if pose.stars:
        _dizzy(cv, 31, 12)


def _wing(cv, x, y, angle, far):
    cv.push()
    cv.rotate(angle, x + 6, y)
    w = union_feathers(x, y)
    colour = rgb("#ffe3e0") if not far else rgb("#e6b7b5")
    toon(cv, w, colour, 2.0, band=2.2, rim=0)
    cv.pop()


def union_feathers(x, y):
    return (ellipse(x - 1, y, 7.5, 4.6) | ellipse(x - 5, y + 3.5, 5.5, 3.0) |
            ellipse(x - 6, y - 2.5, 4.5, 2.8))


# --- blue: the runner ----------------------------------------------------------------------


def _run_leg(phase, hip, tuck):
    """Foot position of a running leg from its phase (turns): a flattened ellipse cycle."""
    hx, hy = hip
    a = phase * 2 * math.pi
    fx = hx + 7.5 * math.cos(a)
    fy = hy + 10.5 - max(0.0, math.sin(a)) * 5.0
    if tuck:
        fx = hx + 2 + (fx - hx) * (1 - tuck) * 0.5
        fy = hy + 10.5 - tuck * 5
    return fx, fy


def draw_blue(cv, pose):
    _begin(cv, pose, feet_y=58)
    bx, by = 31.0 + pose.lean, 33.0
    hips = [(bx - 3, by + 11), (bx + 3, by + 11)]
    # far leg and arm first, near ones after the body
    _leg(cv, hips[0], _run_leg(pose.phase + 0.5, hips[0], pose.tuck), far=True)
    _arm(cv, bx - 6, by + 2, pose.phase + 0.0, far=True, flash=pose.flash)
    body = ellipse(bx, by, 14.5, 15.5)
    toon(cv, body, BLUE)
    cv.fill(ellipse(bx + 4, by + 6, 8.5, 7) & body, lighter(BLUE, 0.55))
    # cap: dome plus a brim that points forward
    cap = (ellipse(bx - 1, by - 11, 14, 8.5) & rect(bx - 20, by - 25, bx + 20, by - 9))
    brim = ellipse(bx + 15, by - 9.5, 9.5, 2.8)
    toon(cv, brim, NAVY, 2.0, band=1.4)
    toon(cv, cap, NAVY, 2.0, band=3.0)
    flat(cv, circle(bx + 2, by - 14, 3.4), YELLOW, 1.6)
    cv.fill(circle(bx - 1, by - 20, 1.6), YELLOW)
    _face(cv, pose, [(bx + 6, by - 2), (bx + 13, by - 1.5)], 4.8, (bx + 9.5, by + 7, 6))
    _leg(cv, hips[1], _run_leg(pose.phase, hips[1], pose.tuck), far=False)
    _arm(cv, bx + 2, by + 3, pose.phase + 0.5, far=False, flash=pose.flash)
    cv.pop()
    if pose.flash:
        _muzzle(cv, 51, 38 + pose.dy, BLUE, pose.flash)
    if pose.stars:
        _dizzy(cv, 31, 11)


def _leg(cv, hip, foot, far):
    hx, hy = hip
    fx, fy = foot
    colour = darker(BLUE, 0.35) if far else darker(BLUE, 0.15)
    flat(cv, capsule(hx, hy, fx, fy - 1.5, 2.6), colour, 2.0)
    shoe = rgb("#e8423f") if not far else rgb("#b8343a")
    toon(cv, ellipse(fx + 2, fy, 5.2, 3.2), shoe, 2.0, band=1.4, rim=0.3)
    cv.fill(rect(fx - 3, fy + 1.5, fx + 7, fy + 3.2, 1.0) & ellipse(fx + 2, fy, 5.2, 3.2), WHITE)


def _arm(cv, sx, sy, phase, far, flash):
    a = phase * 2 * math.pi
    if flash:
        hx, hy = sx + 13, sy + 2
    else:
        hx, hy = sx + 6.5 * math.cos(a), sy + 7 - 2 * abs(math.sin(a))
    colour = darker(BLUE, 0.3) if far else BLUE
    flat(cv, capsule(sx, sy, hx, hy, 2.3), colour, 1.9)
    flat(cv, circle(hx, hy, 3.0), WHITE, 1.8)


# --- green: the gravity switcher ----------------------------------------------------------


def draw_green(cv, pose):
    _begin(cv, pose, feet_y=58)
    bx, by = 31.0 + pose.lean, 34.0
    # antenna sways against the motion
    sway = 3.0 * math.sin(pose.phase * 2 * math.pi + 1.0) - pose.tilt * 0.05
    tip = (bx + 2 + sway, by - 23)
    flat(cv, polyline([(bx, by - 12), (bx + 1 + sway * 0.4, by - 19), tip], 1.3), STEEL, 1.6)
    glow = 0.35 + 0.25 * (1 + math.sin(pose.phase * 2 * math.pi))
    cv.fill(circle(tip[0], tip[1], 5.5), with_a(YELLOW, glow * 0.5))
    toon(cv, circle(tip[0], tip[1], 3.6), YELLOW, 1.8, band=1.5)
    # boots: far one behind the body
    feet = []
    for k in range(2):
        ph = pose.phase + (0.5 if k == 0 else 0.0)
        fx, fy = _run_leg(ph, (bx - 3 + 6 * k, by + 12), pose.tuck)
        feet.append((fx, fy))
    _boot(cv, feet[0], far=True, hip=(bx - 3, by + 10))
    body = rect(bx - 13.5, by - 13, bx + 13.5, by + 13, 9)
    toon(cv, body, GREEN)
    cv.fill(rect(bx - 9, by + 3, bx + 12, by + 13, 6) & body, lighter(GREEN, 0.5))
    # belt with a gravity buckle
    cv.fill(rect(bx - 14, by + 4, bx + 14, by + 7.5) & body, darker(GREEN, 0.45))
    flat(cv, rect(bx + 1, by + 3, bx + 8, by + 8.5, 1.5), YELLOW, 1.4)
    # visor
    visor = rect(bx - 2, by - 9, bx + 15, by + 0.5, 4.5)
    flat(cv, visor, TEAL, 2.0)
    ex = [(bx + 5, by - 4.5), (bx + 11, by - 4.5)]
    for i, (x, y) in enumerate(ex):
        if pose.face == "ko":
            x_eye(cv, x, y, 2.2, line=1.6, colour=CYAN)
        elif pose.face == "blink":
            cv.fill(capsule(x - 2.5, y, x + 2.5, y, 1.1), CYAN)
        elif pose.face == "focus":
            cv.fill(rect(x - 2.8, y - 1, x + 2.8, y + 1.6, 0.8), CYAN)
        elif pose.face == "shock":
            cv.fill(ring(x, y, 2.4, 1.3), CYAN)
        else:
            cv.fill(ellipse(x, y, 2.3, 3.0), CYAN)
            cv.fill(circle(x - 0.8, y - 1.2, 0.9), WHITE)
    cv.fill(rect(bx, by - 8, bx + 14, by - 6.5, 0.7) & visor, (1, 1, 1, 0.35))
    if pose.face in ("shout", "shock", "ko"):
        flat(cv, ellipse(bx + 8, by + 1, 2.5, 0.9 + 0.6), rgb("#7a1f3d"), 1.2)
    _boot(cv, feet[1], far=False, hip=(bx + 3, by + 10))
    cv.pop()
    if pose.flash:
        _muzzle(cv, 51, 36 + pose.dy, GREEN, pose.flash)
    if pose.stars:
        _dizzy(cv, 31, 12)


def ring(cx, cy, r, w):
    return circle(cx, cy, r).shell(w)


def _boot(cv, foot, far, hip):
    fx, fy = foot
    hx, hy = hip
    flat(cv, capsule(hx, hy, fx, fy - 3, 2.4), darker(GREEN, 0.45 if far else 0.25), 1.8)
    colour = darker(BOOT, 0.3) if far else BOOT
    boot = rect(fx - 5, fy - 5.5, fx + 7, fy + 2.5, 3)
    toon(cv, boot, colour, 2.0, band=2.0)
    cv.fill(rect(fx - 5.5, fy + 0.3, fx + 7.5, fy + 3.0, 1.2), darker(STEEL, 0.35))


DRAW = {"red": draw_red, "blue": draw_blue, "green": draw_green}


# --- frames ----------------------------------------------------------------------------------


def loop_poses(hero):
    """The 4-frame main loop: flying for red, running for blue and green."""
    poses = []
    for f in range(4):
        ph = f / 4.0
        if hero == "red":
            poses.append(Pose(dy=-1.5 * math.sin(ph * 2 * math.pi), phase=ph * 0.5 + 0.0625,
                              wing=(-35, -5, 25, -5)[f], tilt=4))
        else:
            poses.append(Pose(dy=(-1.2, 0.6, -1.2, 0.6)[f], phase=ph, tilt=6, lean=0.5))
    return poses


def idle_poses(hero):
    poses = []
    for f in range(4):
        breath = (0.0, 0.6, 1.0, 0.6)[f]
        face = "blink" if f == 2 else "normal"
        if hero == "red":
            poses.append(Pose(dy=-1.0 + breath, phase=f / 8.0, wing=-10 + 8 * breath, face=face))
        else:
            poses.append(Pose(squash=1.0 - 0.03 * breath, phase=0.25, face=face, tuck=0.0))
    return poses


def jump_poses(hero):
    if hero == "red":
        return [Pose(dy=1, wing=-60, phase=0.1, squash=0.92, face="focus"),
                Pose(dy=-2, wing=45, phase=0.35, squash=1.06)]
    if hero == "blue":
        return [Pose(squash=1.1, phase=0.3, tuck=0.4, face="focus", tilt=-4),
                Pose(dy=-1, phase=0.6, tuck=1.0, tilt=8)]
    # green flips gravity: a crouch with glowing boots, then a curled spin
    return [Pose(squash=0.9, phase=0.25, face="focus"),
            Pose(tilt=20, tuck=1.0, phase=0.5, face="shout")]


def attack_poses(hero):
    base = {"red": dict(wing=-5, phase=0.2), "blue": dict(phase=0.25), "green": dict(phase=0.25)}
    kw = base[hero]
    return [Pose(squash=0.94, lean=-1.5, face="focus", flash=1, **kw),
            Pose(squash=1.04, lean=2.0, face="shout", flash=2, **kw),
            Pose(lean=0.5, face="normal", flash=3, **kw)]


def died_poses(hero):
    return [Pose(dy=-1, squash=1.06, face="shock"),
            Pose(dy=1, tilt=-35, face="ko", stars=True),
            Pose(dy=0, tilt=-70, face="ko", stars=True, tuck=0.5)]


def render(hero, pose, size=64):
    cv = Canvas(size, size)
    if size != 64:
        cv.scale(size / 64.0)
    DRAW[hero](cv, pose)
    return cv


def draw_frame(hero, pose):
    def draw(cv):
        DRAW[hero](cv, pose)
    return draw


def draw_portrait(hero):
    """128 x 128: a badge in the hero's colour with the hero, larger, in front."""
    colour = {"red": RED, "blue": BLUE, "green": GREEN}[hero]

    def draw(cv):
        badge = circle(64, 64, 58)
        cv.fill(badge.grow(5), OUTLINE)
        cv.fill(badge, lighter(colour, 0.55))
        cv.fill(badge - circle(58, 56, 58), lighter(colour, 0.3))
        cv.fill(ring(64, 64, 52, 3), (1, 1, 1, 0.45))
        cv.push()
        cv.scale(1.75, 64, 64)
        cv.translate(32, 28)
        DRAW[hero](cv, Pose(phase=0.25 if hero != "red" else 0.06, face="normal"))
        cv.pop()
    return draw


def sprites():
    from .catalog import Sprite
    out = []
    loops = {"red": "fly", "blue": "run", "green": "run"}
    desc = {"red": "red hero (flyer)", "blue": "blue hero (runner)",
            "green": "green hero (gravity switcher)"}
    for hero in ("red", "blue", "green"):
        groups = [(loops[hero], loop_poses(hero), "main loop, 4 frames"),
                  ("idle", idle_poses(hero),
                   ("hovering" if hero == "red" else "standing") + " idle loop, 4 frames"),
                  ("jump", jump_poses(hero),
                   "flap: take-off, in air" if hero == "red" else
                   "gravity switch: crouch, flip" if hero == "green" else "take-off, in air"),
                  ("attack", attack_poses(hero), "shot: charge, fire (shot event), recover"),
                  ("died", died_poses(hero), "death: hit, spin, knocked out")]
        for name, poses, use in groups:
            for i, p in enumerate(poses):
                out.append(Sprite(f"heroes/{hero}_{name}_{i:02d}.png", 64, 64,
                                  draw_frame(hero, p), f"{desc[hero]}: {use}"))
        out.append(Sprite(f"heroes/{hero}_portrait.png", 128, 128, draw_portrait(hero),
                          f"{desc[hero]}: status bar portrait"))
    for i in range(4):
        out.append(Sprite(f"heroes/energy_aura_{i:02d}.png", 96, 96, draw_aura(i),
                          "energy mode effect around the active hero (1.5 units), 4-frame loop"))
    return out


def draw_aura(f):
    def draw(cv):
        ph = f / 4.0
        for k in range(10):
            a = math.radians(k * 36 + ph * 36)
            r0 = 30 + 4 * math.sin(k * 1.7 + ph * 6.28)
            x0, y0 = 48 + r0 * math.cos(a), 48 + r0 * math.sin(a)
            x1, y1 = 48 + (r0 + 9) * math.cos(a), 48 + (r0 + 9) * math.sin(a)
            cv.fill(capsule(x0, y0, x1, y1, 2.6), with_a(YELLOW, 0.8))
            cv.fill(capsule(x0, y0, x1, y1, 1.2), WHITE)
        cv.fill(ring(48, 48, 34 + 2 * math.sin(ph * 6.28), 4), with_a(YELLOW, 0.55))
        cv.fill(circle(48, 48, 31), with_a(lighter(YELLOW, 0.4), 0.18))
    return draw
