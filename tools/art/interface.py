"""Interface art: panel, round buttons with icons, hero buttons, stars, lock, status icons,
progress bar and level board. No text: the engine writes all words with the shipped font."""


from .raster import (Canvas, circle, rect, polygon, capsule, polyline, arc, star_points, rgb, mix,
                     INF, Shape)
from .style import (toon, flat, gloss, OUTLINE, WHITE, RED, BLUE, GREEN, YELLOW, ORANGE, GREY,
                    lighter, darker, HERO_COLOURS)
from .catalog import Sprite
from . import heroes, pickups, bullets

UI_LINE = 5.0  # interface art is shown larger than world sprites
CREAM = rgb("#fff4dc")
CREAM_DARK = rgb("#f0d9a8")
BROWN = rgb("#8a5a33")
GOLD = rgb("#ffc83a")


def a(c, alpha):
    return (c[0], c[1], c[2], alpha)


def everything():
    return Shape(lambda x, y: -1.0, (-INF, -INF, INF, INF))


# --- panel ---------------------------------------------------------------------------------


def draw_panel(cv):
    """256 x 256 with 48-pixel corners: slice at 64 pixels from each edge; the edges are the
    same along their length and the middle is flat, so it stretches cleanly."""
    body = rect(6, 6, 250, 246, 44)
    cv.fill(rect(6, 14, 250, 252, 44).grow(UI_LINE), a(OUTLINE, 0.35))  # drop shadow
    cv.fill(body.grow(UI_LINE), OUTLINE)
    cv.fill(body, CREAM_DARK)
    cv.fill(rect(6, 6, 250, 236, 44), CREAM)
    cv.fill(rect(20, 20, 236, 222, 32).shell(3), a(CREAM_DARK, 0.9))


# --- round buttons -------------------------------------------------------------------------


BUTTON_COLOURS = {
    "jump": BLUE, "attack": RED, "pause": ORANGE, "shop": GREEN, "home": BLUE,
    "retry": ORANGE, "next": GREEN, "play": GREEN, "close": RED, "sound_on": BLUE,
    "sound_off": GREY, "blank": YELLOW,
}


def button_base(cv, colour, cx=64, cy=60, r=52, lip=6):
    """A round face over a darker lip that shows below it, like a pressable key."""
    cv.fill(circle(cx, cy + lip, r).grow(UI_LINE), OUTLINE)
    cv.fill(circle(cx, cy + lip, r), darker(colour, 0.45))
    cv.fill(circle(cx, cy, r).grow(UI_LINE), OUTLINE)
    cv.fill(circle(cx, cy, r), colour)
    cv.fill(circle(cx, cy, r) - circle(cx, cy - 6, r), darker(colour, 0.2))
    cv.fill(circle(cx, cy, r - 6).shell(2.5) & rect(0, 0, 128, cy - 10), a(WHITE, 0.35))
    gloss(cv, cx - 20, cy - 28, 13, 6.5, 0.45)


def icon(cv, shape):
    """White icon with the dark outline, centred on the button face."""
    cv.fill(shape.grow(UI_LINE * 0.8), OUTLINE)
    cv.fill(shape, WHITE)
    cv.fill(shape - shape.moved(-2.5, -3), rgb("#dfe4f2"))


def _arrow_up(c=64):
    return polygon([(c, 30), (c + 26, 58), (c + 11, 58), (c + 11, 88), (c - 11, 88),
                    (c - 11, 58), (c - 26, 58)]).grow(2)


