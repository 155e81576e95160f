#!/usr/bin/env python3
"""Writes the twelve level scenes (assets/scenes/Level N.json) and the level catalogue
(assets/templates/managers/LevelManager.json) from the layouts below.

A layout is a list of beats placed from left to right; each beat adds floor, gaps, ceilings
and objects at x positions relative to where the beat starts. Change a layout, run

    python3 tools/make_levels.py            # rewrite every level and the catalogue
    python3 tools/make_levels.py --list     # one line per level: length, points on offer
    python3 tools/make_levels.py --measure build/runner   # the built-in player's points

and check the result with build/check_levels and a headless autoplay run (docs/levels.md).
"""
import argparse
import inspect
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")

FLOOR_Y = -4.0        # centre of the floor tiles; their top is at -3.5
FLOOR_TOP = FLOOR_Y + 0.5
CEILING_Y = 5.0       # centre of the ceiling tiles; their underside is at 4.5
START_X = 0.0
LEVEL_LEFT = -14.0    # the floor reaches this far left of the start, off screen
TAIL = 20.0           # floor past the finish flag

THEMES = {
    "grassland": {"music": "audio/music/level_grass.ogg", "sky": [0.47, 0.75, 0.93, 1],
                  "clouds": [0.01, 0.03]},
    "desert": {"music": "audio/music/level_desert.ogg", "sky": [0.96, 0.80, 0.55, 1],
               "clouds": [0.02, 0.04]},
    "night": {"music": "audio/music/level_night.ogg", "sky": [0.10, 0.12, 0.28, 1],
              "clouds": [0.005, 0.015]},
}

# Points each kind pays when beaten (touched, for the harmless creature), as in its template.
POINTS = {"EnemyFly": 10, "EnemyHover": 20, "EnemyMoveLand": 10, "EnemyCute": 50,
          "EnemyFlyGroup": 30}


class Level:
    """Collects one level's floor gaps, ceilings and objects while the beats are laid out."""

    def __init__(self, number, theme):
        self.number = number
        self.theme = theme
        self.x = START_X + 6      # the first beat starts a little after the start flag
        self.gaps = []            # (left, right) of every hole in the floor
        self.ceilings = []        # (left, right, y)
        self.objects = []
        self.lines = {}           # object name -> the layout line that placed it
        self.counts = {}
        self.points = 0
        self.kinds = set()
        self.hints = []           # (x, bit, text) of every hint for a new player

    def name(self, kind):
        self.counts[kind] = self.counts.get(kind, 0) + 1
        name = "%s %d" % (kind, self.counts[kind])
        for frame in inspect.stack()[1:]:
            if frame.function.startswith("level_"):
                self.lines[name] = frame.lineno
                break
        return name

    def put(self, template, kind, x, y, components=None, name=None):
        obj = {"template": "templates/%s.json" % template,
               "name": name or self.name(kind), "position": [r(x), r(y)]}
        if components:
            obj["components"] = components
        self.objects.append(obj)
        self.kinds.add(template)
        self.points += POINTS.get(template.split("/")[-1], 0)
        return obj["name"]

    def marker(self, kind, x, y):
        name = self.name(kind)
        self.objects.append({"name": name, "position": [r(x), r(y)]})
        return name


def r(v):
    """Positions rounded to a hundredth, so the files stay readable."""
    v = round(v, 2)
    return int(v) if v == int(v) else v


# ---- beats: each takes the level and its parameters, lays things out from lv.x, moves lv.x on.

def run(lv, length, coins=0, coin_y=FLOOR_TOP + 0.6):
    """Plain floor, with a row of coins along it."""
    for i in range(coins):
        lv.put("pickups/ItemsCoin", "Coin", lv.x + 2 + i * (length - 4) / max(coins - 1, 1),
               coin_y)
    lv.x += length


def pit(lv, width, arc_coins=0, hazard=True):
    """A hole in the floor; coins follow a jump's arc over it."""
    left = lv.x
    lv.gaps.append((left, left + width))
    if hazard:
        lv.put("hazards/FallZone", "Pit", left + width / 2, FLOOR_Y - 2.5,
               [{"type": "BoxCollider", "size": [r(width + 2), 3]}])
    for i in range(arc_coins):
        t = (i + 1) / (arc_coins + 1)
        lv.put("pickups/ItemsCoin", "Coin", left + width * t, FLOOR_TOP + 1.0 + 3.0 * t * (1 - t))
    lv.x += width


def arena(lv):
    """The flat stretch where a boss is fought, with bullets for every hero along it."""
    for dx in range(2, ARENA - 20, 16):
        bullets(lv, dx)
    run(lv, ARENA - 4, coins=12, coin_y=0.5)


def ceiling(lv, length, y=CEILING_Y):
    """A ceiling from here on (the gravity switcher runs along it); does not move lv.x."""
    lv.ceilings.append((lv.x, lv.x + length, y))


def walker(lv, span=6, dx=0):
    """A walking enemy patrolling between two markers, the left one dx ahead."""
    left = lv.marker("Walker Left", lv.x + dx, FLOOR_TOP + 0.5)
    right = lv.marker("Walker Right", lv.x + dx + span, FLOOR_TOP + 0.5)
    lv.put("enemies/EnemyMoveLand", "Walker", lv.x + dx + span / 2, FLOOR_TOP + 0.4,
           [{"type": "EnemyMoveLand", "tfCheckPointLeft": "Level/" + left,
             "tfCheckPointRight": "Level/" + right}])


def at(lv, dx, template, kind, y, components=None):
    """One object dx units ahead of the beat's start (lv.x is not moved)."""
    return lv.put(template, kind, lv.x + dx, y, components)


def cute(lv, dx):
    at(lv, dx, "enemies/EnemyCute", "Cute", FLOOR_TOP + 0.4)


def fly(lv, dx, y=0.5):
    at(lv, dx, "enemies/EnemyFly", "Fly", y)


def hover(lv, dx, y=0.0):
    at(lv, dx, "enemies/EnemyHover", "Hover", y)


def fly_group(lv, dx, y=-1.5):
    """Three flyers that set off when the hero reaches the group; a catcher behind them."""
    at(lv, dx, "enemies/EnemyFlyGroup", "Fly Group", y)
    at(lv, dx - 6, "hazards/EnemyZone", "Fly Catcher", 0,
       [{"type": "BoxCollider", "size": [1, 14]}])


def bullets(lv, dx, y=FLOOR_TOP + 0.7):
    """One bullet for each hero, a little apart."""
    at(lv, dx, "pickups/ItemsBulletRed", "Bullet Red", y)
    at(lv, dx + 1.5, "pickups/ItemsBulletBlue", "Bullet Blue", y)
    at(lv, dx + 3, "pickups/ItemsBulletGreen", "Bullet Green", y)


