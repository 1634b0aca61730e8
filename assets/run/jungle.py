"""The kiwi's jungle world: misty green mountains with a waterfall, a wall of
tree ferns and bushes, the forest-floor ground strip. Every layer wraps.

Screen rows (world table): far at y 0 (575 rows), middle at y 253 (628 rows),
ground at y 602 (180 rows, the kiwi's feet on its row 38).
"""
import math

from _kit import (INK, Doc, band, circle, ellipse, f, group, line_path, path, rect, ridge, ridge_y, rng, run,
                  shade, smooth, wrapped)

WIDE = 1365
GROUND_W = 2048


def frond(length, bend, colour, outline=INK, sw=2.5):
    """A fern frond from (0, 0) along +x, curling by bend, with leaflets."""
    spine = [(0, 0), (length * 0.35, -length * 0.1 * bend), (length * 0.7, -length * 0.05 * bend),
             (length, length * 0.2 * bend)]
    out = []
    for k in range(1, 9):
        t = k / 9
        x = length * t
        y = -length * 0.12 * bend * math.sin(math.pi * t) + length * 0.2 * bend * t ** 3
        s = (1 - t) * 0.8 + 0.25
        out.append(ellipse(x, y - 7 * s, 9 * s, 4 * s, colour, outline, sw * 0.6, rot=-40))
        out.append(ellipse(x, y + 7 * s, 9 * s, 4 * s, colour, outline, sw * 0.6, rot=40))
    out.append(path(smooth(spine, closed=False), None, outline, sw + 1.5))
    out.append(path(smooth(spine, closed=False), None, shade(colour, -0.2), sw * 0.6))
    return "".join(out)


def tree_fern(x, y, s, trunk="#6b4a2e", leaf="#3f9a3a"):
    out = [path(f"M{f(x - 7 * s)},{f(y)} Q{f(x - 3 * s)},{f(y - 90 * s)} {f(x + 2 * s)},{f(y - 170 * s)} "
                f"L{f(x + 12 * s)},{f(y - 170 * s)} Q{f(x + 9 * s)},{f(y - 90 * s)} {f(x + 9 * s)},{f(y)}Z",
                trunk, INK, 2.5 * s)]
    for k in range(5):
        out.append(path(f"M{f(x - 5 * s)},{f(y - (30 + 28 * k) * s)} l{f(14 * s)},{f(-6 * s)}", None, shade(trunk, -0.3), 2.5 * s))
    top = (x + 6 * s, y - 170 * s)
    for a, ln, b in ((-160, 90, 1), (-125, 100, 1), (-90, 80, 0.4), (-55, 100, -1), (-20, 90, -1), (-195, 70, 1.2), (15, 70, -1.2)):
        out.append(group(frond(ln * s, b, leaf, INK, 2.5 * s), *top, rot=a))
    return "".join(out)


def bush(x, y, s, colour):
    blobs = [(-40, -10, 34), (-10, -30, 40), (26, -22, 36), (52, -6, 28), (0, 0, 34)]
    out = "".join(circle(x + dx * s, y + dy * s, r * s, colour, INK, 3 * s) for dx, dy, r in blobs)
    inner = "".join(circle(x + dx * s, y + dy * s, (r - 3) * s, colour) for dx, dy, r in blobs)
    light = "".join(ellipse(x + (dx - 8) * s, y + (dy - r * 0.5) * s, r * 0.45 * s, r * 0.22 * s, shade(colour, 0.3),
                            extra='opacity="0.8"', rot=-15) for dx, dy, r in blobs)
    return out + inner + light


def bck_kiwi_far():
    w, h = WIDE, 575
    d = Doc(w, h)
    d.add(band(d, w, 0, h, [(0, "#5cc8c0"), (0.5, "#a6e6cf"), (1, "#e2f8e6")]))
    glow = d.rad((0, "#fffde8", 0.9), (0.4, "#fffde8", 0.35), (1, "#fffde8", 0))
    d.tiled(lambda doc: circle(760, 90, 220, glow) + circle(760, 90, 40, "#fffef2", extra='opacity="0.9"'))
    far_terms = [(2, 40, 0.8), (5, 30, 2.0), (11, 12, 0.4), (19, 6, 1.5)]
    near_terms = [(3, 36, 2.2), (7, 18, 0.6), (13, 8, 1.9)]
    d.add(path(ridge(w, 290, far_terms, h), "#8cc9a8"))
    d.add(band(d, w, 260, 420, [(0, "#e2f8e6", 0), (1, "#e2f8e6", 0.7)]))
    near = d.lin((0, "#5fae7e"), (1, "#3f8a63"), x1=0, y1=300, x2=0, y2=575, user=True)
    d.add(path(ridge(w, 390, near_terms, h), near))

    def falls(doc):
        # A waterfall down the near range, with its mist.
        x = 980
        top = ridge_y(w, 390, near_terms, x) + 10
        out = [rect(x - 12, top, 24, h - top, 6, "#e9fbff", extra='opacity="0.9"')]
        for k in range(4):
            out.append(path(f"M{x - 6 + 4 * k},{f(top + 10)} L{x - 6 + 4 * k},{h}", None, "#b8e8f4", 2))
        out.append(ellipse(x, 540, 60, 22, "#ffffff", extra='opacity="0.7"'))
        # Canopy bumps on the ridge: the forest seen from afar.
        for k in range(40):
            xx = k * w / 40 + 10
            out.append(circle(xx, ridge_y(w, 390, near_terms, xx) + 8, 18 + (k % 3) * 4, "#4f9e72"))
        return "".join(out)

    d.tiled(falls)
    d.add(band(d, w, 440, h, [(0, "#dff5e6", 0), (1, "#dff5e6", 0.75)]))
    return d


