"""The four runners and the chicken, drawn once here for every menu and story
picture so they look the same wherever they appear.

Each function returns SVG in a local frame: x to the right, y down, the origin
between the creature's feet on the ground line (the fish: the centre of its
body), about 200 units tall. Callers place and scale the group.
"""
import math

from _art import INK, circle, ellipse, eye, group, path, poly, rect, shade

PENGUIN_BODY = "#243b5e"
OSTRICH_BODY = "#4b3427"
OSTRICH_SKIN = "#f4a6a0"
KIWI_BODY = "#8c5a2e"
FISH_BODY = "#ff8c2b"
BEAK = "#ffa62b"


def _feet(doc, xs, y, colour=BEAK, w=22, h=9):
    return "".join(ellipse(x, y, w, h, colour, INK, 4) for x in xs)


def penguin(doc, flap=0.0, blink=0.0, squash=0.0, look=(0.25, 0.05), mood="happy",
            cheeks=True, belly_tint="#fffaf0", arm_angle=None, tuft=True):
    """flap: -1..1 flipper swing; squash: body squash (-0.1..0.1); arm_angle sets
    the flippers' swing in degrees instead (180 holds them straight up)."""
    sy = 1 - squash
    sx = 1 + squash * 0.7
    body = doc.lin((0, shade(PENGUIN_BODY, 0.35)), (1, shade(PENGUIN_BODY, -0.35)), x1=0.2, y1=0, x2=0.8, y2=1)
    out = [_feet(doc, (-24, 24), -4)]
    a = 34 + 22 * flap if arm_angle is None else arm_angle
    fl = path("M0,0 C14,10 22,44 14,70 C8,78 -2,70 -6,56 C-10,34 -8,12 0,0Z", shade(PENGUIN_BODY, -0.2), INK, 4.5)
    inner = []
    inner.append(group(fl, -50, -122, rot=a))
    inner.append(group(group(fl, rot=a), 50, -122, sx=-1, sy=1))
    inner.append(ellipse(0, -92, 64, 88, body, INK, 5))
    inner.append(ellipse(0, -74, 45, 64, belly_tint, None))
    inner.append(ellipse(-14, -60, 16, 26, "#ffffff", extra='opacity="0.5"'))
    # head markings: white mask around the eyes
    inner.append(ellipse(-20, -130, 21, 20, belly_tint))
    inner.append(ellipse(20, -130, 21, 20, belly_tint))
    if mood == "strain":
        inner.append(eye(-19, -130, 13, look=(0, 0.2), closed=0.55, lid=PENGUIN_BODY))
        inner.append(eye(19, -130, 13, look=(0, 0.2), closed=0.55, lid=PENGUIN_BODY))
    else:
        inner.append(eye(-19, -131, 14, look=look, closed=blink, lid=PENGUIN_BODY))
        inner.append(eye(19, -131, 14, look=look, closed=blink, lid=PENGUIN_BODY))
    if cheeks:
        inner.append(ellipse(-36, -108, 10, 6, "#ff8fa3", extra='opacity="0.8"'))
        inner.append(ellipse(36, -108, 10, 6, "#ff8fa3", extra='opacity="0.8"'))
    inner.append(path("M-14,-114 Q0,-122 14,-114 Q8,-96 0,-94 Q-8,-96 -14,-114Z", BEAK, INK, 4))
    inner.append(path("M-12,-112 Q0,-118 12,-112", None, "#fff2c0", 2.5))
    if mood == "strain":
        inner.append(path("M-34,-150 L-8,-142 M34,-150 L8,-142", None, INK, 5))
    # crest tuft
    if tuft:
        inner.append(path("M-6,-178 Q0,-196 8,-186 Q4,-182 10,-176", None, INK, 5))
    out.append(group("".join(inner), sx=sx, sy=sy))
    return "".join(out)


