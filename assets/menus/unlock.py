"""s_unlock: the unlock dialog, drawn at 70 % width and 80 % height.

The game writes "Would you like to unlock?" in black near the top, shows the
creature in the middle and "Character price is" with the price box along the
bottom (the box reaches 220 px right of the centre once drawn: 314 px here), so
the face is light and the middle is kept clear for the creature."""
from _art import INK, Doc, circle, ellipse, rect, sparkle

W, H = 700, 400
d = Doc(W, H)
d.add(rect(8, 12, W - 16, H - 16, 46, "#000", extra=f'opacity="0.35" filter="{d.blur(6)}"'))
d.add(rect(4, 4, W - 8, H - 10, 46, "#ff9f1c", INK, 7))
face = d.lin((0, "#fffdf5"), (1, "#ffeac2"))
d.add(rect(20, 18, W - 40, H - 40, 34, face, "#e07b00", 3))
spot = d.rad((0, "#fff3b0", 1), (0.6, "#ffe27a", 0.55), (1, "#ffe27a", 0))
d.add(ellipse(350, 192, 190, 120, spot))
d.add(ellipse(350, 272, 110, 14, "#e8b86a", extra='opacity="0.5"'))
for x, y, r in ((52, 196, 14), (648, 196, 14), (96, 300, 9), (604, 300, 10), (220, 150, 8), (486, 146, 9)):
    d.add(sparkle(x, y, r, "#ffc93c"))
for x in range(60, 660, 40):
    d.add(circle(x, 373, 4, "#ffd48a"))
d.emit()
