"""s_main_bank: the strip that slides out from under the coin icon.

It is shown from its right end first, so the right cap is rounded and the left
end, always under the coin, is square. The count is drawn in black from 60 px
in, so the face is light."""
from _art import INK, Doc, path

d = Doc(162, 56)
face = d.lin((0, "#ffffff"), (0.5, "#fff3d1"), (1, "#ffd98a"))
# left end square and hidden under the coin; right end a half circle
body = "M0,8 L138,8 A20,20 0 0 1 138,48 L0,48Z"
d.add(path(body, face, INK, 4))
d.add(path("M4,14 L136,14 A14,9 0 0 1 150,20 L4,20Z", "#ffffff", extra='opacity="0.7"'))
d.emit()
