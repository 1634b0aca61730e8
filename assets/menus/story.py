"""The story's actors, one generator for all of them: `story.py NAME` prints the
drawing of sprite NAME.

Positions in the comments are page coordinates (0, 0 at the page picture's
top-left); every anchor is chosen so that the places the story puts its actors
at line up with the page pictures drawn in story_pages.py.
"""
import math
import sys

import _creatures as C
from _art import (INK, Doc, circle, ellipse, eye, group, line, path, poly, rect, rounded_star_path,
                  shade, sparkle, star, sweat_drop, text)

PB = C.PENGUIN_BODY
FACE = "#fffaf0"


# --- page 1 ---------------------------------------------------------------------
# The penguin stands with its feet on the page's bottom edge at x 111 and holds
# the flyer, whose left edge (its anchor) is at (282, 475). Its eye sits at
# (147.5, 252): 36.5 right of and 348 above the penguin's anchor.

EYE1 = (186.5, 112)  # in s_story1_penguin
EYE1_R = 18
EYE1_LOOK = (0.45, 0.35)


def story1_penguin():
    d = Doc(340, 460)
    body = d.lin((0, shade(PB, 0.35)), (1, shade(PB, -0.3)), user=True, x1=60, y1=40, x2=260, y2=460)
    d.add(ellipse(112, 452, 38, 12, C.BEAK, INK, 5), ellipse(196, 452, 38, 12, C.BEAK, INK, 5))
    d.add(path("M40,300 C24,360 40,420 70,440", None, INK, 30))  # back flipper
    d.add(path("M40,300 C24,360 40,420 70,440", None, shade(PB, -0.2), 20))
    d.add(ellipse(150, 300, 128, 156, body, INK, 6))
    d.add(circle(165, 128, 92, body, INK, 6))
    d.add(ellipse(150, 236, 110, 40, body))  # blends head into body
    d.add(ellipse(176, 320, 92, 122, FACE))
    d.add(ellipse(196, 128, 58, 54, FACE))
    d.add(eye(EYE1[0], EYE1[1], EYE1_R, look=EYE1_LOOK))
    d.add(eye(142, 116, 14, look=EYE1_LOOK))
    d.add(ellipse(222, 168, 14, 8, "#ff8fa3", extra='opacity="0.8"'))
    d.add(path("M236,136 Q276,140 290,156 Q270,172 238,166Z", C.BEAK, INK, 4.5))
    d.add(path("M240,152 Q262,154 282,158", None, INK, 3))
    d.add(path("M150,44 Q160,20 174,34 Q168,40 178,46", None, INK, 6))
    # the near flipper reaches out and pinches the flyer's left edge
    fl = "M214,246 C262,262 304,300 326,330 C332,342 318,352 306,344 C282,322 240,300 206,290Z"
    d.add(path(fl, shade(PB, -0.1), INK, 5))
    d.add(path("M226,262 C262,276 290,300 306,322", None, shade(PB, 0.4), 4, 'opacity="0.7"'))
    return d


def story1_eye():
    """The blink laid over the penguin's painted eye: frame 0 is the open eye
    exactly as painted, the lid then falls over three frames. Every frame first
    covers the painted eye with the face colour so a shut eye hides it."""
    d = Doc(4 * 48, 48)
    closed = [0.0, 0.45, 0.8, 1.0]

    def frame(doc, i):
        c, r = 24, EYE1_R
        out = [circle(c, c, r + 2.5, FACE)]
        if closed[i] >= 1:
            out.append(path(f"M{c - r},{c + 1} Q{c},{c + r * 0.7} {c + r},{c + 1}", None, INK, 5))
            out.append(path(f"M{c - r + 2},{c + 4} l-5,5 M{c + r - 2},{c + 4} l5,5", None, INK, 3))
        else:
            out.append(eye(c, c, r, look=EYE1_LOOK, closed=closed[i], lid=FACE))
        return "".join(out)

    d.frames(4, 48, frame)
    return d


