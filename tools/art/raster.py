"""A small anti-aliased rasteriser built on signed distance functions.

Every shape is a function d(x, y) giving the signed distance to its edge in pixels (negative
inside) plus a bounding box, so outlines are just grown shapes, shading bands are differences of
shapes, and edges get one pixel of analytic anti-aliasing without supersampling.

Coordinates are canvas pixels with y pointing down. A canvas keeps a transform stack so drawing
code can be written in its own design space (a hero in a 64 x 64 box, say) and then be scaled,
mirrored, rotated or moved as a whole.
"""

import math
import struct
import zlib

INF = float("inf")


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


# --------------------------------------------------------------------------------------------
# Colours: tuples (r, g, b, a) of floats in 0..1, straight (not premultiplied) alpha.


def rgb(hexstr, a=1.0):
    h = hexstr.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, a)


def mix(c1, c2, t):
    return tuple(c1[i] + (c2[i] - c1[i]) * t for i in range(4))


def with_alpha(c, a):
    return (c[0], c[1], c[2], a)


# --------------------------------------------------------------------------------------------
# Shapes


class Shape:
    """A signed distance function with a bounding box (x0, y0, x1, y1)."""

    __slots__ = ("d", "bbox")

    def __init__(self, d, bbox):
        self.d = d
        self.bbox = bbox

    def grow(self, r):
        d = self.d
        x0, y0, x1, y1 = self.bbox
        return Shape(lambda x, y: d(x, y) - r, (x0 - r, y0 - r, x1 + r, y1 + r))

    def shell(self, w):
        """A band of width w centred on the edge."""
        d = self.d
        h = w * 0.5
        x0, y0, x1, y1 = self.bbox
        return Shape(lambda x, y: abs(d(x, y)) - h, (x0 - h, y0 - h, x1 + h, y1 + h))

    def __or__(self, other):
        a, b = self.d, other.d
        return Shape(lambda x, y: min(a(x, y), b(x, y)), _bbox_union(self.bbox, other.bbox))

    def __and__(self, other):
        a, b = self.d, other.d
        return Shape(lambda x, y: max(a(x, y), b(x, y)), _bbox_inter(self.bbox, other.bbox))

    def __sub__(self, other):
        a, b = self.d, other.d
        return Shape(lambda x, y: max(a(x, y), -b(x, y)), self.bbox)

    def affine(self, m):
        """Maps the shape through m = (a, b, c, d, e, f): x' = a x + b y + e, y' = c x + d y + f.

        Distances are exact for similarities (rotation, uniform scale, mirror, translation) and
        close enough for anti-aliasing under the mild squash and stretch the animations use.
        """
        a, b, c, dd, e, f = m
        det = a * dd - b * c
        s = math.sqrt(abs(det))
        ia, ib, ic, id_ = dd / det, -b / det, -c / det, a / det
        fn = self.d

        def dist(x, y):
            x -= e
            y -= f
            return fn(ia * x + ib * y, ic * x + id_ * y) * s

        x0, y0, x1, y1 = self.bbox
        if x0 == -INF:
            return Shape(dist, (-INF, -INF, INF, INF))
        xs, ys = [], []
        for px, py in ((x0, y0), (x1, y0), (x0, y1), (x1, y1)):
            xs.append(a * px + b * py + e)
            ys.append(c * px + dd * py + f)
        return Shape(dist, (min(xs), min(ys), max(xs), max(ys)))

    def moved(self, dx, dy):
        return self.affine((1, 0, 0, 1, dx, dy))

    def rotated(self, deg, cx=0.0, cy=0.0):
        return self.affine(rotation(deg, cx, cy))

    def scaled(self, s, cx=0.0, cy=0.0):
        return self.affine((s, 0, 0, s, cx - s * cx, cy - s * cy))

    def mirrored(self, cx):
        return self.affine((-1, 0, 0, 1, 2 * cx, 0))


def _bbox_union(a, b):
    return (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))


def _bbox_inter(a, b):
    return (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))


def rotation(deg, cx=0.0, cy=0.0):
    t = math.radians(deg)
    co, si = math.cos(t), math.sin(t)
    return (co, -si, si, co, cx - co * cx + si * cy, cy - si * cx - co * cy)


