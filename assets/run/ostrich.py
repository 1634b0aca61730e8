"""The ostrich of the desert world: run, duck-and-skid slide, flap and hit.

Local frame: origin between the feet on the ground line, the ostrich faces
right, y down. Colours are the menus' ostrich: dark brown plumage, white tail
plumes, pink skin, orange beak.
"""
import math

from _kit import (BEAK, CHEEK, INK, OUTLINE, Doc, circle, dizzy_stars, ellipse, eye, f, gloss, group,
                  path, run, shade, smooth)

BODY = "#4b3427"
SKIN = "#f4a6a0"
PLUME = "#fffaf0"
FW, FH = 184, 212      # run, fly and hit frames
ORIGIN = (96, 206)     # the feet, the same point in every frame


def limb(points, width=6.5):
    """A bare leg or neck: an ink stroke under a skin-coloured one."""
    d = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in points)
    return path(d, None, INK, width + 6.5) + path(d, None, SKIN, width)


def curve_limb(d, width):
    return path(d, None, INK, width + 7) + path(d, None, SKIN, width)


def toes(x, y, rot=0, colour=SKIN):
    return group(path("M-4,0 L16,0 M0,0 L10,-5", None, INK, 9) + path("M-4,0 L16,0 M0,0 L10,-5", None, colour, 4),
                 x, y, rot=rot)


def leg(hip, foot_x, foot_y, colour=SKIN, knee_back=18):
    """Hip to foot with the joint bending backward like a real ostrich's."""
    hx, hy = hip
    mx, my = (hx + foot_x) / 2, (hy + foot_y) / 2
    length = math.hypot(foot_x - hx, foot_y - hy)
    bend = max(0.0, (82 - length)) * 0.9 + knee_back * 0.4
    kx, ky = mx - bend, my + 2
    d = f"M{f(hx)},{f(hy)} L{f(kx)},{f(ky)} L{f(foot_x)},{f(foot_y)}"
    return path(d, None, INK, 12.5) + path(d, None, colour, 6) + toes(foot_x, foot_y, colour=colour)


def plumage(doc, cx, cy, rx=46, ry=30, rot=0):
    """The fluffy body with its white tail plumes."""
    body = doc.rad((0, shade(BODY, 0.4)), (0.7, BODY), (1, shade(BODY, -0.3)), cx=0.45, cy=0.3, r=0.75)
    pts = []
    for k in range(18):
        a = 2 * math.pi * k / 18
        bump = 1 + 0.07 * (1 if k % 2 else -1)
        pts.append((cx + rx * bump * math.cos(a), cy + ry * bump * math.sin(a)))
    tail = path(smooth([(cx - rx + 8, cy - 14), (cx - rx - 22, cy - 30), (cx - rx - 34, cy - 12),
                        (cx - rx - 26, cy + 4), (cx - rx - 34, cy + 18), (cx - rx - 10, cy + 16),
                        (cx - rx + 6, cy + 6)]), PLUME, INK, 4)
    out = [tail, path(smooth(pts), body, INK, OUTLINE),
           gloss(cx - 8, cy - ry * 0.55, rx * 0.45, ry * 0.2, rot=-6, opacity=0.25)]
    return group("".join(out), extra=f'transform="rotate({f(rot)} {f(cx)} {f(cy)})"')


def wing(cx, cy, flap=0.0):
    """The small wing on the body's side; flap lifts it (1 up, -1 down)."""
    lift = -18 * flap
    return path(f"M{f(cx - 20)},{f(cy - 4)} C{f(cx - 6)},{f(cy - 16 + lift)} {f(cx + 24)},{f(cy - 12 + lift * 1.3)} "
                f"{f(cx + 30)},{f(cy + 2 + lift * 0.6)} C{f(cx + 16)},{f(cy + 10)} {f(cx - 6)},{f(cy + 10)} {f(cx - 20)},{f(cy - 4)}Z",
                shade(BODY, 0.22), INK, 4) + \
        path(f"M{f(cx - 8)},{f(cy + 2 + lift * 0.3)} q8,4 16,1 M{f(cx + 4)},{f(cy + 4 + lift * 0.5)} q8,3 16,-1",
             None, shade(BODY, -0.3), 2.5)


