"""The penguin's ice world: far sky and mountains, snowy middle hills, the ice
ground strip. Every layer wraps: shapes are laid out with Doc.tiled or built
from whole-period waves, so the right edge continues into the left one.

Screen rows (world table): far drawn at y 0 (575 rows), middle at y 295
(628 rows), ground at y 628 (180 rows, the penguin's feet on its row 16).
"""
import math

from _kit import (INK, Doc, band, circle, ellipse, f, group, line_path, path, poly, rect, ridge, ridge_y, rng,
                  run, shade, sparkle)

WIDE = 1365     # the wide layout's scene width: the narrowest a layer may be
GROUND_W = 2048


def cloud(x, y, s, fill="#ffffff", shadow="#d6ecff", opacity=0.95):
    puffs = [(-34, 6, 20), (-12, -8, 26), (16, -12, 30), (42, 2, 22), (4, 10, 24)]
    body = "".join(circle(x + dx * s, y + dy * s, r * s, fill) for dx, dy, r in puffs)
    under = ellipse(x + 4 * s, y + 18 * s, 56 * s, 10 * s, shadow)
    return f'<g opacity="{f(opacity)}">{under}{body}</g>'


def fir(x, y, s, colour="#2f7f7a"):
    """A snowy fir standing on (x, y)."""
    out = [rect(x - 4 * s, y - 14 * s, 8 * s, 16 * s, 2 * s, "#6b4a2e")]
    for k, (w, top) in enumerate(((30, 62), (24, 88), (17, 110))):
        base = y - 12 * s - k * 22 * s
        tip = y - top * s
        out.append(poly([(x - w * s, base), (x, tip), (x + w * s, base)], shade(colour, 0.1 * k), INK, 2.5 * s))
        out.append(path(f"M{f(x - w * s * 0.75)},{f(base - 3 * s)} Q{f(x)},{f(base - 10 * s)} {f(x + w * s * 0.75)},{f(base - 3 * s)} "
                        f"L{f(x + w * s * 0.3)},{f(tip + (base - tip) * 0.45)} L{f(x)},{f(tip)} L{f(x - w * s * 0.3)},{f(tip + (base - tip) * 0.45)}Z",
                        "#ffffff", extra='opacity="0.9"'))
    return "".join(out)


def igloo(x, y, s):
    dome = (f"M{f(x - 46 * s)},{f(y)} A{f(46 * s)},{f(40 * s)} 0 0 1 {f(x + 46 * s)},{f(y)}Z")
    out = [path(dome, "#f4fbff", INK, 3 * s)]
    for k in range(1, 4):
        yy = y - k * 10 * s
        half = 46 * s * math.sqrt(max(0.0, 1 - (k * 10 / 40) ** 2))
        out.append(path(f"M{f(x - half)},{f(yy)} L{f(x + half)},{f(yy)}", None, "#a9cde8", 2 * s))
    for k, (a, b) in enumerate(((-30, -10), (-5, 15), (20, 38), (-40, -18), (0, 24))):
        row = k // 3 if k < 3 else 1
        yy = y - (row * 10 + 5) * s
        out.append(path(f"M{f(x + a * s)},{f(yy - 5 * s)} L{f(x + a * s)},{f(yy + 5 * s)}", None, "#a9cde8", 2 * s))
    out.append(path(f"M{f(x + 18 * s)},{f(y)} L{f(x + 18 * s)},{f(y - 16 * s)} A{f(12 * s)},{f(12 * s)} 0 0 1 {f(x + 42 * s)},{f(y - 16 * s)} "
                    f"L{f(x + 42 * s)},{f(y)}Z", "#e2f1fb", INK, 3 * s))
    out.append(path(f"M{f(x + 23 * s)},{f(y)} L{f(x + 23 * s)},{f(y - 14 * s)} A{f(7 * s)},{f(7 * s)} 0 0 1 {f(x + 37 * s)},{f(y - 14 * s)} "
                    f"L{f(x + 37 * s)},{f(y)}Z", "#2b4a6e"))
    return "".join(out)