def ostrich(doc, stride=0.0, blink=0.0, neck=0.0, look=(0.35, 0.0), flap=0.0):
    """stride: -1..1 leg swing; neck: -1..1 head bob."""
    out = []
    skin = OSTRICH_SKIN
    # legs: hips at (+-12,-78); knees bend backward (to the left)
    for side, ph in ((-1, 1), (1, -1)):
        s = stride * ph
        hx, hy = 6 * side, -80
        fx = 14 * side + 26 * s
        fy = -4 if s <= 0.3 else -4 - 14 * (s - 0.3)
        kx = (hx + fx) / 2 - 16
        ky = -42
        out.append(path(f"M{hx},{hy} L{kx:.1f},{ky} L{fx:.1f},{fy:.1f}", None, INK, 13))
        out.append(path(f"M{hx},{hy} L{kx:.1f},{ky} L{fx:.1f},{fy:.1f}", None, skin, 6.5))
        out.append(ellipse(fx + 8, fy + 1, 14, 6, skin, INK, 3.5))
    body = doc.rad((0, shade(OSTRICH_BODY, 0.35)), (1, shade(OSTRICH_BODY, -0.35)), cx=0.45, cy=0.35, r=0.7)
    fluff = ("M-66,-102 C-80,-130 -50,-150 -20,-142 C0,-158 40,-150 52,-132 C74,-128 76,-100 60,-88 "
             "C56,-68 20,-62 0,-70 C-20,-60 -56,-66 -58,-84 C-72,-86 -76,-96 -66,-102Z")
    out.append(path(fluff, body, INK, 5))
    # white tail plumes at the back
    out.append(path("M-60,-118 C-86,-130 -92,-108 -76,-100 C-94,-96 -88,-76 -66,-86 C-62,-98 -60,-108 -60,-118Z",
                    "#fffaf0", INK, 4))
    w = 14 * flap
    out.append(path(f"M-16,-116 C4,{-136 - w:.1f} 40,{-130 - w:.1f} 48,{-108 - w * 0.4:.1f} "
                    f"Q40,-100 34,-106 Q28,-96 20,-104 Q12,-94 4,-104 Q-6,-98 -16,-116Z",
                    shade(OSTRICH_BODY, 0.3), INK, 4))
    # neck to head
    hx, hy = 34, -186 + 6 * neck
    out.append(path(f"M24,-128 C40,-150 18,-170 {hx - 4},{hy + 16}", None, INK, 17))
    out.append(path(f"M24,-128 C40,-150 18,-170 {hx - 4},{hy + 16}", None, skin, 10))
    out.append(circle(hx, hy, 23, skin, INK, 4.5))
    out.append(path(f"M{hx + 14},{hy - 2} Q{hx + 44},{hy + 2} {hx + 16},{hy + 12}Z", BEAK, INK, 3.5))
    out.append(eye(hx + 2, hy - 5, 11, look=look, closed=blink, lid=skin))
    # lashes and a little tuft of hair
    out.append(path(f"M{hx - 6},{hy - 16} l-4,-6 M{hx},{hy - 18} l0,-7 M{hx + 7},{hy - 17} l4,-6", None, INK, 2.5))
    out.append(path(f"M{hx - 10},{hy - 20} q4,-16 12,-6 q4,-12 10,0", None, INK, 4))
    out.append(ellipse(hx - 10, hy + 8, 6, 4, "#ff6f8a", extra='opacity="0.7"'))
    return "".join(out)


