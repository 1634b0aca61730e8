"""The four obstacles: ice pillar, cactus, mossy trunk and coral pillar.

Each picture stands upright with its anchor at the top-left corner. The top of
the picture is the obstacle's end that faces the gap: standing (rotation 0) it
is the top, hanging (rotation 180) the game turns it to be the lower end. The
land obstacles' lower part is never on screen, so it simply runs on; the sea
pillar also shows its other end (a single stands up from the bottom edge), so
it is capped at both ends.
"""
import math

from _kit import INK, OUTLINE, Doc, circle, ellipse, f, gloss, group, path, poly, rect, rng, run, smooth

SIZES = {  # name: (W, H); README.md explains the numbers
    "s_ice_object": (112, 600),
    "s_cactus_object": (140, 600),
    "s_jungle_object": (108, 600),
    "s_sea_object": (104, 560),
}


def s_ice_object():
    w, h = SIZES["s_ice_object"]
    d = Doc(w, h)
    x0, x1 = 10, w - 10
    r = rng(11)
    # Outline: a slightly wavy column with a rounded, chunky end and two short
    # points that stay inside the collision outline.
    left = [(x0 + 2 * math.sin(y / 37), y) for y in range(60, h + 20, 40)]
    right = [(x1 + 2 * math.sin(y / 29 + 1), y) for y in range(h + 20, 59, -40)]
    top = f"M{x0},{h + 20} L{x0},60 C{x0},18 {x0 + 20},6 {w / 2 - 14},8 L{w / 2 - 4},0 L{w / 2 + 8},9 C{x1 - 12},8 {x1},24 {x1},56 L{x1},{h + 20}Z"
    body = d.lin((0, "#f4fdff"), (0.35, "#bfeaff"), (0.75, "#7cc8f0"), (1, "#4d9fd6"), x1=0, y1=0, x2=1, y2=0)
    clip = d.clip(path(top, "#000"))
    inner = [rect(0, 0, w, h, 0, body)]
    # Facets: long pale and deep strips that catch the light.
    for k in range(7):
        x = x0 + 6 + k * 13 + r.uniform(-3, 3)
        y = r.uniform(40, 120)
        inner.append(poly([(x, y), (x + 8, y + 40), (x + 6 + r.uniform(-4, 4), h + 20), (x - 2, h + 20)],
                          "#ffffff" if k % 2 else "#5fb2e6", extra=f'opacity="{0.35 if k % 2 else 0.22}"'))
    # Cracks and trapped bubbles.
    for k in range(5):
        y = 90 + k * 105 + r.uniform(-20, 20)
        x = r.uniform(x0 + 14, x1 - 24)
        inner.append(path(f"M{f(x)},{f(y)} l{f(r.uniform(8, 14))},{f(r.uniform(10, 18))} l{f(r.uniform(-6, 6))},{f(r.uniform(12, 20))}",
                          None, "#ffffff", 2.5, 'opacity="0.8"'))
        inner.append(circle(r.uniform(x0 + 12, x1 - 12), y + 40, r.uniform(2.5, 4.5), "#ffffff", extra='opacity="0.6"'))
    inner.append(rect(x0 + 8, 20, 10, h, 5, "#ffffff", extra='opacity="0.55"'))
    # Frost at the end.
    inner.append(path(f"M{x0},40 C{x0 + 20},56 {x1 - 20},48 {x1},36 L{x1},0 L{x0},0Z", "#ffffff", extra='opacity="0.55"'))
    d.add(group("".join(inner), extra=f'clip-path="{clip}"'))
    d.add(path(top, None, INK, OUTLINE))
    d.add(gloss(x0 + 22, 30, 10, 5, rot=-20, opacity=0.9))
    return d