def snowman(x, y, s):
    """A friendly snowman standing on (x, y)."""
    out = [ellipse(x, y, 34 * s, 7 * s, "#a9cde8", extra='opacity="0.8"'),
           circle(x, y - 26 * s, 28 * s, "#ffffff", INK, 3 * s), circle(x, y - 70 * s, 20 * s, "#ffffff", INK, 3 * s)]
    out.append(ellipse(x - 8 * s, y - 36 * s, 10 * s, 14 * s, "#e4f1fb"))
    out.append(path(f"M{f(x - 20 * s)},{f(y - 54 * s)} Q{f(x)},{f(y - 46 * s)} {f(x + 20 * s)},{f(y - 54 * s)}", None, "#e63946", 7 * s))
    out.append(path(f"M{f(x + 10 * s)},{f(y - 52 * s)} l{f(6 * s)},{f(20 * s)}", None, "#e63946", 6 * s))
    out.append(circle(x - 7 * s, y - 74 * s, 3 * s, INK) + circle(x + 7 * s, y - 74 * s, 3 * s, INK))
    out.append(poly([(x, y - 68 * s), (x + 18 * s, y - 65 * s), (x, y - 63 * s)], "#ff8c2b", INK, 1.5 * s))
    out.append(path(f"M{f(x - 6 * s)},{f(y - 60 * s)} Q{f(x)},{f(y - 56 * s)} {f(x + 6 * s)},{f(y - 60 * s)}", None, INK, 2 * s))
    for dy in (18, 30):
        out.append(circle(x, y - dy * s, 2.6 * s, INK))
    out.append(path(f"M{f(x - 20 * s)},{f(y - 66 * s)} l{f(-22 * s)},{f(-16 * s)} M{f(x + 20 * s)},{f(y - 66 * s)} l{f(22 * s)},{f(-18 * s)}",
                    None, "#6b4a2e", 3.5 * s))
    return "".join(out)


def bck_penguin_far():
    w, h = WIDE, 575
    d = Doc(w, h)
    d.add(band(d, w, 0, h, [(0, "#4aa8ee"), (0.5, "#8fd0ff"), (0.8, "#d2efff"), (1, "#eef9ff")]))
    glow = d.rad((0, "#fffbe6", 0.95), (0.35, "#fff4c2", 0.55), (1, "#fff4c2", 0))
    # Far range: pale and soft, with snow on every peak.
    far_terms = [(3, 34, 0.4), (7, 22, 1.3), (13, 12, 2.1), (23, 6, 0.2)]
    near_terms = [(2, 30, 2.0), (5, 26, 0.3), (9, 14, 1.1), (19, 7, 2.6)]
    far_fill = d.lin((0, "#c9d8f6"), (1, "#9fb4e4"), x1=0, y1=200, x2=0, y2=575, user=True)
    near_fill = d.lin((0, "#e6f1ff"), (1, "#b6cdee"), x1=0, y1=250, x2=0, y2=575, user=True)
    # Snow caps: the range painted white again, clipped to above a wavy snow line.
    snow_far = d.clip(path(ridge(w, 262, [(6, 10, 0.9), (17, 4, 0.1)], -10), "#000"))

    def sky(doc):
        out = [circle(1010, 112, 160, glow), circle(1010, 112, 44, "#fffbe8")]
        for x, y, s in ((130, 90, 1.1), (470, 150, 0.8), (760, 70, 1.3), (1230, 180, 0.9), (1330, 60, 0.7)):
            out.append(cloud(x, y, s))
        return "".join(out)

    d.tiled(sky)
    d.add(path(ridge(w, 300, far_terms, h), far_fill))
    d.add(group(path(ridge(w, 300, far_terms, h), "#ffffff"), extra=f'clip-path="{snow_far}" opacity="0.9"'))
    d.add(path(ridge(w, 380, near_terms, h), near_fill))
    snow_near = d.clip(path(ridge(w, 352, [(4, 12, 1.7), (15, 5, 0.4)], -10), "#000"))
    d.add(group(path(ridge(w, 380, near_terms, h), "#ffffff"), extra=f'clip-path="{snow_near}"'))
    # Haze at the foot of the mountains, where the middle hills begin.
    d.add(band(d, w, 400, h, [(0, "#ffffff", 0), (1, "#ffffff", 0.6)]))
    return d