def spikes(lv, dx, width=2):
    at(lv, dx, "hazards/Spikes", "Spikes", FLOOR_TOP + 0.2,
       [{"type": "BoxCollider", "size": [width, 0.4]},
        {"type": "QuadRenderer", "size": [width, 0.5], "tiling": [width, 1]}])


def bridge(lv, gap=4):
    """A crumbling bridge over a hole (falls a moment after the hero steps on it)."""
    left = lv.x
    lv.gaps.append((left, left + gap))
    lv.put("hazards/FallZone", "Pit", left + gap / 2, FLOOR_Y - 2.5,
           [{"type": "BoxCollider", "size": [r(gap + 2), 3]}])
    lv.put("hazards/BridgeFall", "Bridge", left + gap / 2, FLOOR_Y + 0.25)
    lv.x += gap


def lift(lv, gap=5, rise=2.5):
    """A platform shuttling up and down in a hole."""
    left = lv.x
    lv.gaps.append((left, left + gap))
    lv.put("hazards/FallZone", "Pit", left + gap / 2, FLOOR_Y - 2.5,
           [{"type": "BoxCollider", "size": [r(gap + 2), 3]}])
    top = lv.marker("Lift Top", left + gap / 2, FLOOR_Y + 0.25 + rise)
    lv.put("hazards/MovingPlatform", "Lift", left + gap / 2, FLOOR_Y + 0.25,
           [{"type": "TrapMove", "tfTarget": "Level/" + top}])
    lv.x += gap


def meteors(lv, dx, count=4):
    """A shower of meteors falling from the cloud ahead when the hero reaches the trigger."""
    cloud = lv.marker("Meteor Cloud", lv.x + dx + 8, 0)
    at(lv, dx, "traps/TrapMeteors", "Meteors", 0,
       [{"type": "TrapMeteors", "tfPoinAttackMeteors": "Level/" + cloud,
         "numberMeteors": count}])


def cage(lv, dx):
    at(lv, dx, "pickups/CageWithCreature", "Caged Creature", FLOOR_TOP + 2.5)


# Each hint's bit in the player's record of hints shown (the preference "hintsShown"): a bit
# is never reused for another text, so a hint already seen never comes back under a new one.
HINT_BITS = {"jump": 0, "shoot": 1, "switch": 2, "flyer": 3, "switcher": 4, "crossings": 5}


def hint(lv, dx, key, text):
    """A hint for a new player, shown once, the first time the hero reaches dx ahead of the
    beat's start; it fades out after a few seconds and never stops the play."""
    lv.hints.append((lv.x + dx, HINT_BITS[key], text))


# ---- bosses: each takes the level and the finish's x and returns the boss's objects; the
# arena is the flat stretch that ends the level's layout (ARENA units before the finish).

ARENA = 120
# The bosses fight at their own strength (hit points, distance and heights as in their own
# scenes); the arena is nearly as long as theirs, so a hero has the time to wear them down.
WITH_BOSSES = True  # --without-bosses leaves the arenas empty, to balance the rest alone


def wake(x, boss):
    return {"name": "Wake Boss", "position": [r(x), 0],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1, 12]},
                           {"type": "CheckPointStartBossRuviz", "bossScript": "Level/" + boss}]}


def boss_ruviz(lv, finish_x):
    """Ruviz wakes when the hero crosses the trigger and keeps pace with the camera."""
    x = finish_x - ARENA
    return [
        {"name": "Ruviz Upper", "position": [0, 2.2]},
        {"name": "Ruviz Below", "position": [0, -1.6]},
        wake(x, "BossRuviz"),
        {"template": "templates/bosses/BossRuviz.json", "name": "BossRuviz",
         "position": [r(x + 16), 0.5],
         "components": [{"type": "BossRuviz", "tfPointUpper": "Level/Ruviz Upper",
                         "tfPointBelow": "Level/Ruviz Below"}]},
    ]


def boss_zedi_dore(lv, finish_x):
    x = finish_x - ARENA
    return [
        {"name": "Zedi Upper", "position": [0, 2.5]},
        {"name": "Zedi Below", "position": [0, -1.5]},
        wake(x, "BossZediDore"),
        {"template": "templates/bosses/BossZediDore.json", "name": "BossZediDore",
         "position": [r(x + 16), 1],
         "components": [{"type": "BossZediDore", "tfLimitUpper": "Level/Zedi Upper",
                         "tfLimitBelow": "Level/Zedi Below"}]},
    ]


def boss_duzid_orazo(lv, finish_x):
    """Duzid Orazo waits off screen and appears ahead of the hero at each line it crosses."""
    x = finish_x - ARENA
    out = [{"template": "templates/bosses/BossDuzidOrazo.json", "name": "BossDuzidOrazo",
            "position": [r(x), 20]}]
    for i in range(5):
        out.append({
            "name": "Line %d" % (i + 1), "position": [r(x + 4 + 25 * i), 0],
            "components": [{"type": "EdgeCollider", "isTrigger": True,
                            "points": [[0, -4.5], [0, 4.5]]},
                           {"type": "PointCheckPlayerBossNinja",
                            "tfPointPlayerAppear": "Level/Line %d/Appear" % (i + 1)}],
            "children": [{"name": "Appear", "position": [9, 0]}]})
    return out


# ---- the scene around the layout

def hints(lv):
    """The level's hints on a canvas of their own under the level's interface (its screens
    cover them), at the top centre below the points box, which the status bar holds under the
    hero's panel at the top left; none catches a touch."""
    children = []
    for i, (x, bit, text) in enumerate(sorted(lv.hints)):
        children.append({
            "name": "Hint %d" % (i + 1),
            "components": [
                {"type": "RectLayout", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                 "pivot": [0.5, 1], "anchoredPosition": [0, -216], "sizeDelta": [840, 96]},
                {"type": "WidgetGroup", "alpha": 0, "interactable": False,
                 "blocksInput": False},
                {"type": "Image", "raycastTarget": False, "color": [0.09, 0.07, 0.15, 0.72]},
                {"type": "TeachingHint", "positionX": r(x), "hintBit": bit, "timeShow": 4,
                 "timeFade": 0.5}],
            "children": [{"name": "Text", "components": [
                {"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1],
                 "anchoredPosition": [0, 0], "sizeDelta": [-32, -12]},
                {"type": "Text", "text": text, "font": "fonts/DejaVuSans-Bold.ttf",
                 "fontSize": 30, "lineSpacing": 1.3, "alignment": "MiddleCenter",
                 "color": "#ffffff",
                 "raycastTarget": False}]}]})
    return {"name": "Hints", "components": [{"type": "Canvas", "sortOrder": 5}],
            "children": children}