def s_cactus_object():
    w, h = SIZES["s_cactus_object"]
    d = Doc(w, h)
    cx = w / 2
    bw = 32  # half the trunk's width; the arms take the rest of the picture
    green = d.lin((0, "#8fdc5a"), (0.45, "#4fae3a"), (1, "#2f7d2a"), x1=0, y1=0, x2=1, y2=0)
    out = []
    # Two arms, bending toward the obstacle's end as a saguaro's do.
    for side, y in ((-1, 230), (1, 340)):
        root = cx + side * (bw - 6)
        outer = cx + side * (w / 2 - 4)
        inner_x = outer - side * 22
        arm = (f"M{f(root)},{y + 36} L{f(outer - side * 12)},{y + 36} Q{f(outer)},{y + 36} {f(outer)},{y + 22} "
               f"L{f(outer)},{y - 46} Q{f(outer)},{y - 58} {f((outer + inner_x) / 2)},{y - 58} "
               f"Q{f(inner_x)},{y - 58} {f(inner_x)},{y - 46} L{f(inner_x)},{y + 12} L{f(root)},{y + 12}Z")
        out.append(path(arm, green, INK, OUTLINE - 0.5))
        out.append(path(f"M{f((outer + inner_x) / 2)},{y - 46} L{f((outer + inner_x) / 2)},{y + 24}", None, "#2f7d2a", 3))
        out.append(path(f"M{f(inner_x + side * 5)},{y - 44} L{f(inner_x + side * 5)},{y + 8}", None, "#b6f07f", 2.2, 'opacity="0.6"'))
    trunk = f"M{cx - bw},{h + 20} L{cx - bw},{40} Q{cx - bw},6 {cx},6 Q{cx + bw},6 {cx + bw},40 L{cx + bw},{h + 20}Z"
    clip = d.clip(path(trunk, "#000"))
    inner = [rect(0, 0, w, h, 0, green)]
    for k in range(-2, 3):
        x = cx + k * 12.5
        inner.append(path(f"M{x},{26 + abs(k) * 6} L{x},{h + 20}", None, "#2f7d2a", 3.5, 'opacity="0.7"'))
        inner.append(path(f"M{x - 4},{30 + abs(k) * 6} L{x - 4},{h + 20}", None, "#b6f07f", 2, 'opacity="0.5"'))
    inner.append(rect(cx - bw + 6, 28, 8, h, 4, "#ffffff", extra='opacity="0.3"'))
    d.add(*out)
    d.add(group("".join(inner), extra=f'clip-path="{clip}"'))
    d.add(path(trunk, None, INK, OUTLINE))
    # Spines: small pale tufts of three along the ribs.
    r = rng(7)
    spines = []
    for y in range(44, h, 30):
        for k in (-1.5, 0.5) if (y // 30) % 2 else (-0.5, 1.5):
            x = cx + k * 12.5
            yy = y + r.uniform(-4, 4)
            spines.append(f"M{f(x)},{f(yy)} l-4,-3 M{f(x)},{f(yy)} l4,-3 M{f(x)},{f(yy)} l0,-5")
    d.add(path(" ".join(spines), None, "#fffbe0", 1.8, 'opacity="0.95"'))
    # A flower on the end, because a friendly desert has them.
    petals = "".join(ellipse(cx + 11 * math.cos(a), 14 + 7 * math.sin(a), 9, 6, "#ff6f9a", INK, 2.5,
                             rot=math.degrees(a)) for a in (math.pi * (0.9 + 0.3 * k) for k in range(5)))
    d.add(petals, circle(cx, 14, 6, "#ffd23f", INK, 2.5))
    return d


def s_jungle_object():
    w, h = SIZES["s_jungle_object"]
    d = Doc(w, h)
    x0, x1 = 10, w - 10
    bark = d.lin((0, "#b07a48"), (0.45, "#8a5a32"), (1, "#5a3a1f"), x1=0, y1=0, x2=1, y2=0)
    trunk = f"M{x0},{h + 20} L{x0},36 Q{x0 + 2},6 {w / 2},6 Q{x1 - 2},6 {x1},36 L{x1},{h + 20}Z"
    clip = d.clip(path(trunk, "#000"))
    r = rng(5)
    inner = [rect(0, 0, w, h, 0, bark)]
    # Bark grain and knots.
    for k in range(6):
        x = x0 + 10 + k * 15 + r.uniform(-3, 3)
        pts = [(x + 3 * math.sin(y / 60 + k), y) for y in range(30, h + 40, 40)]
        inner.append(path(smooth(pts, closed=False), None, "#4a2e16", 3, 'opacity="0.55"'))
    for k in range(3):
        y = 150 + k * 160 + r.uniform(-20, 20)
        x = r.uniform(x0 + 24, x1 - 24)
        inner.append(ellipse(x, y, 9, 13, "#5a3a1f", "#3a2410", 2.5) + ellipse(x - 2, y - 3, 4, 6, "#b07a48"))
    # Moss down the lit side.
    for k in range(9):
        y = 30 + k * 64 + r.uniform(-10, 10)
        inner.append(ellipse(x0 + 8, y, 16, 26, "#6fbf3f", extra='opacity="0.9"'))
        inner.append(ellipse(x0 + 4, y - 8, 8, 10, "#a6e36a", extra='opacity="0.8"'))
    inner.append(rect(x0 + 6, 20, 8, h, 4, "#ffffff", extra='opacity="0.18"'))
    # The cut end: pale wood rings.
    inner.append(ellipse(w / 2, 18, (x1 - x0) / 2 - 2, 12, "#e2b77a"))
    inner.append(ellipse(w / 2, 18, 26, 7, None, "#b8844a", 2.5) + ellipse(w / 2, 18, 12, 3.5, None, "#b8844a", 2.5))
    d.add(group("".join(inner), extra=f'clip-path="{clip}"'))
    d.add(path(trunk, None, INK, OUTLINE))
    # A vine winding round it with leaves.
    vine = []
    for y in range(60, h + 40, 8):
        vine.append((w / 2 + (x1 - x0) / 2 * 0.95 * math.sin(y / 46), y))
    d.add(path(smooth(vine, closed=False), None, INK, 8), path(smooth(vine, closed=False), None, "#3f8f29", 4))
    for k in range(8):
        y = 90 + k * 66
        x = w / 2 + (x1 - x0) / 2 * 0.95 * math.sin(y / 46)
        side = 1 if math.cos(y / 46) > 0 else -1
        leaf = path("M0,0 C6,-10 20,-12 28,-4 C20,6 8,8 0,0Z", "#5cbf3a", INK, 3) + path("M2,0 L22,-4", None, "#2f7d2a", 1.8)
        d.add(group(leaf, x, y, rot=-30 if side > 0 else 210))
    # Fern sprigs on the end.
    for a, dx in ((-60, -22), (-100, 6), (-130, 26)):
        frond = path("M0,0 C4,-14 14,-24 30,-28 C22,-18 12,-8 0,0Z", "#7bd24a", INK, 3)
        d.add(group(frond, w / 2 + dx * 0.6, 30, rot=a + 60))
    return d


def s_sea_object():
    w, h = SIZES["s_sea_object"]
    d = Doc(w, h)
    x0, x1 = 8, w - 8
    rock = d.lin((0, "#ff9ec4"), (0.45, "#d86aa8"), (1, "#8e3f86"), x1=0, y1=0, x2=1, y2=0)
    r = rng(3)
    right = [(x1 + 4 * math.sin(y / 27 + 2), y) for y in range(40, h - 39, 40)]
    left = [(x0 + 4 * math.sin(y / 33), y) for y in range(h - 40, 39, -40)]
    outline = ([(x0 + 12, 16), (w / 2, 6), (x1 - 12, 16)] + right +
               [(x1 - 12, h - 16), (w / 2, h - 6), (x0 + 12, h - 16)] + left)
    shape = smooth(outline)
    clip = d.clip(path(shape, "#000"))
    inner = [rect(0, 0, w, h, 0, rock)]
    # Pores and bumps of the coral.
    for k in range(46):
        x = r.uniform(x0 + 6, x1 - 6)
        y = r.uniform(10, h - 10)
        rr = r.uniform(3, 7)
        inner.append(circle(x, y, rr, "#7a2e72", extra='opacity="0.45"') + circle(x - rr * 0.3, y - rr * 0.3, rr * 0.45, "#ffc6e0", extra='opacity="0.5"'))
    inner.append(rect(x0 + 8, 20, 9, h - 40, 4.5, "#ffffff", extra='opacity="0.25"'))
    d.add(group("".join(inner), extra=f'clip-path="{clip}"'))
    d.add(path(shape, None, INK, OUTLINE))
    # Seaweed strands and barnacles along the sides.
    for k, y in enumerate(range(90, h - 60, 120)):
        side = -1 if k % 2 else 1
        base_x = w / 2 + side * (w / 2 - 12)
        weed = [(base_x, y), (base_x + side * 6, y - 20), (base_x - side * 2, y - 40), (base_x + side * 4, y - 58)]
        d.add(path(smooth(weed, closed=False), None, INK, 8), path(smooth(weed, closed=False), None, "#3fbf7f", 4))
    for k in range(6):
        y = 60 + k * 84
        x = x0 + 10 if k % 2 else x1 - 10
        d.add(circle(x, y, 7, "#f4efe6", INK, 2.5), circle(x, y, 2.5, INK))
    # A starfish near each end, so both ends look finished.
    for y, rot in ((40, 10), (h - 44, 190)):
        d.add(group(path("M0,-13 L3,-4 L12,-4 L5,2 L8,11 L0,6 L-8,11 L-5,2 L-12,-4 L-3,-4Z", "#ffb347", INK, 2.5), w / 2 + 16, y, rot=rot))
    return d


run({"s_ice_object": s_ice_object, "s_cactus_object": s_cactus_object,
     "s_jungle_object": s_jungle_object, "s_sea_object": s_sea_object})