def story1_paper():
    """The flyer the penguin reads, anchored on its held left edge."""
    d = Doc(280, 200)
    paper = d.lin((0, "#fffdf4"), (1, "#f3e2bd"))
    d.add(path("M6,16 L262,6 L272,184 Q200,176 150,190 L12,194Z", paper, INK, 5))
    d.add(path("M272,184 Q248,170 244,194 Q200,176 150,190", "#e6cf9f", INK, 3))
    d.add(rect(24, 22, 232, 46, 10, "#e63946", INK, 4, 'transform="rotate(-2 140 45)"'))
    d.add(text(140, 58, "GREAT RACE!", 36, "#ffffff", INK, 5, extra='transform="rotate(-2 140 45)"'))
    d.add(text(92, 104, "Run, flap,", 24, "#1d6fa3", weight=800))
    d.add(text(92, 132, "slide and", 24, "#1d6fa3", weight=800))
    d.add(text(92, 164, "WIN GOLD!", 30, "#e07b00", weight=800))
    gold = d.lin((0, "#fff4b0"), (1, "#e0a000"))
    d.add(path("M190,92 L250,92 Q250,136 220,142 Q190,136 190,92Z", gold, INK, 4))
    d.add(path("M190,98 Q176,98 178,112 Q180,122 192,124 M250,98 Q264,98 262,112 Q260,122 248,124",
               None, INK, 4))
    d.add(rect(212, 140, 16, 14, 2, "#c07a00", INK, 3), rect(198, 152, 44, 14, 4, gold, INK, 3))
    d.add(star(220, 112, 12, 5, "#ffffff", None, 0))
    d.add(circle(14, 100, 6, "#e63946", INK, 3))
    return d


# --- page 2 ---------------------------------------------------------------------

def story2_penguin():
    """The thinking penguin, anchored at its bottom-left: it rests with that
    corner on the page's bottom-left. The thought bubbles stand at (201, 114)
    and (228, 84) of this picture, up and right of its head."""
    d = Doc(300, 320)
    body = C.penguin(d, arm_angle=20, look=(0.55, -0.55), cheeks=True)
    d.add(group(body, 96, 346, sx=1.42))
    # a flipper raised to the chin: thinking
    fl = "M0,0 C20,-10 44,-30 46,-52 C48,-62 36,-64 32,-56 C26,-36 10,-20 -8,-12Z"
    d.add(group(path(fl, shade(PB, -0.15), INK, 5), 150, 236))
    return d


def thought(size):
    d = Doc(size, size)
    r = size / 2 - 3
    d.add(circle(size / 2, size / 2, r, "#ffffff", INK, 3.5))
    d.add(ellipse(size / 2 - r * 0.35, size / 2 - r * 0.35, r * 0.3, r * 0.2, "#dff4ff"))
    return d


# The dream bubble: its anchor is the bubble's centre at page (467, 259); the
# picture's top-left is at page (170, 10).
BUB_X0, BUB_Y0 = 170, 10
LOBES = [  # circles in page coordinates that make up the dream cloud
    (480, 250, 210), (330, 170, 120), (620, 160, 140), (470, 125, 105), (660, 330, 120),
    (345, 392, 86), (470, 380, 110), (580, 410, 90), (270, 110, 76), (690, 210, 88),
]


