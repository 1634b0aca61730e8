"""The fish's sea, in its two scenes. Below the surface (bck_sea_*): a water
column from the bright surface down to the reef, and the sandy floor. Above it
(bck_surface_*): sky and islands, the open sea, and the water strip the fish
swims behind. Every layer wraps.

Screen rows (world table): below, far at y 260, middle at y -14, ground at
y 630 (the fish swims centred on y 610); above, far at y 0, middle at y 475,
ground at y 660 (the fish swims centred on y 670, behind the strip).
"""
import math

from _kit import (INK, Doc, band, circle, ellipse, f, group, mix, path, poly, rect, ridge, ridge_y, rng, run,
                  shade, smooth, sparkle, wrapped)

WIDE = 1365
GROUND_W = 2048

# The colour of the water by screen row below the surface; the far and middle
# layers both take it, so the middle's fade reveals the far without a step.
WATER = [(0, "#8fe6ff"), (70, "#4cc3ef"), (200, "#2a9ad6"), (380, "#1b78bb"), (560, "#125a98"), (840, "#0b3f73")]


def water_at(y):
    for (y0, c0), (y1, c1) in zip(WATER, WATER[1:]):
        if y <= y1:
            return mix(c0, c1, max(0.0, (y - y0) / (y1 - y0)))
    return WATER[-1][1]


def water_band(doc, w, top, rows, screen_y, alpha=None):
    """The water from layer row top for rows rows, for a layer drawn at screen_y.
    alpha(row) gives the opacity, None for opaque."""
    stops = []
    for k in range(9):
        t = k / 8
        row = top + rows * t
        a = 1.0 if alpha is None else alpha(row)
        stops.append((t, water_at(screen_y + row), a))
    return band(doc, w, top, top + rows, stops)


def branch_coral(x, y, s, colour, outline=None, sw=0):
    """A branching coral standing on (x, y)."""
    limbs = [((0, 0), (0, -40), (-4, -70)), ((0, -30), (-22, -50), (-30, -76)), ((0, -36), (20, -56), (26, -86)),
             ((-22, -50), (-38, -58), (-46, -70)), ((20, -56), (36, -60), (42, -72))]
    out = []
    for a, b, c in limbs:
        d = f"M{f(x + a[0] * s)},{f(y + a[1] * s)} Q{f(x + b[0] * s)},{f(y + b[1] * s)} {f(x + c[0] * s)},{f(y + c[1] * s)}"
        if outline:
            out.append(path(d, None, outline, 14 * s + sw))
        out.append(path(d, None, colour, 14 * s))
    return "".join(out)


def fan_coral(x, y, s, colour, outline=None, sw=0):
    d = f"M{f(x)},{f(y)} C{f(x - 60 * s)},{f(y - 30 * s)} {f(x - 56 * s)},{f(y - 96 * s)} {f(x)},{f(y - 100 * s)} " \
        f"C{f(x + 56 * s)},{f(y - 96 * s)} {f(x + 60 * s)},{f(y - 30 * s)} {f(x)},{f(y)}Z"
    out = [path(d, colour, outline, sw) if outline else path(d, colour)]
    for k in range(-3, 4):
        out.append(path(f"M{f(x)},{f(y)} L{f(x + k * 14 * s)},{f(y - 88 * s + abs(k) * 8 * s)}", None, shade(colour, -0.25), 2.5 * s))
    return "".join(out)


def kelp(x, y, height, colour, sway, outline=INK, sw=2.5):
    pts = [(x + 10 * math.sin(sway + k * 0.9), y - height * k / 6) for k in range(7)]
    out = [path(smooth(pts, closed=False), None, outline, 8 + sw), path(smooth(pts, closed=False), None, colour, 8)]
    for k in range(1, 6):
        px, py = pts[k]
        side = 1 if k % 2 else -1
        out.append(group(path("M0,0 C8,-6 22,-8 30,-2 C22,4 8,6 0,0Z", colour, outline, sw * 0.8), px, py,
                         rot=-30 if side > 0 else 210))
    return "".join(out)


def bubbles(x, y, n, s=1.0):
    return "".join(circle(x + 6 * math.sin(k * 1.7), y - k * 26 * s, (3 + (k % 3) * 1.5) * s, "#ffffff", "#bfefff", 1.5,
                          'fill-opacity="0.25" stroke-opacity="0.9"') for k in range(n))