def matmul(m, n):
    """The transform m applied after n."""
    a, b, c, d, e, f = m
    a2, b2, c2, d2, e2, f2 = n
    return (a * a2 + b * c2, a * b2 + b * d2, c * a2 + d * c2, c * b2 + d * d2,
            a * e2 + b * f2 + e, c * e2 + d * f2 + f)


IDENTITY = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)


def circle(cx, cy, r):
    hyp = math.hypot
    return Shape(lambda x, y: hyp(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry):
    if abs(rx - ry) < 1e-6:
        return circle(cx, cy, rx)
    irx, iry = 1.0 / rx, 1.0 / ry
    irx2, iry2 = irx * irx, iry * iry
    mr = min(rx, ry)

    def d(x, y):
        px, py = x - cx, y - cy
        k0 = math.sqrt(px * px * irx2 + py * py * iry2)
        if k0 < 1e-9:
            return -mr
        k1 = math.sqrt(px * px * irx2 * irx2 + py * py * iry2 * iry2)
        return k0 * (k0 - 1.0) / k1

    return Shape(d, (cx - rx, cy - ry, cx + rx, cy + ry))


def rect(x0, y0, x1, y1, r=0.0):
    """Axis-aligned box from (x0, y0) to (x1, y1) with corner radius r."""
    cx, cy = (x0 + x1) * 0.5, (y0 + y1) * 0.5
    hx, hy = (x1 - x0) * 0.5 - r, (y1 - y0) * 0.5 - r

    def d(x, y):
        qx = abs(x - cx) - hx
        qy = abs(y - cy) - hy
        if qx > 0.0 and qy > 0.0:
            return math.sqrt(qx * qx + qy * qy) - r
        return (qx if qx > qy else qy) - r

    return Shape(d, (x0, y0, x1, y1))


def capsule(x0, y0, x1, y1, r0, r1=None):
    """A segment with round ends; r1 makes it taper (approximate distance, fine for AA)."""
    if r1 is None:
        r1 = r0
    bax, bay = x1 - x0, y1 - y0
    ll = bax * bax + bay * bay or 1e-9
    dr = r1 - r0

    def d(x, y):
        pax, pay = x - x0, y - y0
        h = (pax * bax + pay * bay) / ll
        h = 0.0 if h < 0.0 else 1.0 if h > 1.0 else h
        dx, dy = pax - bax * h, pay - bay * h
        return math.sqrt(dx * dx + dy * dy) - (r0 + dr * h)

    rm = max(r0, r1)
    return Shape(d, (min(x0, x1) - rm, min(y0, y1) - rm, max(x0, x1) + rm, max(y0, y1) + rm))


def polyline(pts, r):
    """A stroke of radius r along the points."""
    segs = []
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        ex, ey = bx - ax, by - ay
        segs.append((ax, ay, ex, ey, 1.0 / ((ex * ex + ey * ey) or 1e-9)))

    def d(x, y):
        best = INF
        for ax, ay, ex, ey, il in segs:
            wx, wy = x - ax, y - ay
            t = (wx * ex + wy * ey) * il
            t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
            dx, dy = wx - ex * t, wy - ey * t
            q = dx * dx + dy * dy
            if q < best:
                best = q
        return math.sqrt(best) - r

    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return Shape(d, (min(xs) - r, min(ys) - r, max(xs) + r, max(ys) + r))


def polygon(pts):
    """Exact distance to a simple polygon (any winding)."""
    n = len(pts)
    edges = []
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[i - 1]
        ex, ey = bx - ax, by - ay
        edges.append((ax, ay, by, ex, ey, 1.0 / ((ex * ex + ey * ey) or 1e-9)))

    def d(x, y):
        best = INF
        s = 1.0
        for ax, ay, by, ex, ey, il in edges:
            wx, wy = x - ax, y - ay
            t = (wx * ex + wy * ey) * il
            t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
            dx, dy = wx - ex * t, wy - ey * t
            q = dx * dx + dy * dy
            if q < best:
                best = q
            c1 = y >= ay
            c2 = y < by
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
        return s * math.sqrt(best)

    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return Shape(d, (min(xs), min(ys), max(xs), max(ys)))


def regular(cx, cy, r, n, rot=0.0):
    return [(cx + r * math.cos(math.radians(rot + 360.0 * i / n)),
             cy + r * math.sin(math.radians(rot + 360.0 * i / n))) for i in range(n)]


def star_points(cx, cy, ro, ri, n, rot=-90.0):
    pts = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def arc(cx, cy, r, a0, a1, w):
    """A stroke of width w along the circle arc from angle a0 to a1 (degrees, clockwise on
    screen since y points down)."""
    t0, t1 = math.radians(a0), math.radians(a1)
    if t1 < t0:
        t0, t1 = t1, t0
    mid = (t0 + t1) * 0.5
    half = (t1 - t0) * 0.5
    p0 = (cx + r * math.cos(t0), cy + r * math.sin(t0))
    p1 = (cx + r * math.cos(t1), cy + r * math.sin(t1))
    hw = w * 0.5

    def d(x, y):
        px, py = x - cx, y - cy
        ang = math.atan2(py, px) - mid
        ang = (ang + math.pi) % (2 * math.pi) - math.pi
        if abs(ang) <= half:
            return abs(math.hypot(px, py) - r) - hw
        return min(math.hypot(x - p0[0], y - p0[1]), math.hypot(x - p1[0], y - p1[1])) - hw

    return Shape(d, (cx - r - hw, cy - r - hw, cx + r + hw, cy + r + hw))


def ring(cx, cy, r, w):
    return circle(cx, cy, r).shell(w)


def halfplane(nx, ny, c):
    """Points with nx*x + ny*y < c (n need not be unit length)."""
    ln = math.hypot(nx, ny)
    nx, ny, c = nx / ln, ny / ln, c / ln
    return Shape(lambda x, y: nx * x + ny * y - c, (-INF, -INF, INF, INF))


def smooth_union(shapes, k):
    """Blobby union (for clouds and bushes): a polynomial smooth minimum of radius k."""
    ds = [s.d for s in shapes]
    bb = shapes[0].bbox
    for s in shapes[1:]:
        bb = _bbox_union(bb, s.bbox)

    def d(x, y):
        a = ds[0](x, y)
        for f in ds[1:]:
            b = f(x, y)
            h = 0.5 + 0.5 * (b - a) / k
            h = 0.0 if h < 0.0 else 1.0 if h > 1.0 else h
            a = b + (a - b) * h - k * h * (1.0 - h)
        return a

    return Shape(d, bb)


def union(shapes):
    ds = [s.d for s in shapes]
    bb = shapes[0].bbox
    for s in shapes[1:]:
        bb = _bbox_union(bb, s.bbox)

    def d(x, y):
        best = INF
        for f in ds:
            v = f(x, y)
            if v < best:
                best = v
        return best

    return Shape(d, bb)


# --------------------------------------------------------------------------------------------
# Canvas


class Canvas:
    """RGBA float buffer (premultiplied) with a transform stack."""

    def __init__(self, w, h):
        self.w = w
        self.h = h
        self.buf = [0.0] * (w * h * 4)
        self.m = IDENTITY
        self.stack = []

    # transform stack --------------------------------------------------------------------
    def push(self):
        self.stack.append(self.m)

    def pop(self):
        self.m = self.stack.pop()

    def transform(self, m):
        self.m = matmul(self.m, m)

    def translate(self, dx, dy):
        self.transform((1, 0, 0, 1, dx, dy))

    def scale(self, s, cx=0.0, cy=0.0, sy=None):
        sy = s if sy is None else sy
        self.transform((s, 0, 0, sy, cx - s * cx, cy - sy * cy))

    def rotate(self, deg, cx=0.0, cy=0.0):
        self.transform(rotation(deg, cx, cy))

    def mirror(self, cx):
        self.transform((-1, 0, 0, 1, 2 * cx, 0))

    def flip(self, cy):
        self.transform((1, 0, 0, -1, 0, 2 * cy))

    # drawing ----------------------------------------------------------------------------
    def fill(self, shape, paint, opacity=1.0):
        """Composites paint over the shape. paint is a colour or a function (px, py) -> colour
        in canvas pixels."""
        if self.m != IDENTITY:
            shape = shape.affine(self.m)
        self._fill(shape, paint, opacity, False)

    def erase(self, shape, opacity=1.0):
        """Cuts the shape out of what is drawn (alpha multiplied by 1 - coverage)."""
        if self.m != IDENTITY:
            shape = shape.affine(self.m)
        self._fill(shape, (0, 0, 0, 1), opacity, True)

    def _fill(self, shape, paint, opacity, erase):
        x0, y0, x1, y1 = shape.bbox
        w, h = self.w, self.h
        i0 = 0 if x0 == -INF else max(0, int(math.floor(x0 - 1)))
        j0 = 0 if y0 == -INF else max(0, int(math.floor(y0 - 1)))
        i1 = w if x1 == INF else min(w, int(math.ceil(x1 + 1)))
        j1 = h if y1 == INF else min(h, int(math.ceil(y1 + 1)))
        if i0 >= i1 or j0 >= j1:
            return
        d = shape.d
        buf = self.buf
        solid = not callable(paint)
        if solid:
            pr, pg, pb, pa = paint
            pa *= opacity
        for j in range(j0, j1):
            py = j + 0.5
            k = (j * w + i0) * 4
            for i in range(i0, i1):
                dist = d(i + 0.5, py)
                if dist >= 0.5:
                    k += 4
                    continue
                cov = 1.0 if dist <= -0.5 else 0.5 - dist
                if solid:
                    r, g, b, a = pr, pg, pb, pa
                else:
                    r, g, b, a = paint(i + 0.5, py)
                    a *= opacity
                sa = a * cov
                if erase:
                    keep = 1.0 - sa
                    buf[k] *= keep
                    buf[k + 1] *= keep
                    buf[k + 2] *= keep
                    buf[k + 3] *= keep
                else:
                    inv = 1.0 - sa
                    buf[k] = r * sa + buf[k] * inv
                    buf[k + 1] = g * sa + buf[k + 1] * inv
                    buf[k + 2] = b * sa + buf[k + 2] * inv
                    buf[k + 3] = sa + buf[k + 3] * inv
                k += 4

    def fill_all(self, paint):
        """Paints every pixel (backgrounds and gradients), ignoring the transform."""
        self._fill(Shape(lambda x, y: -1.0, (-INF, -INF, INF, INF)), paint, 1.0, False)

    def fill_columns(self, top, paint, bottom=None):
        """Fills below a height profile: top(x) gives the edge's y for each column centre (and
        bottom(x) optionally an upper limit on y). Anti-aliased along the slope; used for
        landscapes that are too long for polygon distances."""
        w, h = self.w, self.h
        buf = self.buf
        solid = not callable(paint)
        if solid:
            pr, pg, pb, pa = paint
        for i in range(w):
            x = i + 0.5
            t = top(x)
            slope = (top(x + 0.5) - top(x - 0.5))
            # A jump in the profile is not a slope; capping keeps it from smearing a column.
            slope = max(-6.0, min(6.0, slope))
            norm = 1.0 / math.sqrt(1.0 + slope * slope)
            jb = h
            if bottom is not None:
                bt = bottom(x)
                jb = min(h, int(math.ceil(bt + 1)))
            j0 = max(0, int(math.floor(t - 2 - abs(slope))))
            for j in range(j0, jb):
                y = j + 0.5
                dist = (t - y) * norm
                if bottom is not None:
                    dist = max(dist, y - bt)
                if dist >= 0.5:
                    continue
                cov = 1.0 if dist <= -0.5 else 0.5 - dist
                if solid:
                    r, g, b, a = pr, pg, pb, pa
                else:
                    r, g, b, a = paint(x, y)
                sa = a * cov
                inv = 1.0 - sa
                k = (j * w + i) * 4
                buf[k] = r * sa + buf[k] * inv
                buf[k + 1] = g * sa + buf[k + 1] * inv
                buf[k + 2] = b * sa + buf[k + 2] * inv
                buf[k + 3] = sa + buf[k + 3] * inv

    def blit(self, other, dx, dy, opacity=1.0):
        """Composites another canvas at integer offset (dx, dy)."""
        sw, sh = other.w, other.h
        sb, db = other.buf, self.buf
        for j in range(sh):
            ty = j + dy
            if ty < 0 or ty >= self.h:
                continue
            for i in range(sw):
                tx = i + dx
                if tx < 0 or tx >= self.w:
                    continue
                s = (j * sw + i) * 4
                sa = sb[s + 3] * opacity
                if sa <= 0.0:
                    continue
                k = (ty * self.w + tx) * 4
                inv = 1.0 - sa
                db[k] = sb[s] * opacity + db[k] * inv
                db[k + 1] = sb[s + 1] * opacity + db[k + 1] * inv
                db[k + 2] = sb[s + 2] * opacity + db[k + 2] * inv
                db[k + 3] = sa + db[k + 3] * inv

    def tint(self, colour, amount, keep_dark=0.0):
        """Moves every pixel's colour towards colour by amount, keeping alpha (hit flashes).
        Pixels darker than keep_dark (luma of the straight colour) stay, so outlines hold."""
        cr, cg, cb = colour[:3]
        b = self.buf
        for k in range(0, len(b), 4):
            a = b[k + 3]
            if a <= 0.0:
                continue
            if keep_dark > 0.0:
                luma = (0.3 * b[k] + 0.59 * b[k + 1] + 0.11 * b[k + 2]) / a
                if luma < keep_dark:
                    continue
            b[k] += (cr * a - b[k]) * amount
            b[k + 1] += (cg * a - b[k + 1]) * amount
            b[k + 2] += (cb * a - b[k + 2]) * amount

    def fade(self, opacity):
        b = self.buf
        for k in range(len(b)):
            b[k] *= opacity

    # output -----------------------------------------------------------------------------
    def rgba_bytes(self):
        out = bytearray(self.w * self.h * 4)
        b = self.buf
        for k in range(0, len(b), 4):
            a = b[k + 3]
            if a <= 0.0:
                continue
            if a > 1.0:
                a = 1.0
            ia = 1.0 / a
            for c in range(3):
                v = b[k + c] * ia
                out[k + c] = 255 if v >= 1.0 else 0 if v <= 0.0 else int(v * 255.0 + 0.5)
            out[k + 3] = int(a * 255.0 + 0.5)
        return bytes(out)

    def save(self, path):
        write_png(path, self.w, self.h, self.rgba_bytes())


def write_png(path, w, h, rgba):
    """Writes 8-bit RGBA. Rows use the 'up' filter, which packs smooth art well."""
    stride = w * 4
    raw = bytearray()
    prev = bytes(stride)
    for j in range(h):
        row = rgba[j * stride:(j + 1) * stride]
        raw.append(2)
        raw.extend(bytes((row[i] - prev[i]) & 0xFF for i in range(stride)))
        prev = row

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def read_png(path):
    """Reads back the PNGs this module writes (8-bit RGBA, any filter): (w, h, rgba bytes)."""
    with open(path, "rb") as f:
        data = f.read()
    pos = 8
    idat = b""
    w = h = 0
    while pos < len(data):
        (ln,) = struct.unpack(">I", data[pos:pos + 4])
        tag = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + ln]
        pos += 12 + ln
        if tag == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype != 6:
                raise ValueError(f"{path}: not 8-bit RGBA")
        elif tag == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = w * 4
    out = bytearray(h * stride)
    prev = bytearray(stride)
    p = 0
    for j in range(h):
        ft = raw[p]
        line = bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if ft == 1:
                line[i] = (line[i] + a) & 0xFF
            elif ft == 2:
                line[i] = (line[i] + b) & 0xFF
            elif ft == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif ft == 4:
                pa_, pb_, pc_ = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                pr = a if pa_ <= pb_ and pa_ <= pc_ else b if pb_ <= pc_ else c
                line[i] = (line[i] + pr) & 0xFF
        out[j * stride:(j + 1) * stride] = line
        prev = line
    return w, h, bytes(out)