def _icon_shape(name):
    c = 64
    if name == "jump":
        return _arrow_up()
    if name == "attack":
        # a bullet flying right with two speed streaks
        shot = capsule(52, 64, 78, 64, 13) | polygon([(70, 51), (96, 64), (70, 77)])
        return (shot | capsule(26, 52, 40, 52, 4) | capsule(22, 76, 38, 76, 4)).grow(0.5)
    if name == "pause":
        return rect(40, 36, 56, 90, 5) | rect(72, 36, 88, 90, 5)
    if name == "shop":
        # a shopping cart (a bag would read as the lock)
        basket = polygon([(40, 44), (98, 44), (90, 76), (48, 76)]).grow(2)
        handle = polyline([(26, 34), (38, 34), (50, 80), (88, 80)], 4.5)
        wheels = circle(54, 92, 7) | circle(84, 92, 7)
        return basket | handle | wheels
    if name == "home":
        roof = polygon([(c, 28), (98, 60), (88, 60), (88, 94), (40, 94), (40, 60), (30, 60)])
        door = rect(56, 70, 72, 95, 3)
        return (roof - door).grow(1.5)
    if name == "retry":
        loop = arc(c, 64, 24, -20, 260, 11)
        head = polygon([(c + 32, 36), (c + 34, 64), (c + 8, 52)])
        return loop | head.moved(-2, 4)
    if name == "next":
        return polygon([(38, 48), (64, 48), (64, 34), (94, 63), (64, 92), (64, 78),
                        (38, 78)]).grow(2)
    if name == "play":
        return polygon([(48, 34), (94, 63), (48, 92)]).grow(3)
    if name == "close":
        return capsule(42, 42, 86, 86, 8) | capsule(42, 86, 86, 42, 8)
    if name in ("sound_on", "sound_off"):
        speaker = polygon([(30, 52), (46, 52), (66, 34), (66, 92), (46, 74), (30, 74)]).grow(2)
        if name == "sound_on":
            return speaker | arc(66, 63, 14, -50, 50, 6) | arc(66, 63, 27, -50, 50, 6)
        return speaker | capsule(78, 50, 100, 76, 5) | capsule(78, 76, 100, 50, 5)
    raise ValueError(name)


def draw_button(name):
    def draw(cv):
        button_base(cv, BUTTON_COLOURS[name])
        if name != "blank":
            # icons are drawn about (64, 64); the face sits a little higher
            icon(cv, _icon_shape(name).scaled(0.92, 64, 64).moved(0, -4))
    return draw


def draw_button_wide(cv):
    """256 x 96 rounded button for labelled actions (the engine writes the label)."""
    colour = GREEN
    cv.fill(rect(8, 14, 248, 90, 34).grow(UI_LINE), OUTLINE)
    cv.fill(rect(8, 14, 248, 90, 34), darker(colour, 0.45))
    cv.fill(rect(8, 6, 248, 82, 34).grow(UI_LINE), OUTLINE)
    cv.fill(rect(8, 6, 248, 82, 34), colour)
    cv.fill(rect(8, 6, 248, 82, 34) - rect(8, 0, 248, 76, 34), darker(colour, 0.2))
    cv.fill(rect(26, 14, 230, 24, 5), a(WHITE, 0.35))


# --- hero buttons --------------------------------------------------------------------------


def draw_hero_button(hero):
    def draw(cv):
        colour = HERO_COLOURS[hero]
        c, r = 48, 38
        cy = 46
        cv.fill(circle(c, cy + 5, r).grow(4), OUTLINE)
        cv.fill(circle(c, cy + 5, r), darker(colour, 0.45))
        cv.fill(circle(c, cy, r).grow(4), OUTLINE)
        cv.fill(circle(c, cy, r), colour)
        cv.fill(circle(c, cy, r - 5), lighter(colour, 0.55))
        # the hero, larger than life and cut to the window
        face = Canvas(96, 96)
        fx, fy = {"red": (33, 33), "blue": (35, 31), "green": (36, 31)}[hero]
        face.push()
        face.scale(1.5, 48, 48)
        face.translate(48 - fx, 46.7 - fy)
        heroes.DRAW[hero](face, heroes.Pose(phase=0.25 if hero != "red" else 0.06))
        face.pop()
        face.erase(everything() - circle(c, cy, r - 5))
        cv.blit(face, 0, 0)
        cv.fill(circle(c, cy, r - 5).shell(2.5), a(OUTLINE, 0.6))
        cv.fill(arc(c, cy, r - 10, 200, 250, 4), a(WHITE, 0.6))
    return draw