def quad(texture, size, tiling, order, position=None, name=None):
    obj = {"components": [{"type": "QuadRenderer", "texture": texture, "size": size,
                           "tiling": tiling, "sortingOrder": order}]}
    if name:
        obj = {"name": name, **obj}
    if position:
        obj["position"] = position
    return obj


def slab(name, left, right, y, kind, theme, fill_dy):
    width = r(right - left)
    return {
        "name": name, "layer": "Floor", "position": [r((left + right) / 2), r(y)],
        "components": [
            {"type": "BoxCollider", "size": [width, 1], "friction": 0},
            {"type": "QuadRenderer", "texture": "sprites/tiles/%s_%s.png" % (theme, kind),
             "size": [width, 1], "tiling": [width, 1], "sortingOrder": 0}],
        "children": [quad("sprites/tiles/%s_fill.png" % theme, [width, 2], [width, 2], 0,
                          [0, fill_dy], "Fill")],
    }


def floors(lv, right_end):
    out, left, n = [], LEVEL_LEFT, 0
    for gl, gr in sorted(lv.gaps) + [(right_end, right_end)]:
        if gl > left:
            n += 1
            out.append(slab("Floor %d" % n, left, gl, FLOOR_Y, "floor", lv.theme, -1.5))
        left = max(left, gr)
    return out


def ceilings(lv):
    return [slab("Ceiling %d" % (i + 1), a, b, y, "ceiling", lv.theme, 1.5)
            for i, (a, b, y) in enumerate(lv.ceilings)]


def scene(lv, finish_x, stars, boss):
    theme = THEMES[lv.theme]
    t = lv.theme
    level_children = floors(lv, finish_x + TAIL) + ceilings(lv) + lv.objects
    if boss and WITH_BOSSES:
        level_children += boss(lv, finish_x)
    backdrop = {
        "name": "Backdrop", "position": [0, 0, 20],
        "components": [{"type": "BackGroundEffect",
                        "backGroundMountain": "Main Camera/Backdrop/Mountains",
                        "speedMountain": 0.01,
                        "backGroundTree": "Main Camera/Backdrop/Near", "speedTree": 0.03}],
        # 24 units wide: a 21:9 screen sees 23.3 at an orthographic size of 5.
        "children": [quad("sprites/scenery/%s_sky.png" % t, [24, 10], [1.2, 1], -40, None, "Sky"),
                     quad("sprites/scenery/%s_mountains.png" % t, [24, 10], [1.2, 1], -30, None,
                          "Mountains"),
                     quad("sprites/scenery/%s_near.png" % t, [24, 10], [1.2, 1], -20, None,
                          "Near")],
    }
    clouds = quad("sprites/scenery/%s_clouds.png" % t, [24, 5], [1.2, 1], -35, [0, 2.5, 19],
                  "Clouds")
    clouds["components"].append({"type": "CloudEffect", "speedMove": theme["clouds"],
                                 "timeRandomDirection": [6, 12]})
    flag = lambda f: {"type": "SpriteRenderer", "sprite": "sprites/scenery/flag_%s.png" % f,
                      "sortingOrder": 5}
    return {"objects": [
        {"name": "LayerManager", "components": [{"type": "LayerManager"}]},
        {"name": "GameManager", "components": [{"type": "GameManager", "isScriptMain": True}]},
        {"template": "templates/managers/LevelManager.json"},
        {"template": "templates/managers/LoadingScenes.json"},
        {"template": "templates/managers/SoundManager.json"},
        {"template": "templates/managers/AdmobManager.json"},
        {"name": "Input", "components": [{"type": "PlayerControlManager"}]},
        {"name": "CheckPoints", "components": [{"type": "CheckPointManager"}], "children": [
            {"name": "Start", "position": [START_X, FLOOR_TOP + 1],
             "components": [{"type": "CheckPointStart"}, flag("start")]},
            {"name": "Finish", "position": [r(finish_x), FLOOR_TOP + 1],
             "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1, 12],
                             "offset": [0, 3]},
                            {"type": "CheckPointFinishGame"}, flag("finish")]}]},
        {"name": "Limit On", "position": [0, 5.5]},
        {"name": "Limit Below", "position": [0, -4.5]},
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 5,
                         "backgroundColor": theme["sky"]},
                        {"type": "MainCameraGame", "tfLimitOn": "Limit On",
                         "tfLimitBelow": "Limit Below"}],
         "children": [backdrop, clouds]},
        {"name": "Level", "children": level_children},
        {"template": "templates/player/Player.json", "position": [-10, FLOOR_TOP + 1]},
        {"template": "templates/ui/level/Display.json"},
    ] + ([hints(lv)] if lv.hints else []) + [
        {"name": "GameLevelManager", "components": [{
            "type": "GameLevelManager",
            "numberPointOneStar": stars[0], "numberPointTwoStar": stars[1],
            "acSoundGameLevel": theme["music"], "volumeSoundGameLevel": 0.6,
            "acSoundGameFinish": "audio/sfx/finish.wav", "volumeSoundGameFinish": 1,
            "acSoundGameOver": "audio/sfx/game_over.wav", "volumeSoundGameOver": 1}]},
    ]}


# ---- the twelve layouts
#
# Levels 1-3 each teach one hero's move on its own (every hero can still pass them, so the
# hero the level starts with never has to change): 1 the runner's jump over short holes, 2 the
# flyer's flaps through coins high up, 3 the gravity switch along long ceilings over spikes.
# From level 4 on some holes have no ceiling and are too wide to jump: only the flyer crosses,
# so the player switches. Each level adds a kind or two; 4, 8 and 12 end with a boss.

def gap(lv, width, coins=3, margin=6):
    """A hole with a short ceiling over it, so every hero can cross: the runner jumps, the
    flyer flaps and the gravity switcher runs along the ceiling."""
    lv.ceilings.append((lv.x - margin, lv.x + width + margin, CEILING_Y))
    pit(lv, width, arc_coins=coins)


def open_gap(lv, width, coins=4):
    """A wide hole under open sky: only the flyer crosses it."""
    left = lv.x
    pit(lv, width, arc_coins=0)
    for i in range(coins):
        lv.put("pickups/ItemsCoin", "Coin", left + width * (i + 1) / (coins + 1), 1.0)


def roof_run(lv, width, coins=5):
    """A long hole under a ceiling: the flyer or the gravity switcher, along the ceiling."""
    lv.ceilings.append((lv.x - 6, lv.x + width + 6, CEILING_Y))
    left = lv.x
    pit(lv, width, arc_coins=0)
    for i in range(coins):
        lv.put("pickups/ItemsCoin", "Coin", left + width * (i + 1) / (coins + 1), 3.9)