def bck_penguin_middle():
    w, h = WIDE, 628
    d = Doc(w, h)
    back_terms = [(2, 22, 0.5), (5, 14, 2.2), (11, 6, 1.0)]
    front_terms = [(3, 20, 1.4), (7, 10, 0.2), (13, 4, 2.8)]
    back = d.lin((0, "#eef8ff"), (1, "#bcdaf4"), x1=0, y1=100, x2=0, y2=330, user=True)
    front = d.lin((0, "#ffffff"), (0.6, "#e4f2fd"), (1, "#c6e0f5"), x1=0, y1=170, x2=0, y2=628, user=True)
    d.add(path(ridge(w, 150, back_terms, h), back, "#7fa9d6", 3))
    r = rng(4)

    def trees(doc):
        out = []
        for k in range(11):
            x = k * w / 11 + r.uniform(0, 60)
            out.append(fir(x, ridge_y(w, 150, back_terms, x) + 14, r.uniform(0.55, 0.8), "#3f8f8a"))
        return "".join(out)

    d.tiled(trees)
    d.add(path(ridge(w, 218, front_terms, h), front, "#7fa9d6", 3.5))

    def front_things(doc):
        out = [igloo(430, ridge_y(w, 218, front_terms, 430) + 16, 1.0),
               snowman(760, ridge_y(w, 218, front_terms, 760) + 20, 0.9)]
        # Blue snow drifts lower down the slope, for depth.
        for k in range(7):
            x = k * w / 7 + 90
            y = ridge_y(w, 218, front_terms, x) + 110 + (k % 2) * 50
            out.append(path(f"M{f(x - 120)},{f(y)} Q{f(x - 40)},{f(y - 26)} {f(x + 30)},{f(y - 6)} Q{f(x + 80)},{f(y - 16)} {f(x + 130)},{f(y)}Z",
                            "#d9ecfa", "#a9cde8", 2.5))
        for x in (120, 900, 1180):
            out.append(fir(x, ridge_y(w, 218, front_terms, x) + 18, 0.95, "#2f7f7a"))
        for x in (600, 1010):  # ice blocks sticking out of the snow
            y = ridge_y(w, 218, front_terms, x) + 22
            out.append(poly([(x - 26, y), (x - 18, y - 34), (x + 10, y - 40), (x + 24, y)], "#bfeaff", INK, 3))
            out.append(poly([(x - 14, y - 6), (x - 10, y - 30), (x + 2, y - 32)], "#ffffff", extra='opacity="0.7"'))
        for k in range(16):
            x = k * w / 16 + 30
            y = ridge_y(w, 218, front_terms, x) + 40 + (k % 3) * 30
            out.append(sparkle(x, y, 6 + (k % 2) * 3, "#ffffff", 'opacity="0.9"'))
        return "".join(out)

    d.tiled(front_things)
    # Soft blue shade further down the slope, where the ground strip meets it.
    d.add(band(d, w, 300, h, [(0, "#c6e0f5", 0), (1, "#9cc4e8", 0.8)]))
    return d


def bck_penguin_ground():
    w, h = GROUND_W, 180
    d = Doc(w, h)
    # The ice wall of the ground strip: bricks of ice under a snow cover.
    ice = d.lin((0, "#9fdcff"), (1, "#3f8fd0"), x1=0, y1=30, x2=0, y2=180, user=True)
    d.add(rect(-2, 26, w + 4, h, 0, ice))
    brick_w = w / 16
    for row, y in enumerate(range(34, h, 44)):
        off = brick_w / 2 if row % 2 else 0
        for k in range(-1, 17):
            x = k * brick_w + off
            d.add(rect(x + 3, y + 3, brick_w - 6, 38, 8, "#b9e7ff", extra='opacity="0.55"'))
            d.add(path(f"M{f(x + 10)},{y + 9} L{f(x + brick_w * 0.45)},{y + 9}", None, "#ffffff", 3, 'opacity="0.7"'))
            d.add(rect(x, y, brick_w, 44, 8, None, "#2f6fa8", 3))
            # Cracks chosen per brick of the repeat, so the brick cut by the
            # right edge matches its other half at the left edge.
            rb = rng(100 * row + k % 16)
            if rb.random() < 0.35:
                cx = x + rb.uniform(20, brick_w - 20)
                d.add(path(f"M{f(cx)},{y + 8} l6,10 l-4,8 l7,9", None, "#e9f7ff", 2, 'opacity="0.8"'))
    # Snow on top: feet meet it on row 16.
    top_terms = [(16, 2.5, 0.3), (37, 1.5, 1.1), (64, 1.0, 2.0)]
    snow = d.lin((0, "#ffffff"), (0.7, "#eef8ff"), (1, "#cfe6f8"), x1=0, y1=0, x2=0, y2=40, user=True)
    lower = [(16, 4, 1.7), (48, 2.5, 0.5)]
    # The snow band between its top line and a drippy lower edge.
    first = line_path(w, 6, top_terms)
    snow_band = "M" + first[1:] + " " + line_path(w, 36, lower, reverse=True) + "Z"
    d.add(path(snow_band, snow, INK, 4))
    # Icicles under the snow edge; spacing divides the width so they repeat cleanly.
    for k in range(64):
        x = k * w / 64 + 10
        y = ridge_y(w, 36, lower, x) - 1
        ln = 8 + (k * 7 % 5) * 3
        d.add(poly([(x - 5, y), (x, y + ln), (x + 5, y)], "#e9f7ff", "#2f6fa8", 2))
    for k in range(40):
        x = k * w / 40 + 20
        d.add(ellipse(x, 14 + (k % 3), 14, 2.5, "#d3e8f8", extra='opacity="0.9"'))
    return d


run({"bck_penguin_far": bck_penguin_far, "bck_penguin_middle": bck_penguin_middle,
     "bck_penguin_ground": bck_penguin_ground})