def draw_hero_ring(cv):
    """128 x 128 around a 96 x 96 hero button at its centre (the button's face and lip fit
    inside the inner edge): a gold ring with a soft glow, drawn around the active hero."""
    c, cy = 64, 64.5
    cv.fill(circle(c, cy, 58).shell(4), a(GOLD, 0.35))
    cv.fill(circle(c, cy, 52).shell(5.5).grow(UI_LINE * 0.5), OUTLINE)
    cv.fill(circle(c, cy, 52).shell(5.5), GOLD)
    cv.fill(arc(c, cy, 52, 200, 260, 2.5), a(WHITE, 0.7))


# --- stars, lock, icons --------------------------------------------------------------------


def draw_star(full):
    def draw(cv):
        # growing a slimmer star rounds its points
        rounded = polygon(star_points(48, 51, 39, 18.5, 5)).grow(3.0)
        if full:
            toon(cv, rounded, GOLD, UI_LINE, band=10, shade=0.35, rim=0.5)
            cv.fill(polygon(star_points(48, 51, 22, 10.5, 5)), a(lighter(GOLD, 0.5), 0.8))
            gloss(cv, 36, 36, 6, 3.5, 0.8)
        else:
            cv.fill(rounded.grow(UI_LINE), OUTLINE)
            cv.fill(rounded, rgb("#5d5475"))
            cv.fill(rounded - rounded.moved(3, 4), rgb("#3f3857"))
    return draw


def draw_lock(cv):
    shackle = arc(48, 40, 20, 180, 360, 9) | capsule(28, 40, 28, 50, 4.5) | capsule(68, 40, 68,
                                                                                   50, 4.5)
    toon(cv, shackle, rgb("#cfd6e4"), UI_LINE, band=4, rim=0.5)
    body = rect(18, 46, 78, 90, 10)
    toon(cv, body, GOLD, UI_LINE, band=10)
    key = circle(48, 62, 6.5) | polygon([(44, 64), (52, 64), (54, 79), (42, 79)])
    cv.fill(key, OUTLINE)


def draw_heart(cv):
    s = 17.5
    x, y = 24, 19
    h = circle(x - s * 0.5, y, s * 0.6) | circle(x + s * 0.5, y, s * 0.6) | polygon(
        [(x - s * 1.08, y + s * 0.25), (x + s * 1.08, y + s * 0.25), (x, y + s * 1.35)])
    toon(cv, h, rgb("#ff4f6a"), 3.0, band=6, rim=0.5)
    gloss(cv, x - 10, y - 3, 3.5, 2.5, 0.85)


def draw_coin_icon(cv):
    pickups.draw_coin(0, size=48)(cv)


def draw_bullet_icon(hero):
    shot = {"red": bullets.draw_red_bullet, "blue": bullets.draw_blue_bullet,
            "green": bullets.draw_green_bullet}[hero]

    def draw(cv):
        cv.push()
        cv.translate(24 - 16 * 1.45, 24 - 8 * 1.45)
        cv.scale(1.45)
        cv.rotate(-20, 16, 8)
        shot(cv)
        cv.pop()
    return draw


# --- progress bar and board ----------------------------------------------------------------


def draw_bar_back(cv):
    trough = rect(3, 3, 509, 29, 13)
    cv.fill(trough.grow(3), OUTLINE)
    cv.fill(trough, rgb("#3f3857"))
    cv.fill(trough - trough.moved(0, 4), rgb("#2a2540"))


def draw_bar_fill(cv):
    bar = rect(3, 3, 509, 29, 13)

    def paint(x, y):
        return mix(rgb("#8ef05a"), rgb("#3fbf4f"), (y - 3) / 26.0)

    cv.fill(bar, paint)
    cv.fill(rect(14, 7, 498, 12, 3), a(WHITE, 0.5))
    cv.fill(bar - bar.moved(0, -4), a(darker(GREEN, 0.3), 0.8))