def story2_bubble():
    """The dream cloud. The game draws it under the page and also erases its
    shape from the page, so the dream shows only inside it. The cloud keeps
    clear of the thinking penguin and its thought bubbles in the bottom-left."""
    d = Doc(620, 500)
    sky = d.lin((0, "#ffb3d9"), (0.5, "#ffd6a5"), (1, "#fff1b8"), user=True, x1=0, y1=0, x2=0, y2=500)
    shapes = "".join(circle(x - BUB_X0, y - BUB_Y0, r, "#000") for x, y, r in LOBES)
    clip = d.clip(shapes)
    # a white rim around the cloud: every lobe stroked, then the filled inside
    # drawn over the strokes, so only the outer edge is left
    d.add("".join(circle(x - BUB_X0, y - BUB_Y0, r + 9, INK) for x, y, r in LOBES))
    d.add("".join(circle(x - BUB_X0, y - BUB_Y0, r + 5, "#ffffff") for x, y, r in LOBES))
    inner = [rect(0, 0, 620, 500, 0, sky)]
    # spotlight rays fanning up from the podium
    for k in range(9):
        a0 = math.radians(-160 + k * 18)
        a1 = a0 + math.radians(8)
        ox, oy = 321, 345
        inner.append(poly([(ox, oy), (ox + 600 * math.cos(a0), oy + 600 * math.sin(a0)),
                           (ox + 600 * math.cos(a1), oy + 600 * math.sin(a1))], "#ffffff",
                          extra='opacity="0.35"'))
    for x, y, r in ((110, 90, 10), (520, 70, 12), (560, 250, 8), (150, 250, 7), (420, 40, 7)):
        inner.append(sparkle(x, y, r, "#ffffff"))
    # the winners' podium: the dreaming penguin rises out of its top at page y 351
    gold = d.lin((0, "#fff4b0"), (1, "#e0a000"))
    inner.append(rect(180, 388, 82, 80, 6, "#cfd8dc", INK, 5))
    inner.append(rect(380, 404, 82, 64, 6, "#e39b5b", INK, 5))
    inner.append(rect(260, 341, 122, 127, 8, gold, INK, 5))
    inner.append(text(321, 430, "1", 64, "#ffffff", INK, 6))
    inner.append(text(221, 446, "2", 40, "#ffffff", INK, 5))
    inner.append(text(421, 452, "3", 36, "#ffffff", INK, 5))
    inner.append(rect(0, 462, 620, 40, 0, "#b5179e", extra='opacity="0.35"'))
    d.add(f'<g clip-path="{clip}">{"".join(inner)}</g>')
    return d


def story2_penguin_dream():
    """The famous penguin of the dream: sunglasses, a gold medal, flippers up.
    It rises out of the podium top, so its anchor is its top centre."""
    d = Doc(180, 200)
    d.add(group(C.penguin(d, arm_angle=150, cheeks=True, tuft=True), 90, 214, sx=1.0, sy=1.0))
    d.add(path("M58,76 Q74,70 88,78 L92,78 Q106,70 122,76 L118,92 Q106,98 96,90 L84,90 Q74,98 62,92Z",
               "#1b1b2f", INK, 3))
    d.add(path("M66,80 l10,0 M100,80 l10,0", None, "#ffffff", 3, 'opacity="0.7"'))
    d.add(path("M70,120 L90,150 L110,120", None, "#e63946", 7))
    d.add(circle(90, 158, 14, "#ffcc29", INK, 3.5))
    d.add(star(90, 158, 8, 3.5, "#fff6c2", None, 0))
    return d


def story2_camera():
    """A press camera on a short stand, anchored at its bottom-left; its flash
    lamp is 76 right of and 70 above the anchor."""
    d = Doc(130, 110)
    d.add(path("M20,110 L40,88 L60,110", None, INK, 6))
    d.add(rect(34, 80, 14, 12, 2, "#555", INK, 3))
    d.add(rect(6, 44, 96, 44, 10, "#3a3f58", INK, 4.5))
    d.add(rect(14, 50, 30, 10, 4, "#6c7393"))
    d.add(circle(82, 66, 20, "#1b1b2f", INK, 4))
    d.add(circle(82, 66, 12, "#3a86ff", INK, 2.5))
    d.add(circle(78, 62, 4, "#ffffff"))
    d.add(rect(98, 58, 26, 18, 4, "#3a3f58", INK, 4))
    d.add(rect(64, 26, 24, 20, 4, "#c9d6df", INK, 4))
    d.add(rect(60, 30, 32, 14, 6, "#fff6c2", INK, 3.5))
    return d


