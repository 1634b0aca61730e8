"""The penguin of the ice world: run, belly slide, flap and hit.

Drawn in a local frame whose origin is the point between the feet on the ground
line, x toward the front (the penguin faces right), y down. The colours are the
menus' penguin: navy back, cream belly and face, orange beak and feet.
"""
import math

from _kit import (BEAK, CHEEK, INK, OUTLINE, Doc, circle, dizzy_stars, ellipse, eye, f, gloss, group,
                  path, run, shade)

BODY = "#243b5e"
BELLY = "#fffaf0"
FRAME = 144          # run, fly and hit frames are FRAME x FRAME
ORIGIN = (70, 138)   # the feet; the same point in all three so landing does not jump


def flipper(colour, length=44, width=15):
    # A soft paddle hanging from its shoulder at (0, 0), pointing down.
    return path(f"M{-width * 0.5:.1f},0 C{-width:.1f},{length * 0.45:.1f} {-width * 0.4:.1f},{length:.1f} 2,{length:.1f} "
                f"C{width * 0.6:.1f},{length * 0.8:.1f} {width * 0.7:.1f},{length * 0.3:.1f} {width * 0.5:.1f},0Z",
                colour, INK, OUTLINE - 0.5)


def foot(x, y, colour=BEAK, rot=0, size=1.25):
    return group(path("M-12,0 C-12,-8 8,-9 14,-3 C18,0 16,4 10,4 L-9,4 C-12,4 -12,2 -12,0Z", colour, INK, 3.4),
                 x, y, rot=rot, sx=size)


def head_features(doc, cx, cy, mood="run", blink=0.0):
    """Eyes, mask, beak and cheek of a three-quarter face centred at (cx, cy)."""
    out = [ellipse(cx - 3, cy + 1, 22, 18, BELLY), ellipse(cx + 19, cy + 1, 16, 17, BELLY)]
    if mood == "hit":
        out.append(eye(cx - 2, cy, 11, dizzy=True))
        out.append(eye(cx + 20, cy - 1, 12.5, dizzy=True))
    else:
        look = (0.35, 0.05) if mood == "run" else (0.4, -0.15)
        out.append(eye(cx - 2, cy, 11, look=look, closed=blink, lid=BODY))
        out.append(eye(cx + 20, cy - 1, 12.5, look=look, closed=blink, lid=BODY))
        if mood == "fly":  # brows set for effort
            out.append(path(f"M{cx - 12},{cy - 15} L{cx + 4},{cy - 11} M{cx + 12},{cy - 14} L{cx + 30},{cy - 17}",
                            None, INK, 3.5))
    out.append(ellipse(cx + 26, cy + 17, 7, 4.5, CHEEK, extra='opacity="0.85"'))
    if mood == "hit":  # beak open in a squawk
        out.append(path(f"M{cx + 28},{cy + 6} L{cx + 52},{cy + 9} L{cx + 30},{cy + 14}Z", BEAK, INK, 3.5))
        out.append(path(f"M{cx + 29},{cy + 16} L{cx + 46},{cy + 22} L{cx + 28},{cy + 22}Z", shade(BEAK, -0.15), INK, 3.5))
    else:
        out.append(path(f"M{cx + 27},{cy + 5} Q{cx + 52},{cy + 9} {cx + 30},{cy + 19} Q{cx + 26},{cy + 13} {cx + 27},{cy + 5}Z",
                        BEAK, INK, 3.5))
        out.append(path(f"M{cx + 31},{cy + 8} Q{cx + 42},{cy + 9} {cx + 45},{cy + 11}", None, "#fff2c0", 2))
    return "".join(out)


def upright(doc, step=0.0, bob=0.0, lean=0.0, swing=0.0, mood="run", stars=None):
    """The standing, running or stunned penguin. step: 0..1 through a stride."""
    a = 2 * math.pi * step
    body = doc.lin((0, shade(BODY, 0.45)), (0.6, BODY), (1, shade(BODY, -0.35)), x1=0.1, y1=0, x2=0.9, y2=1)
    # Feet: each swings forward in the air and back on the ground.
    feet = []
    for phase, colour in ((0.5, shade(BEAK, -0.25)), (0.0, BEAK)):
        s = a + phase * 2 * math.pi
        fx = 15 * math.cos(s) + 4
        lift = max(0.0, math.sin(s)) * 12
        feet.append(foot(fx, -5 - lift, colour, rot=-14 * max(0.0, math.sin(s))))
    far_foot, near_foot = feet
    inner = []
    inner.append(group(flipper(shade(BODY, -0.3)), -8, -80, rot=28 - 22 * swing))
    inner.append(ellipse(0, -63, 40, 51, body, INK, OUTLINE))
    belly = doc.clip(ellipse(0, -63, 40, 51, "#000"))
    inner.append(group(ellipse(15, -53, 29, 41, BELLY) + gloss(21, -42, 8, 15, rot=-10, opacity=0.5),
                       extra=f'clip-path="{belly}"'))
    inner.append(ellipse(0, -63, 40, 51, None, INK, OUTLINE))
    inner.append(gloss(-16, -90, 10, 17, rot=30, opacity=0.35))
    inner.append(head_features(doc, 10, -88, mood))
    inner.append(path("M-6,-113 Q-4,-128 6,-122 Q2,-118 8,-113", None, INK, 4.5))
    inner.append(group(flipper(shade(BODY, 0.12)), -16, -80, rot=22 + 24 * swing))
    pose = group("".join(inner), 0, bob, rot=lean)
    out = [far_foot, pose, near_foot]
    if stars is not None:
        out.append(dizzy_stars(8, -118, 34, 8, stars))
    return "".join(out)