def draw_board(cv):
    """320 x 400 level card: a header band for the level number, a window for the best
    points, and three star sockets along the bottom."""
    body = rect(10, 10, 310, 388, 36)
    cv.fill(rect(10, 20, 310, 396, 36).grow(UI_LINE), a(OUTLINE, 0.35))
    cv.fill(body.grow(UI_LINE), OUTLINE)
    cv.fill(body, CREAM_DARK)
    cv.fill(rect(10, 10, 310, 378, 36), CREAM)
    header = rect(10, 10, 310, 96, 36) & rect(0, 0, 320, 96)
    cv.fill(header, rgb("#ff9f3a"))
    cv.fill(header - rect(10, 0, 310, 88, 36), darker(ORANGE, 0.2))
    cv.fill(rect(0, 94, 320, 99) & body, OUTLINE)
    window = rect(40, 128, 280, 268, 24)
    cv.fill(window.grow(4), a(OUTLINE, 0.8))
    cv.fill(window, rgb("#fffaf0"))
    cv.fill(window - window.moved(3, 5), rgb("#e9dcc0"))
    for k, x in enumerate((90, 160, 230)):
        y = 322 if k != 1 else 312
        sock = circle(x, y, 30)
        cv.fill(sock, a(CREAM_DARK, 0.9))
        cv.fill(sock - sock.moved(2, 4), darker(CREAM_DARK, 0.25))
    for x, y in ((34, 34), (286, 34)):
        flat(cv, circle(x, y, 7), rgb("#ffe0a8"), 3)


def sprites():
    out = [Sprite("interface/panel.png", 256, 256, draw_panel,
                  "rounded panel, 9-slice at 64 px from each edge")]
    uses = {"jump": "jump", "attack": "attack (shoot)", "pause": "pause", "shop": "open shop",
            "home": "home (menu)", "retry": "retry level", "next": "next level",
            "play": "play", "close": "close", "sound_on": "sound is on",
            "sound_off": "sound is off", "blank": "plain round button (label drawn on it)"}
    for name, use in uses.items():
        out.append(Sprite(f"interface/button_{name}.png", 128, 128, draw_button(name),
                          f"round button: {use}"))
    out.append(Sprite("interface/button_wide.png", 256, 96, draw_button_wide,
                      "wide labelled button (shop, rewarded video); 9-slice at 40 px"))
    for hero in ("red", "blue", "green"):
        out.append(Sprite(f"interface/hero_{hero}.png", 96, 96, draw_hero_button(hero),
                          f"select the {hero} hero (ringed while active)"))
    out.append(Sprite("interface/hero_ring.png", 128, 128, draw_hero_ring,
                      "ring around the active hero's button (the button fills its middle "
                      "96 x 96)"))
    out += [
        Sprite("interface/star_full.png", 96, 96, draw_star(True), "star earned"),
        Sprite("interface/star_empty.png", 96, 96, draw_star(False), "star not earned"),
        Sprite("interface/lock.png", 96, 96, draw_lock, "locked level"),
        Sprite("interface/heart.png", 48, 48, draw_heart, "life marker"),
        Sprite("interface/coin.png", 48, 48, draw_coin_icon, "coin counter icon"),
    ]
    for hero in ("red", "blue", "green"):
        out.append(Sprite(f"interface/bullet_{hero}.png", 48, 48, draw_bullet_icon(hero),
                          f"{hero} bullet stock icon"))
    out += [
        Sprite("interface/bar_back.png", 512, 32, draw_bar_back,
               "progress bar trough (loading); 9-slice at 16 px"),
        Sprite("interface/bar_fill.png", 512, 32, draw_bar_fill,
               "progress bar fill, cropped by the fill amount"),
        Sprite("interface/level_board.png", 320, 400, draw_board,
               "level card of the carousel: number in the header, points in the window, "
               "three star sockets"),
    ]
    return out