def bck_kiwi_middle():
    w, h = WIDE, 628
    d = Doc(w, h)
    r = rng(13)
    terms = [(3, 14, 0.7), (8, 8, 2.1), (17, 4, 0.3)]
    fill = d.lin((0, "#3f9a3a"), (1, "#1f5f2a"), x1=0, y1=150, x2=0, y2=628, user=True)

    def ferns(doc):
        out = []
        for k in range(7):
            x = k * w / 7 + r.uniform(20, 140)
            # The crowns stay below the layer's top row: the layer starts at
            # y 253 on screen and anything above its row 0 would be cut flat.
            out.append(tree_fern(x, 290, r.uniform(0.85, 1.0), "#6b4a2e", "#4fae48"))
        return "".join(out)

    d.tiled(ferns)
    d.add(path(ridge(w, 200, terms, h), fill))

    def bushes(doc):
        out = []
        for k in range(12):
            x = k * w / 12 + r.uniform(0, 50)
            out.append(bush(x, ridge_y(w, 200, terms, x) + 30, r.uniform(0.8, 1.1), "#4caa44" if k % 2 else "#3f9a3a"))
        for k in range(20):  # flowers in the leaves
            x = k * w / 20 + r.uniform(0, 40)
            y = ridge_y(w, 200, terms, x) + r.uniform(30, 120)
            c = "#ff7aa8" if k % 3 else "#ffd23f"
            out.append("".join(circle(x + 5 * math.cos(a), y + 5 * math.sin(a), 4, c, INK, 1.5)
                               for a in (2 * math.pi * j / 5 for j in range(5))) + circle(x, y, 3, "#fff3b0"))
        return "".join(out)

    d.tiled(bushes)
    d.add(band(d, w, 300, h, [(0, "#1f5f2a", 0), (1, "#163f20", 0.9)]))
    return d


def bck_kiwi_ground():
    w, h = GROUND_W, 180
    d = Doc(w, h)
    r = rng(29)
    # Soil face under a mossy top; the kiwi's feet meet the moss on row 38.
    soil = d.lin((0, "#7a4f2a"), (1, "#3f2612"), x1=0, y1=40, x2=0, y2=180, user=True)
    top_terms = [(11, 3, 0.5), (29, 2, 1.6)]
    d.add(path(ridge(w, 44, top_terms, h + 4), soil, INK, 4))
    clip = d.clip(path(ridge(w, 44, top_terms, h + 4), "#000"))
    inner = []
    for k in range(30):  # roots
        x = k * w / 30 + r.uniform(0, 30)
        y = r.uniform(60, 150)
        inner.append(path(f"M{f(x)},{f(y)} q20,{f(r.uniform(-12, 12))} 44,{f(r.uniform(-8, 8))} q14,6 26,0",
                          None, "#a0703e", 4, 'opacity="0.8"'))
    for k in range(40):  # stones
        x = k * w / 40 + r.uniform(0, 30)
        y = r.uniform(70, 170)
        inner.append(ellipse(x, y, r.uniform(7, 13), r.uniform(5, 8), "#8e8a7e", "#4a463c", 2))
        inner.append(ellipse(x - 3, y - 2, 3, 1.5, "#ffffff", extra='opacity="0.4"'))
    d.add(group(wrapped("".join(inner), w), extra=f'clip-path="{clip}"'))
    moss = d.lin((0, "#8fd45a"), (1, "#4f9a34"), x1=0, y1=24, x2=0, y2=60, user=True)
    under = [(13, 4, 1.0), (37, 2, 0.4)]
    first = line_path(w, 28, top_terms)
    band_path = "M" + first[1:] + " " + line_path(w, 56, under, reverse=True) + "Z"
    d.add(path(band_path, moss, INK, 4))

    def plants(doc):
        out = []
        for k in range(26):  # ferns and grass sprouting behind the walking line
            x = k * w / 26 + r.uniform(0, 40)
            y = ridge_y(w, 28, top_terms, x) + 4
            for a in (-150, -120, -60, -30):
                out.append(group(frond(34 + (k % 3) * 6, 0.6 if a < -90 else -0.6, "#5cbf3a", INK, 1.8), x, y, rot=a))
        for k in range(9):  # mushrooms
            x = k * w / 9 + 70
            y = ridge_y(w, 28, top_terms, x) + 8
            out.append(rect(x - 4, y - 16, 8, 16, 3, "#fff6df", INK, 2))
            out.append(path(f"M{x - 14},{y - 14} Q{x},{y - 34} {x + 14},{y - 14}Z", "#e63946", INK, 2.5))
            out.append(circle(x - 5, y - 21, 2.5, "#ffffff") + circle(x + 5, y - 19, 2, "#ffffff"))
        return "".join(out)

    d.add(wrapped(plants(d), w))
    d.add(path(" ".join(f"M{x},{f(ridge_y(w, 34, top_terms, x))} l50,0" for x in range(20, w, 140)),
               None, "#c8f08f", 3, 'opacity="0.8"'))
    return d


run({"bck_kiwi_far": bck_kiwi_far, "bck_kiwi_middle": bck_kiwi_middle, "bck_kiwi_ground": bck_kiwi_ground})