def s_penguin_run():
    d = Doc(FRAME * 8, FRAME)

    def frame(doc, i):
        p = i / 8
        bob = -5 * abs(math.sin(2 * math.pi * p))
        lean = 6 + 4 * math.sin(2 * math.pi * p)
        return group(upright(doc, step=p, bob=bob, lean=lean, swing=math.sin(2 * math.pi * p)), *ORIGIN)

    d.frames(8, FRAME, frame)
    return d


def s_penguin_hit():
    d = Doc(FRAME * 4, FRAME)

    def frame(doc, i):
        wobble = 3 * math.sin(2 * math.pi * i / 4)
        return group(upright(doc, step=0.25, bob=0, lean=-12 + wobble, swing=1.3, mood="hit", stars=i / 4), *ORIGIN)

    d.frames(4, FRAME, frame)
    return d


def s_penguin_fly():
    # Stretched out like a penguin under water, flippers beating hard.
    d = Doc(FRAME * 6, FRAME)

    def frame(doc, i):
        p = i / 6
        beat = math.cos(2 * math.pi * p)          # 1 up, -1 down
        body = doc.lin((0, shade(BODY, 0.45)), (0.6, BODY), (1, shade(BODY, -0.35)), x1=0.2, y1=0, x2=0.6, y2=1)
        cy = -62 + 3 * beat
        inner = []
        inner.append(group(flipper(shade(BODY, -0.3), 44, 16), -6, cy - 14, rot=95 + 55 * beat))
        inner.append(foot(-46, cy + 12, shade(BEAK, -0.2), rot=-70, size=1.1))
        inner.append(foot(-50, cy + 4, BEAK, rot=-85, size=1.1))
        inner.append(ellipse(4, cy, 54, 34, body, INK, OUTLINE))
        clipb = doc.clip(ellipse(4, cy, 54, 34, "#000"))
        inner.append(group(ellipse(14, cy + 24, 46, 20, BELLY) + gloss(4, cy + 20, 18, 5, rot=0, opacity=0.45),
                           extra=f'clip-path="{clipb}"'))
        inner.append(ellipse(4, cy, 54, 34, None, INK, OUTLINE))
        inner.append(gloss(-18, cy - 20, 16, 6, rot=-4, opacity=0.35))
        inner.append(head_features(doc, 28, cy - 8, "fly"))
        inner.append(path(f"M14,{cy - 32} Q20,{cy - 46} 28,{cy - 38} Q24,{cy - 35} 30,{cy - 32}", None, INK, 4.5))
        inner.append(group(flipper(shade(BODY, 0.12), 48, 17), -8, cy - 6, rot=90 + 60 * beat))
        # Speed puffs behind the feet.
        for k, (dx, dy) in enumerate(((-62, -10), (-66, 4))):
            inner.append(path(f"M{dx},{cy + dy} q-8,-{3 + k} -16,0", None, "#ffffff", 4, 'opacity="0.8"'))
        return group(group("".join(inner), rot=-8), *ORIGIN)

    d.frames(6, FRAME, frame)
    return d


SLIDE_W, SLIDE_H = 176, 96
SLIDE_ORIGIN = (88, 90)


def s_penguin_slide():
    # A belly toboggan: low enough to pass under any single obstacle.
    d = Doc(SLIDE_W * 4, SLIDE_H)

    def frame(doc, i):
        p = i / 4
        body = doc.lin((0, shade(BODY, 0.45)), (0.6, BODY), (1, shade(BODY, -0.35)), x1=0.3, y1=0, x2=0.5, y2=1)
        cy = -28
        out = []
        # Snow spray thrown up ahead of the belly.
        for k in range(6):
            t = (p + k / 6) % 1
            x = 56 + 30 * t
            y = -6 - 26 * math.sin(math.pi * t) * (0.6 + 0.4 * (k % 3) / 2)
            out.append(circle(x, y, 7.5 - 4.5 * t, "#ffffff", "#6fa8d6", 2, f'opacity="{f(1 - t * 0.6)}"'))
        out.append(foot(-64, cy - 8, shade(BEAK, -0.2), rot=-100 + 8 * math.sin(2 * math.pi * p)))
        out.append(foot(-60, cy + 2, BEAK, rot=-80 - 8 * math.sin(2 * math.pi * p)))
        out.append(group(flipper(shade(BODY, -0.3), 40, 14), -6, cy - 10, rot=-100))
        out.append(ellipse(-2, cy, 62, 26, body, INK, OUTLINE))
        clipb = doc.clip(ellipse(-2, cy, 62, 26, "#000"))
        out.append(group(ellipse(4, cy + 16, 58, 16, BELLY), extra=f'clip-path="{clipb}"'))
        out.append(ellipse(-2, cy, 62, 26, None, INK, OUTLINE))
        out.append(gloss(-20, cy - 14, 18, 5, rot=-3, opacity=0.35))
        out.append(group(head_features(doc, 0, 0, "run"), 26, cy - 2, sx=0.78, sy=0.78))
        out.append(group(flipper(shade(BODY, -0.05), 42, 15), -8, cy + 4, rot=-96))
        # Speed lines behind.
        for k, y in enumerate((cy - 12, cy + 2, cy + 14)):
            x0 = -78 - 6 * ((i + k) % 2)
            out.append(path(f"M{x0},{y} l-{14 + 4 * k},0", None, "#dff1ff", 4, 'opacity="0.9"'))
        return group("".join(out), *SLIDE_ORIGIN)

    d.frames(4, SLIDE_W, frame)
    return d


run({"s_penguin_run": s_penguin_run, "s_penguin_slide": s_penguin_slide,
     "s_penguin_fly": s_penguin_fly, "s_penguin_hit": s_penguin_hit})