def flash(size, big):
    d = Doc(size, size)
    c = size / 2
    glow = d.rad((0, "#ffffff", 1), (0.4, "#fff6b0", 0.9), (1, "#fff6b0", 0))
    d.add(circle(c, c, c, glow))
    d.add(path(rounded_star_path(c, c, 8 if big else 6, c * 0.92, c * 0.36, soft=0.2), "#ffffff"))
    d.add(circle(c, c, c * 0.25, "#fffbe0"))
    return d


def balloon(colour):
    """Anchored at its top centre: the game unrolls the red and blue ones from
    the top."""
    d = Doc(70, 140)
    face = d.rad((0, shade(colour, 0.6)), (0.5, colour), (1, shade(colour, -0.3)), cx=0.38, cy=0.3, r=0.7)
    d.add(path("M35,92 Q28,110 38,122 Q46,132 36,140", None, INK, 2.5))
    d.add(path("M35,4 C60,4 66,30 64,46 C62,70 46,86 35,90 C24,86 8,70 6,46 C4,30 10,4 35,4Z",
               face, INK, 4))
    d.add(poly([(35, 88), (29, 98), (41, 98)], shade(colour, -0.2), INK, 3))
    d.add(ellipse(22, 30, 7, 12, "#ffffff", extra='opacity="0.6"', rot=20))
    return d


def flower(petal, centre="#ffd23f"):
    d = Doc(64, 64)
    for k in range(6):
        a = k * 60
        d.add(ellipse(32, 16, 10, 15, petal, INK, 3, rot=0).replace("<ellipse", f'<ellipse transform="rotate({a} 32 32)"', 1))
    d.add(circle(32, 32, 10, centre, INK, 3))
    d.add(circle(29, 29, 3, "#ffffff", extra='opacity="0.7"'))
    return d


# --- page 3 ---------------------------------------------------------------------

def story3_earth():
    d = Doc(260, 260)
    atm = d.rad((0.8, "#7fd8ff", 0.6), (1, "#7fd8ff", 0))
    d.add(circle(130, 130, 130, atm))
    sea = d.rad((0, "#6fd3ff"), (0.7, "#1f8fd6"), (1, "#0d4f8c"), cx=0.38, cy=0.35, r=0.7)
    clip = d.clip(circle(130, 130, 106, "#000"))
    d.add(circle(130, 130, 106, sea, INK, 6))
    land = ("M40,90 C60,60 100,66 110,90 C120,110 96,126 104,150 C110,170 84,186 70,170 "
            "C56,150 30,130 40,90Z M140,40 C170,30 210,50 214,80 C216,100 190,96 180,116 "
            "C170,136 190,160 180,190 C170,214 140,220 132,196 C124,170 150,150 142,120 "
            "C136,96 118,60 140,40Z")
    d.add(f'<g clip-path="{clip}">' + path(land, "#7bc043", INK, 4) +
          path("M60,200 C90,190 120,200 150,240 L60,240Z", "#ffffff", INK, 3) +
          ellipse(90, 60, 40, 10, "#ffffff", extra='opacity="0.75"') +
          ellipse(190, 150, 34, 9, "#ffffff", extra='opacity="0.75"') + "</g>")
    d.add(ellipse(92, 84, 34, 20, "#ffffff", extra='opacity="0.35"', rot=-30))
    return d


STAR_COLOURS = ["#ffd23f", "#ff8fab", "#7fe0ff", "#ffffff", "#ffb347", "#b5f56c"]