def kiwi(doc, step=0.0, blink=0.0, squash=0.0, look=(0.3, 0.05), sweat=False, strain=False):
    out = []
    for side, ph in ((-1, 1), (1, -1)):
        s = step * ph
        hx = 10 + 16 * side
        fx = hx + 12 * s
        fy = -4 - (6 * s if s > 0 else 0)
        out.append(path(f"M{hx},-30 L{fx:.1f},{fy:.1f}", None, INK, 11))
        out.append(path(f"M{hx},-30 L{fx:.1f},{fy:.1f}", None, "#e9b872", 5))
        out.append(path(f"M{fx - 12:.1f},{fy + 2:.1f} L{fx + 16:.1f},{fy + 2:.1f} M{fx:.1f},{fy:.1f} "
                        f"L{fx + 10:.1f},{fy - 6:.1f}", None, INK, 9))
        out.append(path(f"M{fx - 12:.1f},{fy + 2:.1f} L{fx + 16:.1f},{fy + 2:.1f} M{fx:.1f},{fy:.1f} "
                        f"L{fx + 10:.1f},{fy - 6:.1f}", None, "#e9b872", 4))
    sy = 1 - squash
    body = doc.rad((0, shade(KIWI_BODY, 0.4)), (1, shade(KIWI_BODY, -0.35)), cx=0.4, cy=0.3, r=0.75)
    inner = [ellipse(-4, -78, 74, 56, body, INK, 5)]
    # fuzzy feather strokes
    for k in range(14):
        a = math.radians(200 + k * 11)
        x = -4 + 58 * math.cos(a)
        y = -78 + 40 * math.sin(a)
        inner.append(path(f"M{x:.1f},{y:.1f} q{4 * math.cos(a + 1.2):.1f},{4 * math.sin(a + 1.2):.1f} "
                          f"{9 * math.cos(a + 0.4):.1f},{9 * math.sin(a + 0.4):.1f}", None,
                          shade(KIWI_BODY, -0.3), 2.5))
    # head bump and a long curved beak
    inner.append(circle(46, -100, 30, body, None))
    inner.append(path("M60,-96 C96,-92 122,-70 132,-44 C118,-62 92,-80 58,-84Z", "#f2d49b", INK, 4))
    if strain:
        inner.append(path("M40,-110 l14,4 M52,-118 l-2,10", None, INK, 4))
        inner.append(eye(50, -106, 8, look=(0.2, 0.1), closed=0.6, lid=KIWI_BODY))
    else:
        inner.append(eye(50, -108, 9, look=look, closed=blink, lid=KIWI_BODY))
    inner.append(ellipse(34, -90, 8, 5, "#ff8fa3", extra='opacity="0.7"'))
    out.append(group("".join(inner), sy=sy, sx=1))
    if sweat:
        from _art import sweat_drop
        out.append(sweat_drop(28, -140, 7))
    return "".join(out)


def fish(doc, tail=0.0, fin=0.0, blink=0.0, look=(0.3, 0.0), mouth="smile", pectoral=True):
    """Centred on its body; faces right. tail, fin: -1..1."""
    body = doc.lin((0, "#ffd06b"), (0.45, FISH_BODY), (1, "#e0531f"), x1=0, y1=0, x2=0, y2=1)
    out = []
    t = 10 * tail
    out.append(path(f"M-62,0 C-80,{-8 + t:.1f} -96,{-42 + t:.1f} -104,{-46 + t:.1f} "
                    f"C-96,{-16 + t:.1f} -96,{16 + t:.1f} -104,{46 + t:.1f} C-94,{42 + t:.1f} -80,{8 + t:.1f} -62,0Z",
                    "#ff5d73", INK, 5))
    out.append(path("M-20,-50 C-6,-86 30,-84 40,-52Z", "#ff5d73", INK, 4.5))
    out.append(ellipse(0, 0, 72, 54, body, INK, 5))
    for k in range(3):
        x = -34 + 20 * k
        out.append(path(f"M{x},-22 q10,10 0,22 M{x},8 q10,10 0,22", None, "#e0531f", 3.5))
    out.append(ellipse(20, 30, 30, 14, "#fff0c8", extra='opacity="0.55"'))
    f2 = 16 * fin
    if pectoral:
        out.append(path(f"M2,6 C-8,{14 + f2:.1f} -26,{26 + f2:.1f} -36,{24 + f2 * 0.6:.1f} "
                        f"C-30,{14 + f2 * 0.4:.1f} -22,4 2,6Z", "#ff5d73", INK, 4))
        out.append(path(f"M-4,8 L-26,{20 + f2 * 0.8:.1f} M-2,8 L-18,{24 + f2 * 0.8:.1f}", None, "#c9344f", 2))
    out.append(eye(36, -12, 17, look=look, closed=blink, lid=FISH_BODY))
    if mouth == "smile":
        out.append(path("M50,18 Q60,26 68,14", None, INK, 4))
    elif mouth == "o":
        out.append(ellipse(62, 16, 6, 7, "#8b1d2c", INK, 3))
    out.append(ellipse(46, 6, 8, 5, "#ff6f8a", extra='opacity="0.6"'))
    return "".join(out)


