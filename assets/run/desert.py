"""The ostrich's desert world: warm sky with mesas, golden dunes, the sand
ground strip. Every layer wraps (Doc.tiled, whole-period waves).

Screen rows (world table): far at y 0 (575 rows), middle at y 140 (628 rows),
ground at y 628 (180 rows, the ostrich's feet on its row 16).
"""
from _kit import (INK, Doc, band, circle, ellipse, f, group, path, rect, ridge, ridge_y, rng, run, shade,
                  smooth, wrapped)

WIDE = 1365
GROUND_W = 2048


def mesa(x, base, w, h, fill, shadow, cap):
    """A flat-topped butte standing on base."""
    top = base - h
    body = (f"M{f(x - w / 2 - 18)},{f(base)} L{f(x - w / 2)},{f(top + 10)} Q{f(x - w / 2 + 2)},{f(top)} {f(x - w / 2 + 12)},{f(top)} "
            f"L{f(x + w / 2 - 12)},{f(top)} Q{f(x + w / 2 - 2)},{f(top)} {f(x + w / 2)},{f(top + 10)} L{f(x + w / 2 + 22)},{f(base)}Z")
    out = [path(body, fill)]
    out.append(path(f"M{f(x + w * 0.12)},{f(top + 2)} L{f(x + w / 2 - 4)},{f(top + 2)} L{f(x + w / 2 + 22)},{f(base)} "
                    f"L{f(x + w * 0.2)},{f(base)}Z", shadow))
    out.append(rect(x - w / 2 + 4, top, w - 8, 6, 3, cap))
    for k in range(1, 4):  # rock strata
        yy = top + h * k / 4
        out.append(path(f"M{f(x - w / 2 + 4 - 4 * k)},{f(yy)} L{f(x + w / 2 + 5 * k)},{f(yy)}", None, shadow, 3, 'opacity="0.6"'))
    return "".join(out)


def small_cactus(x, y, s, colour="#5aa83f"):
    out = [rect(x - 6 * s, y - 52 * s, 12 * s, 54 * s, 6 * s, colour, INK, 2.5 * s)]
    out.append(path(f"M{f(x - 5 * s)},{f(y - 26 * s)} L{f(x - 18 * s)},{f(y - 26 * s)} L{f(x - 18 * s)},{f(y - 40 * s)}",
                    None, INK, 10 * s))
    out.append(path(f"M{f(x - 5 * s)},{f(y - 26 * s)} L{f(x - 18 * s)},{f(y - 26 * s)} L{f(x - 18 * s)},{f(y - 40 * s)}",
                    None, colour, 5 * s))
    out.append(path(f"M{f(x + 5 * s)},{f(y - 18 * s)} L{f(x + 16 * s)},{f(y - 18 * s)} L{f(x + 16 * s)},{f(y - 34 * s)}",
                    None, INK, 10 * s))
    out.append(path(f"M{f(x + 5 * s)},{f(y - 18 * s)} L{f(x + 16 * s)},{f(y - 18 * s)} L{f(x + 16 * s)},{f(y - 34 * s)}",
                    None, colour, 5 * s))
    out.append(rect(x - 2 * s, y - 48 * s, 3 * s, 44 * s, 1.5 * s, "#a6e36a", extra='opacity="0.6"'))
    return "".join(out)


def rock(x, y, s, fill="#c98a5a"):
    d = smooth([(x - 22 * s, y), (x - 18 * s, y - 12 * s), (x - 4 * s, y - 20 * s), (x + 14 * s, y - 16 * s), (x + 24 * s, y)])
    return path(d, fill, INK, 3 * s) + ellipse(x - 6 * s, y - 13 * s, 7 * s, 3 * s, "#ffffff", extra='opacity="0.35"')


def bck_ostrich_far():
    w, h = WIDE, 575
    d = Doc(w, h)
    d.add(band(d, w, 0, h, [(0, "#ff9f4a"), (0.45, "#ffc874"), (0.8, "#ffe7b0"), (1, "#fff3d6")]))
    glow = d.rad((0, "#fffbe6", 1), (0.3, "#fff0b0", 0.6), (1, "#ffe08a", 0))

    def sky(doc):
        out = [circle(330, 150, 190, glow), circle(330, 150, 58, "#fff6d2")]
        for x, y, l in ((120, 80, 150), (620, 120, 220), (980, 60, 160), (1220, 170, 200)):
            out.append(ellipse(x, y, l / 2, 9, "#fff1e0", extra='opacity="0.8"'))
            out.append(ellipse(x + l * 0.15, y + 12, l * 0.35, 6, "#ffd9b0", extra='opacity="0.8"'))
        for x, base, mw, mh in ((150, 470, 170, 120), (520, 470, 120, 90), (820, 470, 220, 150), (1180, 470, 140, 105)):
            out.append(mesa(x, base, mw, mh, "#e8a486", "#d08a72", "#f4bea0"))
        for x, base, mw, mh in ((330, 520, 140, 100), (1000, 520, 110, 80)):
            out.append(mesa(x, base, mw, mh, "#d7896a", "#bd705a", "#e9a686"))
        return "".join(out)

    d.tiled(sky)
    d.add(path(ridge(w, 505, [(3, 8, 0.3), (8, 4, 1.2)], h), "#efc08a"))
    d.add(band(d, w, 420, h, [(0, "#fff3d6", 0), (1, "#fff3d6", 0.55)]))
    return d