def ceiling_run(lv, width, coins=8,
                killers=((0.2, -0.5), (0.4, -2.0), (0.6, -0.5), (0.8, -2.0))):
    """A hole far too long for the runner under a ceiling, with killers shuttling through its
    middle heights: the gravity switcher's stretch. It runs along the ceiling over the
    killers and takes the coins there; the flyer has to thread its way between them."""
    lv.ceilings.append((lv.x - 6, lv.x + width + 6, CEILING_Y))
    left = lv.x
    pit(lv, width, arc_coins=0)
    for i in range(coins):
        lv.put("pickups/ItemsCoin", "Coin", left + width * (i + 1) / (coins + 1), 3.9)
    for t, y in killers:   # each shuttles 3 units up from y: together they bar the middle
        lv.put("hazards/Killer", "Killer", left + width * t, y)


def roof(lv, length):
    """A ceiling over the next stretch (spikes, walls and shooters are crossed on it)."""
    lv.ceilings.append((lv.x, lv.x + length, CEILING_Y))


def level_1(lv):
    # The runner's jump: short holes, coins on the arc, a harmless creature to touch.
    hint(lv, -4, "jump", "Tap JUMP / Space to jump the holes")
    run(lv, 14, coins=5)
    gap(lv, 3)
    run(lv, 16, coins=4)
    cute(lv, 8)
    gap(lv, 3)
    run(lv, 14)
    hint(lv, -6, "shoot", "Tap ATTACK / J to shoot the walkers ahead")
    bullets(lv, 4.5)
    gap(lv, 3)
    roof(lv, 16)
    walker(lv, 6, 3.5)
    run(lv, 18, coins=6)
    gap(lv, 3)
    run(lv, 16, coins=4)
    cute(lv, 10)
    gap(lv, 3.5)
    run(lv, 14)
    bullets(lv, 4)
    gap(lv, 3)
    run(lv, 16, coins=5)
    cute(lv, 8)
    gap(lv, 3.5)
    roof(lv, 16)
    walker(lv, 6, 6)
    run(lv, 18, coins=4)
    gap(lv, 3)
    run(lv, 14, coins=6)
    cute(lv, 8)
    run(lv, 12)
    bullets(lv, 4)
    run(lv, 14, coins=5)
    run(lv, 12, coins=4)
    return lv.x


def level_2(lv):
    # The flyer: coins and flyers high up, rings of coins, a spring that throws runners up.
    hint(lv, -4, "switch", "Tap a hero's face / 1 2 3 to switch heroes")
    run(lv, 14, coins=4, coin_y=0.5)
    fly(lv, 10, 0.5)
    gap(lv, 3)
    hint(lv, 1, "flyer", "Red flies: tap JUMP / Space to flap up high")
    run(lv, 16, coins=5, coin_y=1.5)
    bullets(lv, 5)
    gap(lv, 3.5)
    run(lv, 14)
    fly(lv, 9, 1.5)
    at(lv, 10, "pickups/ItemsRotation", "Coin Ring", 0.0)
    gap(lv, 3)
    run(lv, 18, coins=5, coin_y=2)
    cute(lv, 4)
    at(lv, 12, "traps/TrapSpring", "Spring", FLOOR_TOP - 0.05)
    gap(lv, 3.5)
    run(lv, 16)
    fly(lv, 8, -1.0)
    roof(lv, 16)
    walker(lv, 8, 4.5)
    gap(lv, 3.5)
    run(lv, 16, coins=5, coin_y=0.5)
    bullets(lv, 4.5)
    gap(lv, 3)
    run(lv, 18)
    fly(lv, 6, 0.5)
    fly(lv, 12, 2.0)
    at(lv, 14, "pickups/ItemsRotation", "Coin Ring", 0.5)
    gap(lv, 3.5)
    run(lv, 16, coins=5, coin_y=1.5)
    cute(lv, 10)
    gap(lv, 3)
    run(lv, 16)
    fly(lv, 10, 1.0)
    at(lv, 12, "traps/TrapSpring", "Spring", FLOOR_TOP - 0.05)
    gap(lv, 3.5)
    run(lv, 20, coins=6)
    run(lv, 14, coins=4)
    return lv.x


def level_3(lv):
    # The gravity switcher: long ceilings over spiked floors, coins along the ceiling.
    hint(lv, -4, "switcher", "Green walks on ceilings: tap JUMP / Space to flip over spikes")
    run(lv, 10, coins=4)
    roof(lv, 24)
    run(lv, 6)
    spikes(lv, 4, 3)
    run(lv, 18, coins=6, coin_y=3.9)
    gap(lv, 3)
    run(lv, 16)
    hover(lv, 10, 3.0)
    bullets(lv, 4.5)
    gap(lv, 3.5)
    roof(lv, 26)
    spikes(lv, 8, 2)
    at(lv, 18, "pickups/ItemsMagnet", "Magnet", FLOOR_TOP + 0.7)
    run(lv, 22, coins=6, coin_y=3.9)
    hint(lv, 0, "crossings",
         "Blue jumps short holes, red flies over wide ones, green takes long roofs")
    run(lv, 14, coins=8)
    cute(lv, 12)
    roof(lv, 16)
    walker(lv, 8)
    run(lv, 16)
    gap(lv, 3.5)
    roof(lv, 22)
    spikes(lv, 6, 3)
    fly(lv, 14, 1.0)
    run(lv, 22, coins=6, coin_y=3.9)
    gap(lv, 3)
    run(lv, 16)
    hover(lv, 12, 3.0)
    bullets(lv, 2)
    roof(lv, 24)
    spikes(lv, 8, 2)
    spikes(lv, 16, 2)
    run(lv, 24, coins=6, coin_y=3.9)
    gap(lv, 3.5)
    run(lv, 14)
    cute(lv, 9.5)
    run(lv, 10, coins=4)
    run(lv, 12, coins=4)
    return lv.x


