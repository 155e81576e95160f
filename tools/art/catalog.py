"""Every sprite the game uses: its file, size, drawing and use, in one list."""

import os

from .raster import Canvas


class Sprite:
    __slots__ = ("path", "w", "h", "draw", "use")

    def __init__(self, path, w, h, draw, use):
        self.path = path  # relative to assets/sprites
        self.w = w
        self.h = h
        self.draw = draw  # draw(canvas) paints onto a blank w x h canvas
        self.use = use

    def render(self):
        cv = Canvas(self.w, self.h)
        self.draw(cv)
        return cv


def all_sprites():
    from . import heroes, bullets, enemies, traps, pickups, bosses, tiles, scenery, interface
    families = [heroes, bullets, enemies, traps, pickups, bosses, tiles, scenery, interface]
    out = []
    for fam in families:
        out.extend(fam.sprites())
    seen = set()
    for s in out:
        if s.path in seen:
            raise ValueError(f"sprite listed twice: {s.path}")
        seen.add(s.path)
    return out


def render_to(sprite, root):
    path = os.path.join(root, sprite.path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    sprite.render().save(path)
    return sprite.path