def story3_stars():
    """Six twinkling stars, one frame each; the page draws each at its own spot."""
    d = Doc(6 * 64, 64)

    def frame(doc, i):
        col = STAR_COLOURS[i]
        glow = doc.rad((0, col, 0.8), (1, col, 0))
        if i % 2 == 0:
            shape = path(rounded_star_path(32, 33, 5, 24, 11), col, INK, 3)
        else:
            shape = sparkle(32, 32, 26, col) + sparkle(32, 32, 12, "#ffffff")
        return circle(32, 32, 32, glow) + shape

    d.frames(6, 64, frame)
    return d


def story3_bubble():
    d = Doc(40, 40)
    body = d.rad((0.6, "#bff0ff", 0.25), (1, "#e8fbff", 0.9))
    d.add(circle(20, 20, 17, body, "#ffffff", 2.5))
    d.add(ellipse(13, 13, 5, 3.5, "#ffffff", rot=-40))
    return d


MEDALS = {  # ribbon colours and the picture on the medal
    1: ("#e63946", "#ffffff", "gold", "penguin"),
    2: ("#3a86ff", "#ffd23f", "silver", "ostrich"),
    3: ("#7bc043", "#ffffff", "gold", "star"),
    4: ("#9b5de5", "#ffd23f", "bronze", "kiwi"),
    5: ("#ff9f1c", "#ffffff", "gold", "fish"),
}
METAL = {"gold": ("#fff4b0", "#ffc928", "#b87400"), "silver": ("#ffffff", "#cdd9e2", "#6f8696"),
         "bronze": ("#ffd2a6", "#d9823b", "#8a4a17")}


def story3_medal(n):
    ribbon, stripe, metal, pic = MEDALS[n]
    hi, mid, lo = METAL[metal]
    d = Doc(96, 120)
    d.add(path("M22,4 L44,56 L60,50 L40,4Z", ribbon, INK, 3.5))
    d.add(path("M74,4 L52,56 L36,50 L56,4Z", shade(ribbon, -0.15), INK, 3.5))
    d.add(path("M30,6 L48,50 M66,6 L48,50", None, stripe, 3, 'opacity="0.8"'))
    face = d.rad((0, hi), (0.6, mid), (1, lo), cx=0.4, cy=0.35, r=0.7)
    d.add(circle(48, 80, 34, face, INK, 4.5))
    d.add(circle(48, 80, 25, "none", lo, 2.5))
    if pic == "star":
        d.add(path(rounded_star_path(48, 81, 5, 18, 8), "#ffffff", lo, 2.5))
    else:
        g = {"penguin": (C.penguin, 0.2, 48, 102), "ostrich": (C.ostrich, 0.19, 45, 103),
             "kiwi": (C.kiwi, 0.2, 42, 95), "fish": (C.fish, 0.24, 46, 80)}[pic]
        fn, s, x, y = g
        d.add(group(fn(d), x, y, sx=s))
    d.add(sparkle(72, 58, 7, "#ffffff"))
    return d


def star_particle():
    """Six frames played once over a sparkle's life: it flares up and fades.
    Drawn additively, so the picture is white on transparent."""
    d = Doc(6 * 32, 32)
    sizes = [5, 10, 15, 13, 9, 5]
    alphas = [0.6, 0.9, 1.0, 0.9, 0.7, 0.45]

    def frame(doc, i):
        glow = doc.rad((0, "#ffffff", alphas[i]), (1, "#ffffff", 0))
        return (circle(16, 16, sizes[i] + 1, glow) +
                sparkle(16, 16, sizes[i], "#ffffff", f'opacity="{alphas[i]}"'))

    d.frames(6, 32, frame)
    return d


# --- page 4 ---------------------------------------------------------------------
# The penguin's picture is placed by its top-left corner at page (0, -2); its
# middle line is x 234, the top of its head about y 100, where the sweat flies off.