def level_4(lv):
    # Grassland's end: walls to shoot, spinning saws, the energy power-up, then Ruviz.
    run(lv, 12, coins=4)
    bullets(lv, 4)
    at(lv, 10, "traps/TrapWallBroken", "Wall", FLOOR_TOP + 1)
    run(lv, 16)
    gap(lv, 3.5)
    run(lv, 14, coins=4)
    at(lv, 8, "traps/TrapRotation", "Saw", 0.3)
    open_gap(lv, 6)
    run(lv, 16)
    cute(lv, -14)
    walker(lv, 8, -12)
    at(lv, 14, "pickups/ItemEnergy", "Energy", FLOOR_TOP + 0.7)
    roof_run(lv, 10)
    run(lv, 16, coins=5)
    hover(lv, 10, 3.0)
    bullets(lv, 5)
    at(lv, 14, "traps/TrapWallBroken", "Wall", FLOOR_TOP + 1)
    gap(lv, 3.5)
    run(lv, 14)
    fly(lv, 40, 2.5)
    at(lv, 10, "traps/TrapSpring", "Spring", FLOOR_TOP - 0.05)
    open_gap(lv, 6)
    run(lv, 14, coins=4)
    cute(lv, -4.5)
    at(lv, 12, "traps/TrapRotation", "Saw", -0.2)
    roof_run(lv, 9)
    run(lv, 16)
    bullets(lv, -12)
    bullets(lv, -6)
    arena(lv)   # Ruviz's arena: flat ground
    return lv.x


def level_5(lv):
    # Desert: wide holes only the flyer crosses, a flock of flyers, bombs on the ground.
    run(lv, 12, coins=4)
    bullets(lv, -8)
    open_gap(lv, 6)
    run(lv, 16)
    at(lv, 8, "hazards/Bomb", "Bomb", FLOOR_TOP + 0.45)
    cute(lv, 13)
    gap(lv, 3.5)
    run(lv, 14)
    fly_group(lv, 4)
    run(lv, 16, coins=5)
    open_gap(lv, 6)
    run(lv, 14)
    walker(lv, 6, -12)
    at(lv, 13, "hazards/Bomb", "Bomb", FLOOR_TOP + 0.45)
    roof_run(lv, 10)
    run(lv, 16, coins=5)
    bullets(lv, 5)
    hover(lv, 12, 3.0)
    gap(lv, 3.5)
    run(lv, 14)
    at(lv, 6, "pickups/ItemEnergy", "Energy", FLOOR_TOP + 0.7)
    fly_group(lv, 10)
    run(lv, 18)
    open_gap(lv, 6)
    run(lv, 16, coins=5)
    cute(lv, 6)
    at(lv, 12, "hazards/Bomb", "Bomb", FLOOR_TOP + 0.45)
    gap(lv, 3)
    run(lv, 14)
    fly(lv, 10, 2.5)
    roof_run(lv, 9)
    run(lv, 16, coins=4)
    bullets(lv, -8)
    open_gap(lv, 6)
    run(lv, 16, coins=5)
    walker(lv, 6)
    run(lv, 12)
    cute(lv, 4)
    run(lv, 10)
    gap(lv, 3.5)
    run(lv, 16, coins=5)
    return lv.x


def level_6(lv):
    # Missiles at head height, crumbling bridges, the undying halo.
    run(lv, 12, coins=4)
    bullets(lv, 4)
    at(lv, 14, "hazards/Missile", "Missile", -1.5)
    run(lv, 18)
    bridge(lv, 4)
    run(lv, 14, coins=4)
    cute(lv, 8)
    at(lv, 12, "pickups/ItemsHaloUndying", "Halo", FLOOR_TOP + 0.7)
    open_gap(lv, 6)
    run(lv, 16)
    at(lv, 10, "hazards/Missile", "Missile", 0.5)
    walker(lv, 6, -7)
    bridge(lv, 4)
    run(lv, 16, coins=5)
    fly_group(lv, 8)
    run(lv, 12)
    roof_run(lv, 10)
    run(lv, 14)
    bullets(lv, -10)
    at(lv, 10, "hazards/Bomb", "Bomb", FLOOR_TOP + 0.45)
    gap(lv, 3.5)
    run(lv, 16, coins=5)
    hover(lv, 10, 3.0)
    at(lv, 14, "hazards/Missile", "Missile", -1.5)
    bridge(lv, 4)
    run(lv, 16)
    cute(lv, -8)
    spikes(lv, 14, 2)
    open_gap(lv, 6)
    run(lv, 16, coins=4)
    at(lv, 4, "pickups/ItemsHaloUndying", "Halo", FLOOR_TOP + 0.7)
    at(lv, 14, "hazards/Missile", "Missile", 0.0)
    run(lv, 8)
    bridge(lv, 4)
    run(lv, 16)
    walker(lv, 6, -12)
    bullets(lv, 10)
    gap(lv, 3.5)
    run(lv, 16, coins=5)
    cute(lv, 8)
    run(lv, 8)
    run(lv, 18, coins=4)
    gap(lv, 3.5)
    run(lv, 16, coins=5)
    return lv.x


def level_7(lv):
    # Shuttling killers, lifts over holes, a caged creature that gives a life when shot free.
    run(lv, 12, coins=4)
    bullets(lv, 4)
    at(lv, 14, "hazards/Killer", "Killer", 0.5)
    run(lv, 20)
    lift(lv, 5)
    run(lv, 16, coins=4)
    cage(lv, 8)
    cute(lv, 14)
    open_gap(lv, 6)
    run(lv, 16)
    at(lv, 8, "hazards/Killer", "Killer", 0.5)
    walker(lv, 6, -8)
    lift(lv, 5)
    run(lv, 16, coins=5)
    fly_group(lv, 8)
    at(lv, 14, "hazards/Missile", "Missile", -1.5)
    run(lv, 16)
    roof_run(lv, 10)
    run(lv, 14)
    bullets(lv, -10)
    at(lv, 10, "traps/TrapWallBroken", "Wall", FLOOR_TOP + 1)
    bridge(lv, 4)
    run(lv, 16, coins=5)
    hover(lv, 10, 3.0)
    at(lv, 14, "hazards/Killer", "Killer", 0.5)
    lift(lv, 5)
    run(lv, 16)
    cute(lv, -8)
    at(lv, 14, "hazards/Bomb", "Bomb", FLOOR_TOP + 0.45)
    open_gap(lv, 6)
    run(lv, 16, coins=4)
    cage(lv, 8)
    run(lv, 8)
    gap(lv, 3.5)
    run(lv, 16)
    walker(lv, 6, -12)
    bullets(lv, 10)
    at(lv, 12, "pickups/ItemsRotation", "Coin Ring", 0.0)
    lift(lv, 5)
    run(lv, 18, coins=5)
    cute(lv, 8)
    run(lv, 8)
    run(lv, 8, coins=4)
    gap(lv, 3.5)
    run(lv, 16, coins=5)
    return lv.x