def head(hx, hy, mood="run", blink=0.0):
    out = [circle(hx, hy, 17, SKIN, INK, 4.5)]
    if mood == "hit":
        out.append(path(f"M{hx + 12},{hy - 2} L{hx + 36},{hy + 2} L{hx + 14},{hy + 6}Z", BEAK, INK, 3.5))
        out.append(path(f"M{hx + 13},{hy + 8} L{hx + 30},{hy + 14} L{hx + 12},{hy + 13}Z", shade(BEAK, -0.15), INK, 3))
        out.append(eye(hx + 3, hy - 4, 10.5, dizzy=True))
    else:
        out.append(path(f"M{hx + 11},{hy - 3} Q{hx + 40},{hy + 1} {hx + 13},{hy + 10}Z", BEAK, INK, 3.5))
        look = (0.4, -0.1) if mood == "fly" else (0.35, 0.05)
        out.append(eye(hx + 3, hy - 4, 10.5, look=look, closed=blink, lid=SKIN))
        if mood == "fly":
            out.append(path(f"M{hx - 7},{hy - 17} L{hx + 10},{hy - 14}", None, INK, 3.5))
    out.append(path(f"M{hx - 5},{hy - 15} l-4,-6 M{hx + 1},{hy - 16} l0,-7 M{hx + 7},{hy - 15} l4,-6", None, INK, 2.5))
    out.append(path(f"M{hx - 9},{hy - 15} q4,-14 11,-5 q4,-11 10,1", None, INK, 4))
    out.append(ellipse(hx - 7, hy + 7, 5.5, 3.5, CHEEK, extra='opacity="0.8"'))
    return "".join(out)


def standing(doc, stride=0.0, bob=0.0, mood="run", stars=None, neck_sway=0.0):
    """Running (stride 0..1 through a cycle) or stunned ostrich."""
    a = 2 * math.pi * stride
    out = []
    hip = (-2, -82 + bob)
    for phase, colour in ((0.5, shade(SKIN, -0.18)), (0.0, SKIN)):
        s = a + phase * 2 * math.pi
        fx = 30 * math.cos(s) + 4
        fy = -4 - max(0.0, math.sin(s)) * 20
        out.append(leg(hip, fx, fy, colour))
        if phase == 0.5:
            far_leg = out.pop()
    near_leg = out.pop()
    cx, cy = -6, -104 + bob
    hx, hy = 34 + neck_sway, -168 + bob * 1.4
    neck = f"M{f(cx + 30)},{f(cy - 6)} C{f(cx + 48)},{f(cy - 30)} {f(hx - 12)},{f(hy + 40)} {f(hx - 4)},{f(hy + 12)}"
    parts = [far_leg, curve_limb(neck, 10), plumage(doc, cx, cy), wing(cx + 2, cy - 2, 0.3 * math.sin(a)),
             near_leg, head(hx, hy, mood)]
    if stars is not None:
        parts.append(dizzy_stars(hx + 2, hy - 22, 28, 7, stars, size=8))
    return "".join(parts)


def s_ostrich_run():
    d = Doc(FW * 8, FH)

    def frame(doc, i):
        p = i / 8
        bob = -5 * abs(math.sin(2 * math.pi * p))
        return group(standing(doc, p, bob, neck_sway=3 * math.sin(4 * math.pi * p)), *ORIGIN)

    d.frames(8, FW, frame)
    return d


def s_ostrich_hit():
    d = Doc(FW * 4, FH)

    def frame(doc, i):
        return group(standing(doc, 0.3, 0, "hit", stars=i / 4, neck_sway=-6 + 5 * math.sin(2 * math.pi * i / 4)), *ORIGIN)

    d.frames(4, FW, frame)
    return d


FLY_W = 224                 # wider than the run frame: neck and tail stretch out
FLY_ORIGIN = (116, 206)     # the same point of the body as the run's feet