def story4_penguin():
    """Lifting a barbell: frame 0 at the belly, 1 at the chin, 2 over the head."""
    d = Doc(3 * 400, 400)
    bar_y = [272, 180, 40]
    arm = [20, 95, 178]

    def frame(doc, i):
        out = []
        strain = i > 0
        body = C.penguin(doc, arm_angle=arm[i], mood="strain" if strain else "happy",
                         look=(0, 0.3))
        out.append(group(body, 234, 372, sx=1.6))
        y = bar_y[i]
        out.append(line(74, y, 394, y, INK, 12))
        out.append(line(74, y, 394, y, "#cfd8dc", 6))
        for x in (90, 378):
            out.append(rect(x - 15, y - 35, 30, 70, 10, "#e63946", INK, 5))
            out.append(rect(x - 7, y - 28, 7, 30, 3.5, "#ff8a94", extra='opacity="0.7"'))
        if strain:
            red = "#ff6b6b"
            out.append(ellipse(234 - 58, 372 - 1.6 * 108, 16, 9, red, extra='opacity="0.6"'))
            out.append(ellipse(234 + 58, 372 - 1.6 * 108, 16, 9, red, extra='opacity="0.6"'))
        return "".join(out)

    d.frames(3, 400, frame)
    return d


def story4_sweat():
    d = Doc(20, 28)
    d.add(sweat_drop(10, 16, 7.5))
    return d


# The moving stair. The game shows the picture's top-left part, up to 405 by 217
# px, in a window whose right and bottom edges stay at page (800, 273) while the
# picture slides 4 left and 2.1 down per frame and jumps back every 17 frames
# (68 by 35.7 px). So the steps repeat every (68, -35.7): the stair line
# v = 232 - 0.525 u rises to the right, and everything above it is clear, which
# keeps the window's moving top and left edges invisible.
STEP_W, STEP_H = 68, 35.7


def stairs():
    d = Doc(472, 240)
    face = d.lin((0, "#d7dee6"), (1, "#8b9aab"), user=True, x1=0, y1=0, x2=0, y2=240)
    # the staircase outline: treads (horizontal) and risers (vertical), phase
    # chosen so the tread midpoints lie on the stair line
    pts = []
    k0 = -2
    for k in range(k0, 10):
        u0 = k * STEP_W
        v = 232 - 0.525 * (u0 + STEP_W / 2)
        pts.append((u0, v))
        pts.append((u0 + STEP_W, v))
        pts.append((u0 + STEP_W, v - STEP_H))
    top = " ".join(f"{x:.1f},{y:.1f}" for x, y in pts)
    d.add(f'<polygon points="{top} 700,300 -200,300" fill="{face}" stroke="{INK}" stroke-width="4" '
          f'stroke-linejoin="round"/>')
    # tread lips and grooves follow the same period
    for k in range(k0, 10):
        u0 = k * STEP_W
        v = 232 - 0.525 * (u0 + STEP_W / 2)
        d.add(line(u0 + 4, v + 5, u0 + STEP_W - 4, v + 5, "#ffd23f", 4))
        for g in range(3):
            d.add(line(u0 + 10 + g * 18, v + 12, u0 + 10 + g * 18, v + 26, "#7b8a9a", 3))
    return d


def story4_ostrich():
    """Running up the down-going stair, four frames at 1/6 per game frame;
    anchored between its feet."""
    d = Doc(4 * 200, 210)

    def frame(doc, i):
        s = math.sin(2 * math.pi * i / 4)
        c = math.cos(2 * math.pi * i / 4)
        body = C.ostrich(doc, stride=0.9 * s, neck=c, flap=-s, look=(0.5, -0.1))
        out = group(body, 100, 206, rot=-8, sx=0.86)
        return out + sweat_drop(146, 26 + 4 * c, 6)

    d.frames(4, 200, frame)
    return d


