"""The kiwi of the jungle world: run, rolling slide, flap and hit.

Local frame: origin between the feet on the ground line, the kiwi faces right,
y down. Colours are the menus' kiwi: warm brown fuzz, pale long beak, tan legs.
"""
import math

from _kit import (CHEEK, INK, OUTLINE, Doc, circle, dizzy_stars, ellipse, eye, f, gloss, group, path,
                  run, shade)

BODY = "#8c5a2e"
BEAK_PALE = "#f2d49b"
LEGS = "#e9b872"
FW, FH = 168, 132
ORIGIN = (64, 126)


def leg(hx, hy, fx, fy, colour=LEGS):
    d = f"M{f(hx)},{f(hy)} L{f(fx)},{f(fy)}"
    toes = f"M{f(fx - 10)},{f(fy + 1)} L{f(fx + 14)},{f(fy + 1)} M{f(fx)},{f(fy)} L{f(fx + 9)},{f(fy - 6)}"
    return (path(d, None, INK, 13) + path(d, None, colour, 6.5) +
            path(toes, None, INK, 9) + path(toes, None, colour, 4))


def fuzz_body(doc, cx, cy, rx, ry, head=True):
    """The round fuzzy body with the head bump at its front."""
    fill = doc.rad((0, shade(BODY, 0.42)), (0.65, BODY), (1, shade(BODY, -0.3)), cx=0.42, cy=0.3, r=0.75)
    out = []
    # A ragged outline reads as fur at this size.
    pts = []
    n = 28
    for k in range(n):
        a = 2 * math.pi * k / n
        bump = 1 + (0.045 if k % 2 else -0.01)
        pts.append((cx + rx * bump * math.cos(a), cy + ry * bump * math.sin(a)))
    d = "M" + " ".join(f"{f(x)},{f(y)}" for x, y in pts) + "Z"
    if head:
        out.append(circle(cx + rx * 0.62, cy - ry * 0.45, ry * 0.6, fill, INK, OUTLINE))
    out.append(path(d, fill, INK, OUTLINE))
    if head:  # hides the seam between the head bump and the body
        out.append(circle(cx + rx * 0.62, cy - ry * 0.45, ry * 0.6 - 3.2, fill))
    for k in range(12):
        a = math.radians(150 + k * 13)
        x, y = cx + rx * 0.72 * math.cos(a), cy + ry * 0.7 * math.sin(a)
        out.append(path(f"M{f(x)},{f(y)} q{f(5 * math.cos(a + 1.2))},{f(5 * math.sin(a + 1.2))} "
                        f"{f(10 * math.cos(a + 0.5))},{f(10 * math.sin(a + 0.5))}", None, shade(BODY, -0.32), 2.6))
    out.append(gloss(cx - rx * 0.25, cy - ry * 0.5, rx * 0.3, ry * 0.16, rot=-12, opacity=0.3))
    return "".join(out)


def face(hx, hy, mood="run", blink=0.0):
    """Eye, cheek and the long curved beak of a head centred at (hx, hy)."""
    out = [path(f"M{hx + 14},{hy + 2} C{hx + 40},{hy + 6} {hx + 56},{hy + 24} {hx + 62},{hy + 44} "
                f"C{hx + 50},{hy + 30} {hx + 34},{hy + 18} {hx + 12},{hy + 14}Z", BEAK_PALE, INK, 4)]
    if mood == "hit":
        out.append(eye(hx + 2, hy - 4, 11, dizzy=True))
    elif mood == "roll":
        out.append(eye(hx + 2, hy - 4, 9, closed=1.0))
    else:
        out.append(eye(hx + 2, hy - 4, 11, look=(0.4, 0.0) if mood == "run" else (0.45, -0.2), closed=blink, lid=BODY))
        if mood == "fly":
            out.append(path(f"M{hx - 8},{hy - 17} L{hx + 10},{hy - 14}", None, INK, 3.5))
    out.append(ellipse(hx - 8, hy + 10, 7, 4.5, CHEEK, extra='opacity="0.8"'))
    return "".join(out)


def standing(doc, step=0.0, bob=0.0, mood="run", stars=None, squash=0.0):
    a = 2 * math.pi * step
    legs = []
    for phase, colour in ((0.5, shade(LEGS, -0.2)), (0.0, LEGS)):
        s = a + phase * 2 * math.pi
        fx = 16 * math.cos(s) + 2
        fy = -3 - max(0.0, math.sin(s)) * 12
        legs.append(leg(-4 + 8 * (phase == 0), -30 + bob, fx, fy, colour))
    cx, cy = -4, -62 + bob
    rx, ry = 50 * (1 + squash), 42 * (1 - squash)
    cy += 42 * squash
    hx, hy = cx + rx * 0.62, cy - ry * 0.45
    out = [legs[0], fuzz_body(doc, cx, cy, rx, ry), face(hx, hy, mood), legs[1]]
    if stars is not None:
        out.append(dizzy_stars(hx - 4, hy - 30, 28, 7, stars, size=8))
    return "".join(out)