def bck_sea_far():
    w, h, at = WIDE, 575, 260
    d = Doc(w, h)
    d.add(water_band(d, w, 0, h, at))
    r = rng(41)

    def reef(doc):
        out = []
        # Distant kelp and coral, blue with depth and without outlines.
        for k in range(14):
            x = k * w / 14 + r.uniform(0, 50)
            out.append(kelp(x, 400, r.uniform(120, 200), "#2d7fa8", r.uniform(0, 6), "#2d7fa8", 0))
        for k in range(9):
            x = k * w / 9 + r.uniform(0, 80)
            if k % 2:
                out.append(branch_coral(x, 360, r.uniform(0.9, 1.3), "#3a8db5"))
            else:
                out.append(fan_coral(x, 364, r.uniform(0.8, 1.2), "#357fae"))
        return "".join(out)

    d.tiled(reef)
    d.add(path(ridge(w, 350, [(3, 12, 0.4), (7, 8, 1.3), (15, 4, 2.2)], h), "#1f6a96"))
    d.add(path(ridge(w, 372, [(4, 8, 2.0), (11, 5, 0.1)], h), "#1a5c85"))
    return d


def bck_sea_middle():
    w, h, at = WIDE, 628, -14
    d = Doc(w, h)
    # Opaque from the surface down to row 300, then fading out by row 430 so
    # the reef of the far layer shows through.
    d.add(water_band(d, w, 0, 300, at))
    d.add(water_band(d, w, 300, 130, at, alpha=lambda row: max(0.0, 1 - (row - 300) / 130)))
    rays = d.lin((0, "#ffffff", 0.28), (1, "#ffffff", 0), x1=0, y1=0, x2=0, y2=460, user=True)
    r = rng(43)

    def light(doc):
        out = []
        for k in range(6):
            x = k * w / 6 + r.uniform(0, 120)
            wd = r.uniform(40, 90)
            out.append(poly([(x, 0), (x + wd, 0), (x + wd + 200, 460), (x + 150, 460)], rays))
        # The rippled underside of the surface.
        for k in range(26):
            x = k * w / 26 + r.uniform(0, 20)
            y = r.uniform(26, 60)
            out.append(path(f"M{f(x)},{f(y)} q12,-6 24,0 q12,6 24,0", None, "#e9fbff", 3, 'opacity="0.75"'))
        for k in range(7):
            out.append(bubbles(k * w / 7 + r.uniform(0, 100), r.uniform(260, 560), 5, r.uniform(0.8, 1.2)))
        return "".join(out)

    d.tiled(light)
    top = [(5, 4, 0.2), (13, 2, 1.1), (29, 1, 2.0)]
    d.add(path(ridge(w, 22, top, -4), "#c8f4ff", extra='opacity="0.9"'))

    def plants(doc):
        out = []
        for k in range(10):
            x = k * w / 10 + r.uniform(0, 80)
            colour = "#4fae5a" if k % 2 else "#3f9a6a"
            out.append(kelp(x, h + 6, r.uniform(150, 230), colour, r.uniform(0, 6)))
        for k in range(5):
            x = k * w / 5 + r.uniform(40, 160)
            out.append(branch_coral(x, h + 4, r.uniform(0.8, 1.0), "#ff7f9e", INK, 5) if k % 2 else
                       fan_coral(x, h + 4, r.uniform(0.7, 0.9), "#ffb347", INK, 3))
        return "".join(out)

    d.tiled(plants)
    return d