def chicken(doc, flap=0.0, stomp=0.0, shout=0.0):
    """The angry chicken of the trophies screen. Origin at its feet."""
    out = []
    lift = 10 * stomp
    out.append(path(f"M-14,-36 L-18,{-4 - lift:.1f} M14,-36 L18,-4", None, INK, 10))
    out.append(path(f"M-14,-36 L-18,{-4 - lift:.1f} M14,-36 L18,-4", None, BEAK, 5))
    out.append(path(f"M-34,{-2 - lift:.1f} L-4,{-2 - lift:.1f} M-2,-2 L32,-2", None, INK, 9))
    out.append(path(f"M-34,{-2 - lift:.1f} L-4,{-2 - lift:.1f} M-2,-2 L32,-2", None, BEAK, 4))
    body = doc.rad((0, "#ffffff"), (1, "#e7dccb"), cx=0.4, cy=0.35, r=0.7)
    # tail feathers
    out.append(path("M-58,-92 C-86,-120 -92,-80 -84,-70 C-98,-74 -92,-50 -66,-60Z", "#f4efe6", INK, 4.5))
    out.append(path("M-60,-70 C-64,-116 -30,-150 10,-146 C56,-142 70,-96 56,-62 C44,-34 -40,-30 -60,-70Z",
                    body, INK, 5))
    a = -30 * flap
    wing = path("M0,0 C22,-8 46,4 48,22 C40,22 40,30 32,30 C30,36 16,36 8,28 C0,22 -4,10 0,0Z", "#efe6d6", INK, 4)
    out.append(group(wing, -26, -92, rot=a))
    # comb and wattle
    out.append(path("M-12,-146 C-18,-170 0,-170 0,-156 C4,-176 24,-172 18,-152 C30,-164 40,-148 24,-140Z",
                    RED_COMB, INK, 4))
    out.append(path("M36,-104 C46,-100 46,-84 38,-82 C30,-84 30,-98 36,-104Z", RED_COMB, INK, 3.5))
    # angry brows, eyes and an open beak
    out.append(eye(10, -118, 11, look=(0.2, 0.15)))
    out.append(eye(36, -118, 9, look=(0.2, 0.15)))
    out.append(path("M-4,-136 L22,-126 M26,-126 L46,-134", None, INK, 6))
    o = 6 * shout
    out.append(path(f"M44,-112 L72,{-104 - o:.1f} L46,-100Z", BEAK, INK, 3.5))
    out.append(path(f"M46,-98 L68,{-92 + o:.1f} L44,-92Z", shade(BEAK, -0.15), INK, 3.5))
    # steam puffs of rage
    if shout > 0.3:
        out.append(path("M-30,-160 q-8,-10 0,-18 q8,-8 0,-16", None, "#ffffff", 5, 'opacity="0.9"'))
        out.append(path("M50,-156 q8,-10 0,-18 q-8,-8 0,-16", None, "#ffffff", 5, 'opacity="0.9"'))
    return "".join(out)


RED_COMB = "#e63946"


def padlock(cx, cy, s, body="#ffcc33"):
    return (path(f"M{cx - 0.45 * s},{cy} L{cx - 0.45 * s},{cy - 0.35 * s} A{0.45 * s},{0.45 * s} 0 0 1 "
                 f"{cx + 0.45 * s},{cy - 0.35 * s} L{cx + 0.45 * s},{cy}", None, INK, 0.3 * s) +
            path(f"M{cx - 0.45 * s},{cy} L{cx - 0.45 * s},{cy - 0.35 * s} A{0.45 * s},{0.45 * s} 0 0 1 "
                 f"{cx + 0.45 * s},{cy - 0.35 * s} L{cx + 0.45 * s},{cy}", None, "#cfd8dc", 0.14 * s) +
            rect(cx - 0.7 * s, cy - 0.05 * s, 1.4 * s, 1.0 * s, 0.18 * s, body, INK, 0.12 * s) +
            circle(cx, cy + 0.35 * s, 0.13 * s, INK))