def s_kiwi_run():
    d = Doc(FW * 8, FH)

    def frame(doc, i):
        p = i / 8
        bob = -6 * abs(math.sin(2 * math.pi * p))
        return group(group(standing(doc, p, bob), rot=4 * math.sin(2 * math.pi * p)), *ORIGIN)

    d.frames(8, FW, frame)
    return d


def s_kiwi_hit():
    d = Doc(FW * 4, FH)

    def frame(doc, i):
        return group(standing(doc, 0.25, 0, "hit", stars=i / 4, squash=0.06 + 0.03 * math.sin(2 * math.pi * i / 4)),
                     *ORIGIN)

    d.frames(4, FW, frame)
    return d


def s_kiwi_fly():
    # Two stubby wings whirring, legs still running in the air.
    d = Doc(FW * 6, FH)

    def frame(doc, i):
        p = i / 6
        beat = math.cos(2 * math.pi * p)
        cx, cy = -4, -64 + 2 * beat
        out = []
        for phase, colour in ((0.5, shade(LEGS, -0.2)), (0.0, LEGS)):
            s = 2 * math.pi * (p + phase)
            out.append(leg(-10 + 6 * (phase == 0), cy + 26, -26 + 12 * math.cos(s), cy + 48 + 5 * math.sin(s), colour))
        out.append(group(path("M0,0 C-6,-18 -26,-30 -30,-22 C-28,-10 -14,-2 0,0Z", shade(BODY, -0.15), INK, 4),
                         cx + 4, cy - 22, rot=-40 * beat))
        out.append(fuzz_body(doc, cx, cy, 54, 37))
        hx, hy = cx + 54 * 0.62, cy - 37 * 0.45
        out.append(face(hx, hy, "fly"))
        out.append(group(path("M0,0 C-4,-20 -24,-34 -30,-26 C-30,-12 -16,-2 0,0Z", shade(BODY, 0.15), INK, 4),
                         cx - 6, cy - 18, rot=-50 * beat))
        for k, dy in enumerate((-6, 10)):
            out.append(path(f"M{cx - 62 - 5 * k},{cy + dy} l-14,0", None, "#f4ffe0", 4, 'opacity="0.9"'))
        return group("".join(out), *ORIGIN)

    d.frames(6, FW, frame)
    return d


SW, SH = 128, 80
SLIDE_ORIGIN = (60, 76)


def s_kiwi_slide():
    # Tucked into a fuzzy ball and rolling under the obstacle.
    d = Doc(SW * 8, SH)

    def frame(doc, i):
        turn = 45 * i
        r = 29
        out = []
        for k, y in enumerate((-44, -30, -16)):
            x0 = -40 - 6 * ((i + k) % 2)
            out.append(path(f"M{x0},{y} l-{12 + 5 * k},0", None, "#e8f5c8", 4, 'opacity="0.9"'))
        for k in range(3):
            t = (i / 8 + k / 3) % 1
            out.append(circle(-30 - 22 * t, -6 - 8 * math.sin(math.pi * t), 6 - 3 * t, "#c9a46a", "#8a6a3a", 1.5,
                              f'opacity="{f(0.9 - 0.6 * t)}"'))
        ball = fuzz_body(doc, 0, 0, r, r, head=False)
        # The beak wraps around the ball and turns with it, so the roll reads.
        tucked = path(f"M6,{-r + 6} C{r},{-r + 4} {r + 6},0 {r - 2},{r * 0.5}", None, INK, 9) + \
            path(f"M6,{-r + 6} C{r},{-r + 4} {r + 6},0 {r - 2},{r * 0.5}", None, BEAK_PALE, 4)
        stripe = path(f"M{-r + 8},-6 q10,-8 20,0 M{-r + 10},10 q10,-6 18,2", None, shade(BODY, -0.35), 3)
        out.append(group(ball + stripe + tucked + eye(8, -r + 14, 7, closed=1.0), 0, -r - 1, rot=turn))
        return group("".join(out), *SLIDE_ORIGIN)

    d.frames(8, SW, frame)
    return d


run({"s_kiwi_run": s_kiwi_run, "s_kiwi_slide": s_kiwi_slide, "s_kiwi_fly": s_kiwi_fly, "s_kiwi_hit": s_kiwi_hit})