def bck_sea_ground():
    w, h = GROUND_W, 180
    d = Doc(w, h)
    sand = d.lin((0, "#fbe6b0"), (0.3, "#f0cf8a"), (1, "#c99a5c"), x1=0, y1=0, x2=0, y2=180, user=True)
    top_terms = [(9, 4, 0.3), (23, 2, 1.4), (51, 1, 0.9)]
    d.add(path(ridge(w, 14, top_terms, h + 4), sand, INK, 4))
    clip = d.clip(path(ridge(w, 14, top_terms, h + 4), "#000"))
    r = rng(47)
    inner = []
    for k in range(40):  # ripples
        x = k * w / 40 + r.uniform(0, 20)
        y = r.uniform(36, 160)
        inner.append(path(f"M{f(x)},{f(y)} q16,-6 32,0 q16,6 32,0", None, "#dcb270", 3, 'opacity="0.8"'))
    for k in range(50):  # pebbles
        x = k * w / 50 + r.uniform(0, 30)
        inner.append(ellipse(x, r.uniform(40, 170), r.uniform(4, 8), r.uniform(3, 5), "#b8895a", "#7a5430", 1.5))
    d.add(group(wrapped("".join(inner), w), extra=f'clip-path="{clip}"'))
    things = []
    for k in range(10):  # shells and starfish on the floor
        x = k * w / 10 + 60
        y = ridge_y(w, 14, top_terms, x) + 22
        if k % 2:
            things.append(group(path("M0,-11 L3,-3 L11,-3 L5,2 L7,10 L0,5 L-7,10 L-5,2 L-11,-3 L-3,-3Z", "#ff8a5c", INK, 2.2), x, y, rot=k * 17))
        else:
            things.append(path(f"M{x - 10},{f(y + 4)} Q{x},{f(y - 16)} {x + 10},{f(y + 4)}Z", "#fff0e0", INK, 2.2) +
                          path(f"M{x},{f(y + 4)} L{x},{f(y - 9)} M{x - 5},{f(y + 4)} L{x - 3},{f(y - 6)} M{x + 5},{f(y + 4)} L{x + 3},{f(y - 6)}",
                               None, "#d8b8a0", 1.5))
    for k in range(24):  # seaweed tufts on the edge
        x = k * w / 24 + 30
        y = ridge_y(w, 14, top_terms, x) + 4
        things.append(path(f"M{x - 6},{f(y)} q-4,-8 0,-13 M{x},{f(y)} q4,-8 0,-14 M{x + 6},{f(y)} q4,-6 1,-12",
                           None, INK, 6) + path(f"M{x - 6},{f(y)} q-4,-8 0,-13 M{x},{f(y)} q4,-8 0,-14 M{x + 6},{f(y)} q4,-6 1,-12",
                                                None, "#3fbf7f", 3))
    d.add(wrapped("".join(things), w))
    return d


def cloud(x, y, s):
    puffs = [(-40, 8, 22), (-14, -8, 30), (18, -14, 34), (48, 2, 24), (6, 10, 26)]
    return (ellipse(x + 4 * s, y + 20 * s, 64 * s, 11 * s, "#cfeaff") +
            "".join(circle(x + dx * s, y + dy * s, r * s, "#ffffff") for dx, dy, r in puffs))


def island(x, base, s):
    out = [path(f"M{f(x - 90 * s)},{f(base)} Q{f(x - 40 * s)},{f(base - 46 * s)} {f(x + 10 * s)},{f(base - 40 * s)} "
                f"Q{f(x + 60 * s)},{f(base - 34 * s)} {f(x + 96 * s)},{f(base)}Z", "#6cc46a", "#3f8f4a", 2.5 * s)]
    out.append(path(f"M{f(x - 96 * s)},{f(base)} Q{f(x)},{f(base - 10 * s)} {f(x + 100 * s)},{f(base)}Z", "#f6e3a6"))
    for px, tilt in ((-20, -8), (26, 10)):
        tx, ty = x + px * s, base - 40 * s
        top = (tx + tilt * 2 * s, ty - 56 * s)
        out.append(path(f"M{f(tx)},{f(ty)} Q{f(tx + tilt * s)},{f(ty - 30 * s)} {f(top[0])},{f(top[1])}", None, "#8a5a32", 5 * s))
        for a in (-170, -130, -50, -10, -90):
            out.append(group(path("M0,0 C10,-10 30,-10 42,4 C28,-2 12,0 0,0Z", "#3f9a3a", "#2f7a2a", 1.5 * s),
                             *top, rot=a + 80, sx=s))
    return "".join(out)


HORIZON = 470


