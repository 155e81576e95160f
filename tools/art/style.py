"""The house style: flat colours, one dark outline, a shading band and a small highlight.

Light comes from the upper left, so every part gets a darker crescent on its lower right and a
thin lighter rim on its upper left. Outline widths are in canvas pixels at 64 pixels per world
unit, which keeps lines equally thick on screen whatever the sprite's size.
"""

from .raster import rgb, mix, circle, ellipse

OUTLINE = rgb("#2a2038")
WHITE = rgb("#ffffff")
BLACK = rgb("#000000")
SHADOW = rgb("#3a2a5a")
LINE = 2.4  # outline width in pixels for 1-unit sprites

# Hero and theme colours shared by several sprite families.
RED = rgb("#e8423f")
BLUE = rgb("#3b82e8")
GREEN = rgb("#3fbf4f")
YELLOW = rgb("#ffd23f")
ORANGE = rgb("#ff8f2e")
PURPLE = rgb("#8a4fd8")
PINK = rgb("#ff8fc0")
GREY = rgb("#9aa3b5")
SKIN = rgb("#ffd9b0")

HERO_COLOURS = {"red": RED, "blue": BLUE, "green": GREEN}


def darker(c, t=0.3):
    return mix(c, SHADOW, t)


def lighter(c, t=0.4):
    return mix(c, WHITE, t)


def toon(cv, shape, colour, line=LINE, band=None, shade=0.32, rim=0.35, outline=OUTLINE):
    """Draws one part: outline, fill, shading crescent (lower right) and rim light (upper left).

    band is the crescent's thickness in the shape's own units; by default a fifth of the
    smaller side of its box. Pass shade=0 or rim=0 to leave either out.
    """
    x0, y0, x1, y1 = shape.bbox
    if band is None:
        band = min(x1 - x0, y1 - y0) * 0.2
    if line > 0:
        cv.fill(shape.grow(line), outline)
    cv.fill(shape, colour)
    if shade > 0 and band > 0:
        cv.fill(shape - shape.moved(-band * 0.8, -band), darker(colour, shade))
    if rim > 0 and band > 0:
        cv.fill(shape - shape.moved(band * 0.3, band * 0.35), lighter(colour, rim))


def flat(cv, shape, colour, line=LINE, outline=OUTLINE):
    """Outline and fill only, for small details."""
    if line > 0:
        cv.fill(shape.grow(line), outline)
    cv.fill(shape, colour)


def gloss(cv, cx, cy, rx, ry=None, alpha=0.75):
    """A white oval highlight."""
    cv.fill(ellipse(cx, cy, rx, ry if ry is not None else rx), (1, 1, 1, alpha))


def eye(cv, cx, cy, r, look=(1.0, 0.0), lid=0.0, pupil=0.55, line=LINE):
    """A cartoon eye: white ball, dark pupil shifted towards look, a catch light; lid in 0..1
    closes it from the top."""
    flat(cv, circle(cx, cy, r), WHITE, line)
    pr = r * pupil
    px, py = cx + look[0] * (r - pr) * 0.8, cy + look[1] * (r - pr) * 0.8
    cv.fill(circle(px, py, pr), OUTLINE)
    cv.fill(circle(px - pr * 0.35, py - pr * 0.4, pr * 0.35), WHITE)
    if lid > 0:
        from .raster import rect
        lid_shape = circle(cx, cy, r + 0.2) & rect(cx - r - 1, cy - r - 1, cx + r + 1,
                                                  cy - r + 2 * r * lid)
        cv.fill(lid_shape, OUTLINE)


def x_eye(cv, cx, cy, r, line=LINE, colour=OUTLINE):
    """A knocked-out eye drawn as a cross."""
    from .raster import capsule
    w = max(1.2, line * 0.7)
    cv.fill(capsule(cx - r, cy - r, cx + r, cy + r, w), colour)
    cv.fill(capsule(cx - r, cy + r, cx + r, cy - r, w), colour)


def angry_eye(cv, cx, cy, r, inner, look=(-1.0, 0.2), line=LINE):
    """An eye with a lid slanting down towards the face's middle; inner is +1 when the middle
    is to the right of this eye, -1 when it is to the left."""
    from .raster import polygon
    eye(cv, cx, cy, r, look=look, pupil=0.5, line=line)
    hi, lo = cy - r * 0.75, cy - r * 0.05
    left, right = (hi, lo) if inner > 0 else (lo, hi)
    lid = polygon([(cx - r - 2, cy - r - 3), (cx + r + 2, cy - r - 3), (cx + r + 2, right),
                   (cx - r - 2, left)])
    cv.fill(lid & circle(cx, cy, r + 0.4), OUTLINE)