def bck_ostrich_middle():
    w, h = WIDE, 628
    d = Doc(w, h)
    back_terms = [(2, 26, 1.0), (5, 16, 0.2), (9, 6, 2.0)]
    front_terms = [(3, 24, 2.4), (7, 10, 0.8), (12, 4, 0.1)]
    back = d.lin((0, "#ffd88a"), (1, "#f0b65e"), x1=0, y1=220, x2=0, y2=420, user=True)
    front = d.lin((0, "#ffe09a"), (0.5, "#f6c36c"), (1, "#e4a04e"), x1=0, y1=300, x2=0, y2=628, user=True)
    d.add(path(ridge(w, 270, back_terms, h), back, "#d99a4e", 3))
    # Shade on the dunes' lee sides: the same crest lowered and shifted.
    lee = d.clip(path(ridge(w, 270, back_terms, h), "#000"))
    d.add(group(path(ridge(w, 292, [(k, a, ph + 0.5) for k, a, ph in back_terms], h), "#e7a855", extra='opacity="0.55"'),
                extra=f'clip-path="{lee}"'))
    r = rng(31)

    def back_things(doc):
        out = []
        for k in range(7):
            x = k * w / 7 + r.uniform(20, 120)
            out.append(small_cactus(x, ridge_y(w, 270, back_terms, x) + 10, r.uniform(0.55, 0.75), "#6cae45"))
        return "".join(out)

    d.tiled(back_things)
    d.add(path(ridge(w, 350, front_terms, h), front, "#d99a4e", 3.5))
    lee2 = d.clip(path(ridge(w, 350, front_terms, h), "#000"))
    d.add(group(path(ridge(w, 376, [(k, a, ph + 0.6) for k, a, ph in front_terms], h), "#eaae5c", extra='opacity="0.5"'),
                extra=f'clip-path="{lee2}"'))

    def front_things(doc):
        out = []
        for x in (160, 610, 1050):
            out.append(small_cactus(x, ridge_y(w, 350, front_terms, x) + 16, 1.0))
        for x in (380, 860, 1260):
            out.append(rock(x, ridge_y(w, 350, front_terms, x) + 18, 1.0))
        # Ripples in the sand.
        for k in range(18):
            x = k * w / 18 + 20
            y = ridge_y(w, 350, front_terms, x) + 50 + (k % 3) * 26
            out.append(path(f"M{f(x - 30)},{f(y)} q30,-8 60,0", None, "#e5a553", 3, 'opacity="0.7"'))
        return "".join(out)

    d.tiled(front_things)
    return d


def bck_ostrich_ground():
    w, h = GROUND_W, 180
    d = Doc(w, h)
    sand = d.lin((0, "#ffe3a0"), (0.25, "#f7cc7a"), (1, "#d99a4e"), x1=0, y1=0, x2=0, y2=180, user=True)
    top_terms = [(12, 2.5, 0.4), (31, 1.5, 1.9), (57, 1.0, 0.6)]
    d.add(path(ridge(w, 7, top_terms, h + 4), sand, INK, 4))
    clip = d.clip(path(ridge(w, 7, top_terms, h + 4), "#000"))
    r = rng(17)
    inner = []
    # Strata of packed sand across the face, as whole-period waves.
    for k, (base, colour) in enumerate(((52, "#eab565"), (92, "#dfa356"), (134, "#cf9048"))):
        inner.append(path(ridge(w, base, [(8 + k * 3, 4, k), (21, 2, 1 + k)], h + 4), colour, extra='opacity="0.75"'))
        inner.append(path(" ".join(f"M{x},{f(ridge_y(w, base, [(8 + k * 3, 4, k), (21, 2, 1 + k)], x))} l40,0"
                                   for x in range(0, w, 128)), None, "#fff0c8", 2.5, 'opacity="0.5"'))
    for k in range(70):  # pebbles, laid out on a grid so they repeat
        x = k * w / 70 + r.uniform(0, 20)
        y = r.uniform(34, 170)
        rr = r.uniform(3, 7)
        inner.append(ellipse(x, y, rr * 1.4, rr, shade("#b87a44", r.uniform(-0.2, 0.2)), "#7a4a24", 1.5))
    for k in range(16):  # cracks in the dry crust
        x = k * w / 16 + 50
        inner.append(path(f"M{x},{40 + (k % 3) * 30} l12,10 l-6,12 l14,8 M{x + 12},{50 + (k % 3) * 30} l12,-6",
                          None, "#b27a3e", 2.2, 'opacity="0.8"'))
    d.add(group(wrapped("".join(inner), w), extra=f'clip-path="{clip}"'))
    # Little dry tufts on the edge; the ostrich's feet land on row 16.
    for k in range(24):
        x = k * w / 24 + 40
        y = ridge_y(w, 7, top_terms, x) + 4
        d.add(path(f"M{x - 8},{f(y)} q2,-12 -2,-18 M{x},{f(y)} q0,-14 4,-20 M{x + 7},{f(y)} q4,-10 10,-12",
                   None, "#9a7a2e", 3))
    d.add(path(" ".join(f"M{x},{f(ridge_y(w, 7, top_terms, x) + 6)} l60,0" for x in range(30, w, 160)),
               None, "#fff3cc", 3, 'opacity="0.8"'))
    return d


run({"bck_ostrich_far": bck_ostrich_far, "bck_ostrich_middle": bck_ostrich_middle,
     "bck_ostrich_ground": bck_ostrich_ground})