# The kiwi leans into a crate painted on the page at x 305 to 455. Its anchor,
# the pivot of the lean, is at page (68, 433); the picture's top-left is at page
# (20, 330).
def story4_kiwi():
    d = Doc(310, 220)
    body = d.rad((0, shade(C.KIWI_BODY, 0.4)), (1, shade(C.KIWI_BODY, -0.35)), cx=0.4, cy=0.3, r=0.75)
    d.add(ellipse(130, 128, 118, 82, body, INK, 6))
    for k in range(16):
        a = math.radians(190 + k * 10)
        x = 130 + 98 * math.cos(a)
        y = 128 + 64 * math.sin(a)
        d.add(path(f"M{x:.1f},{y:.1f} q{6 * math.cos(a + 1.2):.1f},{6 * math.sin(a + 1.2):.1f} "
                   f"{12 * math.cos(a + 0.4):.1f},{12 * math.sin(a + 0.4):.1f}", None,
                   shade(C.KIWI_BODY, -0.3), 3))
    d.add(circle(232, 92, 46, body))
    d.add(path("M232,46 A46,46 0 0 1 276,110", None, INK, 6))
    # the beak pressed against the crate's face
    d.add(path("M262,100 C280,104 290,118 296,132 L288,136 C280,124 270,116 256,114Z", "#f2d49b", INK, 4))
    d.add(eye(248, 84, 11, look=(0.3, 0.2), closed=0.55, lid=C.KIWI_BODY))
    d.add(path("M232,66 l18,8", None, INK, 5))
    d.add(ellipse(230, 108, 11, 6, "#ff6b6b", extra='opacity="0.6"'))
    return d


def kiwi_leg(points, w, h, foot):
    d = Doc(w, h)
    pth = "M" + " L".join(f"{x},{y}" for x, y in points)
    d.add(path(pth, None, INK, 13), path(pth, "none", "#e9b872", 6))
    d.add(path(foot, None, INK, 11), path(foot, None, "#e9b872", 5))
    return d


def story4_kiwi_sweat():
    """Drops flicking off the kiwi's head, three frames at 0.1 per game frame."""
    d = Doc(3 * 64, 64)

    def frame(doc, i):
        spots = [((22, 40), (40, 30)), ((16, 30), (44, 20), (32, 44)), ((10, 20), (50, 12))][i]
        return "".join(sweat_drop(x, y, 6) for x, y in spots)

    d.frames(3, 64, frame)
    return d


def story4_fish():
    """The fish balanced on its stick, anchored at its centre (page 599, 433)."""
    d = Doc(220, 140)
    d.add(group(C.fish(d, tail=0.4, mouth="o", look=(0.4, -0.4), pectoral=False), 118, 72, sx=1.1))
    d.add(sweat_drop(176, 20, 6))
    return d


def fin(far):
    """A fin flapped like a wing, anchored at its root; it sweeps up and back.
    The far fin is a shade darker."""
    d = Doc(80, 70)
    shape = ("M64,60 C74,40 72,14 50,6 C40,2 32,10 36,18 C20,14 10,22 18,30 C8,34 10,46 24,46 "
             "C36,52 50,58 64,60Z")
    col = "#e0475f" if far else "#ff5d73"
    g = (path(shape, col, INK, 5) +
         path("M62,56 L46,14 M58,56 L30,24 M56,58 L22,38", None, "#b82e47", 3))
    # drawn at 70 % about the root so the fins stay smaller than the body
    d.add(group(group(g, -64, -60), 64, 60, sx=0.7))
    return d


def story4_stick():
    d = Doc(24, 130)
    wood = d.lin((0, "#c98b4a"), (1, "#8a5a2b"), x1=0, y1=0, x2=1, y2=0)
    d.add(rect(5, 2, 14, 126, 6, wood, INK, 4))
    d.add(line(10, 20, 10, 110, "#e0a96d", 2.5))
    return d