def flight_wing(beat, colour, tip):
    """A wing spread from its shoulder at (0, 0), pointing back; beat 1 is up,
    -1 down. White plumes on its edge, as a real ostrich's wing has."""
    d = "M0,0 C-10,-14 -40,-20 -62,-14 C-70,-12 -72,-4 -66,0 C-48,6 -20,8 0,0Z"
    plumes = "".join(ellipse(-56 + 12 * k, 2 + 2 * k, 10, 6, tip, INK, 2.5, rot=-15) for k in range(4))
    return group(plumes + path(d, colour, INK, 4) + path("M-8,-3 C-24,-8 -40,-10 -54,-8", None, shade(colour, -0.3), 2.5),
                 rot=50 * beat)


def s_ostrich_fly():
    # Neck stretched ahead, legs trailing, the little wings beating for dear life.
    d = Doc(FLY_W * 6, FH)

    def frame(doc, i):
        p = i / 6
        beat = math.cos(2 * math.pi * p)
        cx, cy = -14, -92 + 3 * beat
        out = []
        out.append(group(flight_wing(math.cos(2 * math.pi * p - 0.4), shade(BODY, -0.1), "#e9e2d6"), cx + 2, cy - 16))
        out.append(leg((cx - 14, cy + 14), cx - 70, cy + 30, shade(SKIN, -0.18)))
        out.append(leg((cx - 10, cy + 16), cx - 66, cy + 42, SKIN))
        hx, hy = 56, cy - 46
        out.append(curve_limb(f"M{cx + 30},{cy - 8} C{cx + 52},{cy - 20} {hx - 30},{hy + 18} {hx - 6},{hy + 4}", 10))
        out.append(plumage(doc, cx, cy, 44, 28, rot=-6))
        out.append(head(hx, hy, "fly"))
        out.append(group(flight_wing(beat, shade(BODY, 0.3), PLUME), cx + 6, cy - 10))
        for k, dy in enumerate((-8, 8)):
            out.append(path(f"M{cx - 96 - 4 * k},{cy + dy} l-12,0", None, "#fff3d6", 4, 'opacity="0.9"'))
        return group("".join(out), *FLY_ORIGIN)

    d.frames(6, FLY_W, frame)
    return d


SW, SH = 200, 128
SLIDE_ORIGIN = (92, 122)


def s_ostrich_slide():
    # Frame 0 ducks down (played once); frames 1 to 3 skid along, looped.
    d = Doc(SW * 4, SH)

    def frame(doc, i):
        out = []
        low = 1.0 if i > 0 else 0.75
        cy = -40 - (1 - low) * 34
        cx = -8
        jiggle = (i % 2) * 2
        # Dust kicked up by the skidding feet.
        if i > 0:
            for k in range(5):
                t = ((i - 1) / 3 + k / 5) % 1
                out.append(circle(-58 - 36 * t, -8 - 14 * math.sin(math.pi * t), 9 - 4 * t, "#f3d9a4", "#c99b5a", 2,
                                  f'opacity="{f(0.95 - 0.6 * t)}"'))
        # Folded legs, feet pushed forward to brake.
        out.append(leg((cx - 4, cy + 14), 46 + jiggle, -4, shade(SKIN, -0.18), knee_back=30))
        hx, hy = 60 + (0 if i > 0 else -10), cy - 4 - (0 if i > 0 else 6)
        out.append(curve_limb(f"M{cx + 30},{cy - 8} C{cx + 48},{cy - 16} {hx - 26},{hy + 4} {hx - 6},{hy + 2}", 10))
        out.append(plumage(doc, cx, cy, 44, 26 + (1 - low) * 4, rot=-4))
        out.append(wing(cx + 2, cy - 4, -0.4 + 0.3 * jiggle / 2))
        out.append(leg((cx, cy + 16), 54 - jiggle, -4, SKIN, knee_back=30))
        out.append(head(hx, hy, "fly"))
        return group("".join(out), *SLIDE_ORIGIN)

    d.frames(4, SW, frame)
    return d


run({"s_ostrich_run": s_ostrich_run, "s_ostrich_slide": s_ostrich_slide,
     "s_ostrich_fly": s_ostrich_fly, "s_ostrich_hit": s_ostrich_hit})