def level_8(lv):
    # Meteor showers, then Zedi Dore.
    run(lv, 12, coins=4)
    bullets(lv, 4)
    meteors(lv, 14)
    run(lv, 22)
    gap(lv, 3.5)
    run(lv, 14, coins=4)
    cute(lv, 8)
    at(lv, 12, "traps/TrapRotation", "Saw", 0.3)
    open_gap(lv, 6)
    run(lv, 16)
    walker(lv, 6, -12)
    at(lv, 12, "hazards/Missile", "Missile", -1.5)
    bridge(lv, 4)
    run(lv, 16, coins=5)
    fly_group(lv, 12, 1.0)
    run(lv, 16)
    roof_run(lv, 10)
    run(lv, 14)
    bullets(lv, -10)
    at(lv, 12, "hazards/Killer", "Killer", 0.5)
    lift(lv, 5)
    run(lv, 16, coins=5)
    hover(lv, 10, 3.0)
    cute(lv, 14)
    gap(lv, 3.5)
    run(lv, 16)
    at(lv, 6, "pickups/ItemsHaloUndying", "Halo", FLOOR_TOP + 0.7)
    bullets(lv, 10)
    run(lv, 16)
    arena(lv)   # Zedi Dore's arena
    return lv.x


def level_9(lv):
    # Night: everything so far, closer together.
    run(lv, 12, coins=4)
    bullets(lv, -8)
    bullets(lv, 4)
    at(lv, 14, "traps/TrapWallBroken", "Wall", FLOOR_TOP + 1)
    run(lv, 18)
    gap(lv, 3.5)
    run(lv, 14)
    fly(lv, 8, 2.5)
    fly(lv, 12, 2.5)
    gap(lv, 3.5)
    run(lv, 14, coins=4)
    cute(lv, 6)
    at(lv, 11, "hazards/Bomb", "Bomb", FLOOR_TOP + 0.45)
    bridge(lv, 4)
    run(lv, 16)
    hover(lv, 10, 3.0)
    walker(lv, 5, -8)
    roof_run(lv, 11)
    run(lv, 16, coins=5)
    fly_group(lv, 6, 1.0)
    at(lv, 14, "hazards/Missile", "Missile", -1.5)
    run(lv, 16)
    lift(lv, 5)
    run(lv, 14)
    bullets(lv, -10)
    at(lv, 12, "hazards/Killer", "Killer", 0.5)
    open_gap(lv, 6)
    run(lv, 16, coins=5)
    cage(lv, 6)
    run(lv, 18)
    cute(lv, 4)
    spikes(lv, 10, 3)
    gap(lv, 3.5)
    run(lv, 16)
    at(lv, 8, "traps/TrapRotation", "Saw", 0.0)
    walker(lv, 6, -7)
    bridge(lv, 4)
    run(lv, 16, coins=5)
    bullets(lv, -10)
    hover(lv, 12, 3.0)
    open_gap(lv, 6)
    run(lv, 16)
    at(lv, 6, "pickups/ItemsMagnet", "Magnet", FLOOR_TOP + 0.7)
    at(lv, 10, "pickups/ItemsRotation", "Coin Ring", 0.0)
    run(lv, 10, coins=4)
    cute(lv, 4)
    run(lv, 8)
    run(lv, 8, coins=4)
    gap(lv, 3.5)
    run(lv, 16, coins=5)
    gap(lv, 3)
    run(lv, 16, coins=5, coin_y=0.5)
    return lv.x


def level_10(lv):
    # Meteor showers over lifts and bridges.
    run(lv, 12, coins=4)
    bullets(lv, 4)
    meteors(lv, 14)
    run(lv, 20)
    lift(lv, 5)
    run(lv, 14, coins=4)
    fly_group(lv, 6, 1.0)
    run(lv, 12)
    bridge(lv, 4)
    run(lv, 14)
    cute(lv, -6)
    at(lv, 11, "hazards/Missile", "Missile", -1.5)
    open_gap(lv, 6)
    run(lv, 16, coins=5)
    hover(lv, 10, 3.0)
    bullets(lv, 6)
    at(lv, 14, "traps/TrapWallBroken", "Wall", FLOOR_TOP + 1)
    run(lv, 18)
    ceiling_run(lv, 26)   # the gravity switcher's stretch
    run(lv, 14)
    bullets(lv, 3)
    run(lv, 16, coins=5)
    at(lv, 8, "hazards/Killer", "Killer", 0.5)
    walker(lv, 8, -10)
    lift(lv, 5)
    run(lv, 16)
    cage(lv, 6)
    at(lv, 12, "hazards/Bomb", "Bomb", FLOOR_TOP + 0.45)
    open_gap(lv, 6)
    run(lv, 16)
    fly(lv, 8, 2.5)
    fly(lv, 12, 2.5)
    at(lv, 6, "pickups/ItemEnergy", "Energy", FLOOR_TOP + 0.7)
    bridge(lv, 4)
    run(lv, 16, coins=5)
    cute(lv, 8)
    spikes(lv, 12, 2)
    gap(lv, 3.5)
    run(lv, 16)
    bullets(lv, -6)
    hover(lv, 12, 3.0)
    open_gap(lv, 6)
    run(lv, 16, coins=4)
    walker(lv, 6)
    run(lv, 12)
    cute(lv, 4)
    run(lv, 8)
    gap(lv, 3.5)
    run(lv, 16, coins=5)
    return lv.x


def level_11(lv):
    # The long night: the densest mix before the last boss.
    run(lv, 12, coins=4)
    bullets(lv, 4)
    at(lv, 14, "hazards/Killer", "Killer", 0.5)
    run(lv, 18)
    open_gap(lv, 6)
    run(lv, 14)
    fly_group(lv, 4, 1.0)
    at(lv, 12, "hazards/Missile", "Missile", -1.5)
    bridge(lv, 4)
    run(lv, 14, coins=4)
    cute(lv, 8)
    bullets(lv, -10)
    at(lv, 11, "traps/TrapWallBroken", "Wall", FLOOR_TOP + 1)
    lift(lv, 5)
    run(lv, 16)
    hover(lv, 8, 3.0)
    roof_run(lv, 12)
    run(lv, 16, coins=5)
    walker(lv, 6)
    at(lv, 14, "hazards/Bomb", "Bomb", FLOOR_TOP + 0.45)
    run(lv, 16)
    open_gap(lv, 6)
    run(lv, 14)
    bullets(lv, -10)
    at(lv, 12, "traps/TrapRotation", "Saw", 0.0)
    bridge(lv, 4)
    run(lv, 16, coins=5)
    cage(lv, 6)
    fly(lv, 12, 2.5)
    fly(lv, 14, 2.5)
    lift(lv, 5)
    run(lv, 16)
    cute(lv, 4)
    spikes(lv, 10, 3)
    gap(lv, 3.5)
    run(lv, 16)
    hover(lv, 10, 3.0)
    at(lv, 14, "hazards/Killer", "Killer", 0.5)
    open_gap(lv, 6)
    run(lv, 16, coins=5)
    fly_group(lv, 6, 1.0)
    run(lv, 16)
    bullets(lv, -10)
    bridge(lv, 4)
    run(lv, 16)
    walker(lv, 6, -12)
    at(lv, 12, "hazards/Missile", "Missile", 0.0)
    roof_run(lv, 10)
    run(lv, 14, coins=4)
    cute(lv, 6)
    run(lv, 8)
    gap(lv, 3.5)
    run(lv, 16, coins=5)
    run(lv, 6)
    return lv.x


