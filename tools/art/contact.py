"""Contact sheets: many sprites on a grey checker so edges, outlines and alpha show up."""

from .raster import Canvas, read_png


def contact_sheet(paths, out_path, width=1600, zoom=1.0, max_cell=260):
    """Lays the PNGs out in rows (nearest-neighbour scaled by zoom, big ones shrunk to
    max_cell) and writes the sheet."""
    images = []
    for p in paths:
        w, h, data = read_png(p)
        z = zoom
        if max(w, h) * z > max_cell:
            z = max_cell / max(w, h)
        images.append((w, h, data, z))
    pad = 6
    x = y = pad
    row_h = 0
    places = []
    for w, h, data, z in images:
        cw, ch = int(w * z), int(h * z)
        if x + cw + pad > width:
            x = pad
            y += row_h + pad
            row_h = 0
        places.append((x, y))
        x += cw + pad
        row_h = max(row_h, ch)
    height = y + row_h + pad
    sheet = Canvas(width, height)
    b = sheet.buf
    for j in range(height):
        for i in range(width):
            k = (j * width + i) * 4
            g = 0.55 if ((i // 8) + (j // 8)) % 2 else 0.6
            b[k] = b[k + 1] = b[k + 2] = g
            b[k + 3] = 1.0
    for (w, h, data, z), (px, py) in zip(images, places):
        cw, ch = int(w * z), int(h * z)
        for j in range(ch):
            sj = min(h - 1, int(j / z))
            for i in range(cw):
                si = min(w - 1, int(i / z))
                s = (sj * w + si) * 4
                a = data[s + 3] / 255.0
                if a <= 0:
                    continue
                k = ((py + j) * width + px + i) * 4
                for c in range(3):
                    b[k + c] = data[s + c] / 255.0 * a + b[k + c] * (1 - a)
    sheet.save(out_path)
