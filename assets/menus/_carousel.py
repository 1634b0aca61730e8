"""Title-screen portraits: six frames of an idle loop (the game plays them at
0.2 frames per game frame), anchored at the frame centre so they grow in from
the middle."""
import math

import _creatures as C
from _art import Doc, group, soft_shadow

FRAMES = 6
SIZE = 200


def portrait(kind):
    d = Doc(SIZE * FRAMES, SIZE)

    def frame(doc, i):
        t = i / FRAMES
        s = math.sin(2 * math.pi * t)
        c = math.cos(2 * math.pi * t)
        if kind == "penguin":
            body = group(C.penguin(doc, flap=s, squash=0.04 * c), 100, 194 + 0 * s, sx=0.93)
            return soft_shadow(doc, 100, 192, 56, 7) + body
        if kind == "ostrich":
            body = group(C.ostrich(doc, stride=0.35 * s, neck=c, flap=s), 106, 198, sx=0.88)
            return soft_shadow(doc, 104, 193, 50, 6) + body
        if kind == "kiwi":
            body = group(C.kiwi(doc, step=0.6 * s, squash=0.04 * c), 84, 178 - 2 * abs(s), sx=0.84)
            return soft_shadow(doc, 96, 178, 66, 7) + body
        body = group(C.fish(doc, tail=s, fin=c), 114, 100 + 5 * s, sx=1.02)
        return body

    d.frames(FRAMES, SIZE, frame)
    return d