def level_12(lv):
    # The last level: the hardest stretch of all, then Duzid Orazo.
    run(lv, 12, coins=4)
    bullets(lv, 4)
    at(lv, 18, "hazards/Killer", "Killer", 0.5)
    run(lv, 22)
    open_gap(lv, 6)
    run(lv, 14)
    fly_group(lv, 4, 1.0)
    at(lv, 10, "hazards/Missile", "Missile", -1.5)
    lift(lv, 5)
    run(lv, 14, coins=4)
    cute(lv, 8)
    bullets(lv, -10)
    at(lv, 11, "traps/TrapWallBroken", "Wall", FLOOR_TOP + 1)
    bridge(lv, 4)
    run(lv, 16)
    hover(lv, 8, 3.0)
    at(lv, 13, "hazards/Bomb", "Bomb", FLOOR_TOP + 0.45)
    roof_run(lv, 12)
    run(lv, 16, coins=5)
    walker(lv, 6)
    run(lv, 16)
    open_gap(lv, 6)
    run(lv, 14)
    bullets(lv, -10)
    at(lv, 12, "traps/TrapRotation", "Saw", 0.0)
    lift(lv, 5)
    run(lv, 16, coins=5)
    cage(lv, 6)
    fly(lv, 12, 2.5)
    spikes(lv, 14, 2)
    bridge(lv, 4)
    run(lv, 16)
    hover(lv, 10, 3.0)
    at(lv, 14, "hazards/Missile", "Missile", -1.5)
    open_gap(lv, 6)
    run(lv, 14)
    bullets(lv, 4)
    at(lv, 8, "pickups/ItemsHaloUndying", "Halo", FLOOR_TOP + 0.7)
    run(lv, 16)
    arena(lv)   # Duzid Orazo's arena
    return lv.x


LAYOUTS = [
    ("grassland", level_1, None),
    ("grassland", level_2, None),
    ("grassland", level_3, None),
    ("grassland", level_4, boss_ruviz),
    ("desert", level_5, None),
    ("desert", level_6, None),
    ("desert", level_7, None),
    ("desert", level_8, boss_zedi_dore),
    ("night", level_9, None),
    ("night", level_10, None),
    ("night", level_11, None),
    ("night", level_12, boss_duzid_orazo),
]

# Points the built-in player scored on each level with the layouts above, ten runs a level:
# seeds 1-5 playing every level from the menu on a fresh data folder (so with what it kept
# from the levels before), then seeds 1-5 on the level's scene alone. `--measure RUNNER`
# plays them again and prints this table anew; paste it here after changing a layout.
MEASURED = {
    1: (170, 120, 170, 120, 220, 70, 120, 70, 70, 120),
    2: (160, 160, 150, 160, 160, 150, 160, 150, 150, 160),
    3: (110, 110, 110, 110, 110, 120, 110, 120, 120, 110),
    4: (50, 50, 50, 110, 110, 120, 60, 120, 120, 60),
    5: (180, 190, 180, 180, 190, 200, 190, 200, 200, 190),
    6: (190, 190, 190, 190, 190, 190, 190, 190, 190, 190),
    7: (170, 170, 170, 170, 170, 180, 180, 180, 180, 180),
    8: (120, 120, 120, 120, 110, 110, 110, 50, 110, 110),
    9: (160, 170, 160, 160, 170, 150, 160, 150, 150, 160),
    10: (180, 180, 120, 190, 130, 170, 130, 180, 130, 130),
    11: (180, 170, 190, 170, 180, 190, 190, 190, 190, 190),
    12: (70, 60, 60, 60, 60, 60, 70, 60, 60, 80),
}