def bck_surface_far():
    w, h = WIDE, 575
    d = Doc(w, h)
    d.add(band(d, w, 0, HORIZON, [(0, "#2f9cf0"), (0.6, "#84cdfb"), (1, "#d6f2ff")]))
    d.add(band(d, w, HORIZON, h, [(0, "#57b4ec"), (1, "#2f8fd6")]))
    glow = d.rad((0, "#fffbe6", 1), (0.3, "#fff4c2", 0.6), (1, "#fff4c2", 0))

    def sky(doc):
        out = [circle(1120, 120, 170, glow), circle(1120, 120, 48, "#fffbe8")]
        for x, y, s in ((160, 110, 1.2), (520, 60, 0.9), (820, 170, 1.1), (1300, 250, 0.8), (380, 260, 0.7)):
            out.append(cloud(x, y, s))
        out.append(island(300, HORIZON + 2, 1.0))
        out.append(island(960, HORIZON + 2, 0.6))
        # A little sail far out.
        out.append(poly([(640, HORIZON - 2), (652, HORIZON - 34), (664, HORIZON - 2)], "#ffffff", "#5a7a9a", 2))
        out.append(path(f"M630,{HORIZON - 2} L672,{HORIZON - 2} L666,{HORIZON + 4} L636,{HORIZON + 4}Z", "#e05a4a"))
        return "".join(out)

    d.tiled(sky)
    d.add(rect(-2, HORIZON - 1, w + 4, 3, 0, "#eaf8ff", extra='opacity="0.8"'))
    return d


def bck_surface_middle():
    w, h = WIDE, 628
    d = Doc(w, h)
    d.add(band(d, w, 0, h, [(0, "#5ab8ee"), (0.3, "#2f93da"), (1, "#16609e")]))
    r = rng(53)

    def glints(doc):
        # Wave glints, small and dense near the horizon, larger nearer.
        out = []
        for row in range(12):
            y = 6 + row * row * 1.6 + row * 6
            s = 0.4 + row * 0.13
            n = 24 - row
            for k in range(n):
                x = k * w / n + r.uniform(0, w / n)
                out.append(path(f"M{f(x)},{f(y)} q{f(8 * s)},{f(-5 * s)} {f(16 * s)},0 q{f(8 * s)},{f(5 * s)} {f(16 * s)},0",
                                None, "#e6f8ff", 2 + s, f'opacity="{f(0.8 - row * 0.03)}"'))
        for k in range(10):
            out.append(sparkle(k * w / 10 + r.uniform(0, 100), r.uniform(10, 150), r.uniform(4, 8), "#ffffff", 'opacity="0.85"'))
        return "".join(out)

    d.tiled(glints)
    d.add(rect(-2, 0, w + 4, 3, 0, "#d6f2ff", extra='opacity="0.8"'))
    return d


def bck_surface_ground():
    w, h = GROUND_W, 180
    d = Doc(w, h)
    # Scalloped crests: |sin| has rounded tops and sharp troughs, and 64 whole
    # periods across the width repeat cleanly.
    crest = []
    for i in range(-8, w + 9, 4):
        crest.append((i, 16 - 9 * abs(math.sin(math.pi * 64 * i / w)) - 2 * math.sin(2 * math.pi * 5 * i / w)))
    outline = f"M-8,{h + 4} " + " ".join(f"L{x},{f(y)}" for x, y in crest) + f" L{w + 8},{h + 4}Z"
    body = d.lin((0, "#6fd2fa", 0.72), (0.2, "#3fb0ec", 0.82), (0.45, "#2a8fd4", 1), (1, "#15609f", 1), x1=0, y1=0, x2=0, y2=180, user=True)
    d.add(path(outline, body))
    d.add(path("M" + " L".join(f"{x},{f(y)}" for x, y in crest), None, "#ffffff", 5, 'opacity="0.95"'))
    d.add(path("M" + " L".join(f"{x},{f(y + 3)}" for x, y in crest),
               None, "#1f7fc0", 2, 'opacity="0.8"'))
    r = rng(59)
    marks = []
    for k in range(60):  # foam streaks and glints in the water
        x = k * w / 60 + r.uniform(0, 20)
        y = r.uniform(36, 170)
        s = 0.8 + y / 160
        marks.append(path(f"M{f(x)},{f(y)} q{f(10 * s)},{f(-5 * s)} {f(20 * s)},0 q{f(10 * s)},{f(5 * s)} {f(20 * s)},0",
                          None, "#dff6ff", 3, 'opacity="0.7"'))
    for k in range(14):
        marks.append(sparkle(k * w / 14 + r.uniform(0, 60), r.uniform(30, 100), r.uniform(4, 7), "#ffffff", 'opacity="0.9"'))
    d.add(wrapped("".join(marks), w))
    return d


run({"bck_sea_far": bck_sea_far, "bck_sea_middle": bck_sea_middle, "bck_sea_ground": bck_sea_ground,
     "bck_surface_far": bck_surface_far, "bck_surface_middle": bck_surface_middle,
     "bck_surface_ground": bck_surface_ground})