def story4_fish_splash():
    """Water splashing where the stick stands in the pool, four frames at 0.125
    per game frame, anchored at its bottom centre."""
    d = Doc(4 * 170, 90)

    def frame(doc, i):
        out = []
        water = doc.lin((0, "#e8fbff"), (1, "#5bc0eb"))
        h = [30, 44, 56, 40][i]
        sp = [0.7, 0.85, 1.0, 0.9][i]
        out.append(path(f"M10,88 Q30,{88 - h * 0.5} 46,{88 - h * 0.4} Q60,{88 - h} 74,{88 - h * 0.6} "
                        f"Q85,{88 - h * 1.1} 96,{88 - h * 0.6} Q112,{88 - h} 124,{88 - h * 0.4} "
                        f"Q142,{88 - h * 0.5} 160,88Z", water, INK, 4))
        for k, (x, y) in enumerate(((30, 40), (60, 22), (112, 18), (142, 36), (85, 10))):
            yy = y + (i * 9 + k * 7) % 20
            out.append(circle(x + (k - 2) * 6 * sp, yy + (1 - sp) * 30, 5 + (k % 2) * 2, "#e8fbff", INK, 2.5))
        return "".join(out)

    d.frames(4, 170, frame)
    return d


BUILDERS = {
    "s_story1_penguin": story1_penguin,
    "s_story1_eye": story1_eye,
    "s_story1_paper": story1_paper,
    "s_story2_penguin": story2_penguin,
    "s_story2_bubble1": lambda: thought(28),
    "s_story2_bubble2": lambda: thought(40),
    "s_story2_bubble": story2_bubble,
    "s_story2_penguin_dream": story2_penguin_dream,
    "s_story2_camera": story2_camera,
    "s_story2_flash1": lambda: flash(100, True),
    "s_story2_flash2": lambda: flash(80, False),
    "s_story2_red_balloon": lambda: balloon("#ef233c"),
    "s_story2_green_balloon": lambda: balloon("#5ac34d"),
    "s_story2_blue_balloon": lambda: balloon("#3a86ff"),
    "s_story2_red_flower": lambda: flower("#ff4d6d"),
    "s_story2_purple_flower": lambda: flower("#9b5de5", "#fff3b0"),
    "s_story3_earth": story3_earth,
    "s_story3_stars": story3_stars,
    "s_story3_bubble": story3_bubble,
    "s_story3_medal1": lambda: story3_medal(1),
    "s_story3_medal2": lambda: story3_medal(2),
    "s_story3_medal3": lambda: story3_medal(3),
    "s_story3_medal4": lambda: story3_medal(4),
    "s_story3_medal5": lambda: story3_medal(5),
    "s_star_particle": star_particle,
    "s_story4_penguin": story4_penguin,
    "s_story4_sweat": story4_sweat,
    "s_stairs": stairs,
    "s_story4_ostrich": story4_ostrich,
    "s_story4_kiwi": story4_kiwi,
    # the feet stand at page (29, 491), (178, 557) and (227, 494)
    "s_story4_kiwi_back_foot": lambda: kiwi_leg([(30, 6), (26, 24), (22, 40)], 50, 50,
                                                "M8,44 L40,44 M22,40 L12,32"),
    "s_story4_kiwi_left_foot": lambda: kiwi_leg([(24, 0), (26, 24), (28, 56)], 60, 80,
                                                "M10,60 L50,60 M28,56 L40,46"),
    "s_story4_kiwi_right_foot": lambda: kiwi_leg([(10, 12), (40, 30), (70, 44)], 90, 70,
                                                 "M72,30 L76,60 M70,44 L84,50"),
    "s_story4_kiwi_sweat": story4_kiwi_sweat,
    "s_story4_fish": story4_fish,
    "s_story4_fish_fin_left": lambda: fin(True),
    "s_story4_fish_fin_right": lambda: fin(False),
    "s_story4_stick": story4_stick,
    "s_story4_fish_splash": story4_fish_splash,
}

if __name__ == "__main__":
    name = sys.argv[1] if len(sys.argv) > 1 else ""
    if name not in BUILDERS:
        sys.exit(f"story.py: no drawing named '{name}'")
    BUILDERS[name]().emit()