def stars(number, on_offer):
    """(numberPointOneStar, numberPointTwoStar). Three stars take all the points on offer but
    10, a clean run; two stars take what the built-in player scores in a typical run (the
    median of its measured runs, in tens), kept between a third and three quarters of what
    is on offer so that a decent run earns them and a poor one does not."""
    three = on_offer - 10
    runs = sorted(MEASURED.get(number, ()))
    typical = runs[(len(runs) - 1) // 2] if runs else on_offer // 2
    two = min(max(typical, on_offer // 3), on_offer * 3 // 4) // 10 * 10
    return max(two, 10), max(three, two + 10)


# ---- the layout check: refuses a layout that puts things where they cannot work

# Kinds that are meant to sit in a hole or under the floor.
IN_HOLES = {"FallZone", "BridgeFall", "MovingPlatform"}
# Tall triggers, not things in play: they may stand anywhere.
TRIGGERS = {"EnemyZone", "EnemyFlyGroup", "TrapMeteors"}
STANDING = FLOOR_TOP + 1.5   # below this height a thing stands (or walks) on the floor


def template_field(template, type_name, field):
    with open(os.path.join(ASSETS, "templates", template + ".json")) as f:
        data = json.load(f)
    for c in data.get("components", []):
        if c.get("type") == type_name and field in c:
            return c[field]
    return None


def override(obj, type_name, field):
    for c in obj.get("components", []):
        if c.get("type") == type_name and field in c:
            return c[field]
    return template_field(obj["template"][len("templates/"):-len(".json")], type_name, field)


def fly_rest(obj):
    """Where a flyer stops: flyers set off when the level starts and fly left for a while."""
    x, y = obj["position"]
    return x - override(obj, "EnemyFly", "speedMove") * override(obj, "EnemyFly", "timeAction"), y


def check_layout(lv, finish):
    """Every problem of a laid-out level, as text: things standing over a hole, things inside
    a ceiling, a breakable wall or the floor, two things on one spot, a flyer parked in a
    shooter's line of fire, the finish over a hole."""
    problems = []
    holes = sorted(lv.gaps)

    def over_hole(x, half):
        return next(((a, b) for a, b in holes if x - half < b and x + half > a), None)

    def say(text, *names):
        problems.append(text % tuple(where(lv, n) for n in names))

    things = []
    for obj in lv.objects:
        x, y = obj["position"]
        if "template" not in obj:
            # A marker: the ends of a patrol stand on the floor like the walker.
            if y < STANDING and over_hole(x, 0.3):
                say("%s stands over a hole", obj["name"])
            continue
        kind = obj["template"].split("/")[-1][:-len(".json")]
        if kind in IN_HOLES or kind in TRIGGERS:
            continue
        things.append((obj["name"], kind) + (fly_rest(obj) if kind == "EnemyFly" else (x, y)))
        if y < STANDING and over_hole(x, 0.5):
            say("%s stands over a hole", obj["name"])
        if y < FLOOR_TOP - 0.1 and kind != "TrapSpring":
            say("%s is inside the floor", obj["name"])
        if any(a - 0.5 < x < b + 0.5 and y > cy - 0.9 for a, b, cy in lv.ceilings):
            say("%s is inside a ceiling", obj["name"])
    walls = [(x, y) for _, kind, x, y in things if kind == "TrapWallBroken"]
    for name, kind, x, y in things:
        if kind != "TrapWallBroken" and any(abs(x - wx) < 0.9 and abs(y - wy) < 1.4
                                            for wx, wy in walls):
            say("%s is inside a breakable wall", name)
    for i, (a, akind, ax, ay) in enumerate(things):
        for b, bkind, bx, by in things[i + 1:]:
            # A coin on another pickup is taken with it; anything else on one spot is a slip.
            both_goods = akind.startswith("Item") and bkind.startswith("Item")
            if abs(ax - bx) < 0.6 and abs(ay - by) < 0.6 and not (
                    both_goods and "ItemsCoin" in (akind, bkind)):
                say("%s and %s share one spot", a, b)
    hovers = [(name, x, y) for name, kind, x, y in things if kind == "EnemyHover"]
    for obj in lv.objects:
        if not obj.get("template", "").endswith("/EnemyFly.json"):
            continue
        rx, ry = fly_rest(obj)
        for hover, hx, hy in hovers:
            # A shooter fires left along its height: a hero going for the flyer meets its shots.
            if hx - 20 < rx < hx + 1 and abs(ry - hy) < 1.2:
                say("%s stops at x " + str(r(rx)) + " in the line of fire of %s",
                    obj["name"], hover)
    if over_hole(finish, 1):
        problems.append("the finish stands over a hole")
    return ["Level %d: %s" % (lv.number, p) for p in problems]


def where(lv, name):
    """An object's name with the layout line that placed it, for the problem list."""
    return "%s (line %s)" % (name, lv.lines[name]) if name in lv.lines else name


def build(number):
    theme, layout, boss = LAYOUTS[number - 1]
    lv = Level(number, theme)
    end = layout(lv)
    finish = end + 4
    return lv, finish, scene(lv, finish, stars(number, lv.points), boss)


def catalogue(count):
    return {"name": "LevelManager", "components": [{
        "type": "LevelManager", "isScriptMain": True,
        "allLevelGame": [{"nameScenesLoad": "Level %d" % n,
                          "messegasLoadScens": "Level %d - %s" % (n, MESSAGES[n - 1])}
                         for n in range(1, count + 1)]}]}


MESSAGES = [
    "jump the gaps!", "take to the air!", "run on the ceiling!", "Ruviz is waiting!",
    "into the desert!", "mind the missiles!", "ride the lifts!", "Zedi Dore is waiting!",
    "night falls!", "meteor shower!", "the long night!", "Duzid Orazo is waiting!",
]


def write(path, data):
    text = json.dumps(data, indent=2) + "\n"
    with open(path, "w") as f:
        f.write(text)


def measure(runner, seeds=range(1, 6)):
    """Plays every level with the built-in player, from the menu and scene by scene; prints
    one row a run and the MEASURED table for this script."""
    import re
    import subprocess
    import tempfile
    summary = re.compile(r'^level "Level (\d+)": (\w+), (\d+) stars?, (\d+) points')
    seconds = re.compile(r"stats: game ([0-9.]+) s")
    base = [runner, "--headless", "--autoplay", "--fast", "--assets", ASSETS]
    menu, scenes = {}, {}

    def play(*extra):
        return subprocess.run(base + list(extra), stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True).stdout

    print("level  seed  played      outcome    points  stars  seconds")
    with tempfile.TemporaryDirectory() as folder:
        for seed in seeds:
            out = play("--seed", str(seed), "--data-dir", os.path.join(folder, str(seed)))
            for m in map(summary.match, out.splitlines()):
                if m:
                    n = int(m.group(1))
                    menu.setdefault(n, []).append(int(m.group(4)))
                    print("%5d  %4d  from menu   %-9s  %6s  %5s" % (n, seed, m.group(2),
                                                                   m.group(4), m.group(3)))
        for n in range(1, len(LAYOUTS) + 1):
            for seed in seeds:
                data = os.path.join(folder, "%d-%d" % (n, seed))  # fresh: nothing carried
                out = play("--seed", str(seed), "--scene", "Level %d" % n, "--stats",
                           "--data-dir", data)
                m = next(filter(None, map(summary.match, out.splitlines())), None)
                t = seconds.search(out)
                if not m:
                    print("%5d  %4d  no summary line" % (n, seed))
                    continue
                scenes.setdefault(n, []).append(int(m.group(4)))
                print("%5d  %4d  scene alone %-9s  %6s  %5s  %7s" % (
                    n, seed, m.group(2), m.group(4), m.group(3), t.group(1) if t else "?"))
    print("MEASURED = {")
    for n in range(1, len(LAYOUTS) + 1):
        print("    %d: %s," % (n, tuple(menu.get(n, []) + scenes.get(n, []))))
    print("}")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--list", action="store_true", help="print a summary, write nothing")
    ap.add_argument("--without-bosses", action="store_true",
                    help="leave the boss arenas empty (for balancing the rest of a level)")
    ap.add_argument("--measure", metavar="RUNNER",
                    help="play every level with the built-in player and print the points")
    args = ap.parse_args()
    if args.measure:
        measure(args.measure)
        return 0
    global WITH_BOSSES
    WITH_BOSSES = not args.without_bosses
    built = [build(n) for n in range(1, len(LAYOUTS) + 1)]
    problems = [p for lv, finish, _ in built for p in check_layout(lv, finish)]
    if problems:
        print("\n".join(problems), file=sys.stderr)
        print("%d problems: nothing written" % len(problems), file=sys.stderr)
        return 1
    for n, (lv, finish, data) in enumerate(built, 1):
        if args.list:
            print("Level %2d  %-9s  finish x %5.0f  points on offer %4d  stars %s  kinds %d" %
                  (n, lv.theme, finish, lv.points, stars(n, lv.points), len(lv.kinds)))
            continue
        write(os.path.join(ASSETS, "scenes", "Level %d.json" % n), data)
    if not args.list:
        write(os.path.join(ASSETS, "templates", "managers", "LevelManager.json"),
              catalogue(len(LAYOUTS)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
