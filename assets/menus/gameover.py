"""s_gameover: the game-over panel, 760 x 420, drawn at 95 % height.

The game writes on it: "Score:" and "Best:" in blues on the light left part,
the score boxes, the run's coins, and on the right the trophy with its pale
"Trophy" label, which is why the trophy sits on a dark inset. The inset follows
the trophy position (panel centre + (255, 65)) for a 110 px trophy."""
from _art import INK, Doc, circle, path, rect

W, H = 760, 420
d = Doc(W, H)
face = d.lin((0, "#fffaf0"), (0.6, "#ffeccb"), (1, "#ffd996"))
d.add(rect(8, 14, W - 16, H - 18, 44, "#000", extra=f'opacity="0.25" filter="{d.blur(5)}"'))
d.add(rect(4, 4, W - 8, H - 12, 44, "#e89b3c", INK, 6))
d.add(rect(10, 9, W - 20, H - 26, 38, face))
# a soft highlight along the top
d.add(rect(30, 16, W - 60, 26, 13, "#ffffff", extra='opacity="0.6"'))
# wavy sand band along the bottom, with pebbles
band = d.lin((0, "#ffcf7a"), (1, "#f5a742"))
d.add(path(f"M10,330 Q70,312 130,330 T250,330 T370,330 T490,330 T610,330 T750,330 L750,370 "
           f"Q750,405 712,405 L48,405 Q10,405 10,370Z", band))
for x, y, r in ((60, 372, 6), (150, 384, 4), (240, 366, 5), (330, 388, 4), (430, 372, 6),
                (690, 384, 5), (560, 390, 4)):
    d.add(circle(x, y, r, "#fff3d0", extra='opacity="0.8"'))
# the trophy's dark inset
inset = d.lin((0, "#2176a8"), (1, "#0f4c75"))
d.add(rect(538, 127, 196, 246, 30, inset, INK, 5))
d.add(rect(552, 136, 168, 18, 9, "#ffffff", extra='opacity="0.18"'))
for x, y in ((566, 330), (706, 150), (712, 318)):
    d.add(circle(x, y, 3, "#9fe3ff", extra='opacity="0.7"'))
d.emit()
