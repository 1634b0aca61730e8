"""s_main_angry_chicken: the chicken under the trophies, stamping and flapping
with rage (four frames at 0.2 frames per game frame). Anchored at the top of
its comb: the tip that asks for all the trophies stands just above it."""
import _creatures as C
from _art import Doc, group, soft_shadow

POSES = [(0.0, 0.0, 0.2), (0.7, 1.0, 0.6), (1.0, 0.0, 1.0), (0.4, 0.5, 0.6)]

d = Doc(800, 180)


def frame(doc, i):
    flap, stomp, shout = POSES[i]
    return soft_shadow(doc, 96, 172, 52, 6) + group(C.chicken(doc, flap, stomp, shout), 96, 174, sx=0.95)


d.frames(4, 200, frame)
d.emit()
