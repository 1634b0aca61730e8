"""The fish of the sea world: swim (its run picture), fly and hit. It never
slides: its slide entry in the world table is its hit picture.

Local frame: origin at the centre of the fish, which faces right, y down; the
game anchors every fish picture there. Colours are the menus' fish: orange
body with a golden back, pink fins.
"""
import math

from _kit import (CHEEK, INK, OUTLINE, Doc, circle, ellipse, eye, f, gloss, group, path, run, shade)

BODY = "#ff8c2b"
FIN = "#ff5d73"
W, H = 176, 112          # swim and hit frames
ORIGIN = (88, 56)        # the frame's centre
FLY_H = 132              # the fly frame is taller for the spread fins
FLY_ORIGIN = (88, 66)
BX = 8                   # the body's centre sits a little ahead of the anchor, the tail behind it


def tail(wag):
    t = 12 * wag
    return path(f"M{BX - 50},0 C{BX - 64},{f(-6 + t * 0.4)} {BX - 80},{f(-30 + t)} {BX - 92},{f(-34 + t)} "
                f"C{BX - 84},{f(-12 + t)} {BX - 84},{f(12 + t)} {BX - 92},{f(34 + t)} "
                f"C{BX - 80},{f(30 + t)} {BX - 64},{f(6 + t * 0.4)} {BX - 50},0Z", FIN, INK, OUTLINE - 0.5) + \
        path(f"M{BX - 60},{f(t * 0.3)} L{BX - 82},{f(-18 + t * 0.8)} M{BX - 60},{f(t * 0.3)} L{BX - 82},{f(18 + t * 0.8)}",
             None, shade(FIN, -0.25), 2.5)


def body(doc, mood="swim", blink=0.0):
    fill = doc.lin((0, "#ffd06b"), (0.45, BODY), (1, "#e0531f"))
    out = [path(f"M{BX - 22},-30 C{BX - 12},-54 {BX + 20},-54 {BX + 30},-28Z", FIN, INK, 4.5),  # dorsal fin
           ellipse(BX, 0, 58, 34, fill, INK, OUTLINE)]
    for k in range(3):
        x = BX - 34 + 16 * k
        out.append(path(f"M{x},-16 q8,8 0,16 M{x},4 q8,8 0,16", None, "#e0531f", 3))
    out.append(ellipse(BX + 12, 19, 30, 9, "#fff0c8", extra='opacity="0.55"'))
    out.append(gloss(BX - 10, -20, 20, 6, rot=-8, opacity=0.45))
    if mood == "hit":
        out.append(eye(BX + 30, -8, 14, dizzy=True))
        out.append(ellipse(BX + 50, 12, 5, 6, "#8b1d2c", INK, 3))
    else:
        look = (0.35, -0.2) if mood == "fly" else (0.35, 0.0)
        out.append(eye(BX + 30, -8, 14, look=look, closed=blink, lid=BODY))
        out.append(path(f"M{BX + 44},12 Q{BX + 50},18 {BX + 56},10", None, INK, 3.5))
        if mood == "fly":
            out.append(path(f"M{BX + 20},-24 L{BX + 38},-22", None, INK, 3.5))
    out.append(ellipse(BX + 38, 8, 6, 4, CHEEK, extra='opacity="0.7"'))
    return "".join(out)


def side_fin(angle, length=32):
    # The pectoral fin behind the gill, hinged at its front; angle 0 points
    # straight back, a positive angle lifts it.
    return group(path(f"M0,0 C-6,-9 -{length * 0.7:.1f},-12 -{length},-7 C-{length * 0.9:.1f},2 -{length * 0.8:.1f},8 -{length * 0.6:.1f},9 "
                      f"C-{length * 0.4:.1f},9 -8,6 0,0Z", FIN, INK, 3.5) +
                 path(f"M-5,0 L-{length * 0.85:.1f},-6 M-5,2 L-{length * 0.7:.1f},4", None, shade(FIN, -0.25), 2),
                 BX - 2, 16, rot=angle)


def wing_fin(beat, colour, length=66):
    # A flying fish's spread fin: points back, beat 1 is up, -1 down.
    return group(path(f"M0,0 C-14,-16 -{length * 0.65:.1f},-22 -{length},-14 C-{length * 0.8:.1f},0 -{length * 0.45:.1f},8 0,6Z",
                      colour, INK, 4) +
                 path(f"M-6,0 L-{length * 0.8:.1f},-12 M-6,3 L-{length * 0.7:.1f},-3", None, shade(colour, -0.25), 2.2),
                 BX + 10, -2, rot=40 * beat)


def s_fish_run():
    d = Doc(W * 8, H)

    def frame(doc, i):
        p = 2 * math.pi * i / 8
        inner = tail(math.sin(p)) + body(doc) + side_fin(-28 + 14 * math.sin(p + 1.2))
        bubble = circle(BX + 72, -18 - 4 * (i % 4), 4 + (i % 4), "#ffffff", "#7fc8f0", 1.5, 'opacity="0.75"') if i % 4 == 3 else ""
        return group(group(inner, rot=2.5 * math.sin(p + 0.6)) + bubble, *ORIGIN)

    d.frames(8, W, frame)
    return d


def s_fish_fly():
    # A flying fish: the side fins spread into wings and beat.
    d = Doc(W * 6, FLY_H)

    def frame(doc, i):
        p = 2 * math.pi * i / 6
        beat = math.cos(p)
        far = group(wing_fin(math.cos(p - 0.5), shade(FIN, -0.2), 56), -6, -6)
        near = wing_fin(beat, FIN)
        splash = ""
        if i in (0, 3):
            splash = "".join(circle(BX - 100 + 8 * k, 14 + 6 * ((k + i) % 2), 3.5, "#dff4ff", "#7fc8f0", 1.4) for k in range(3))
        return group(group(far + tail(0.3 * math.sin(p)) + body(doc, "fly") + near, rot=-6) + splash, *FLY_ORIGIN)

    d.frames(6, W, frame)
    return d


def s_fish_hit():
    d = Doc(W * 4, H)

    def frame(doc, i):
        p = 2 * math.pi * i / 4
        inner = tail(0.6) + body(doc, "hit") + side_fin(-50)
        bubbles = "".join(circle(BX + 46 + 10 * k, -30 - ((i * 9 + 13 * k) % 24), 3 + k, "#ffffff", "#7fc8f0", 1.5,
                                 'opacity="0.8"') for k in range(3))
        return group(group(inner, rot=-14 + 4 * math.sin(p)) + bubbles, *ORIGIN)

    d.frames(4, W, frame)
    return d


run({"s_fish_run": s_fish_run, "s_fish_fly": s_fish_fly, "s_fish_hit": s_fish_hit})
