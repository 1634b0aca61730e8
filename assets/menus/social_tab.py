"""s_social_tab: the tab that unrolls upward out of the more button.

103 px wide (the more button plus 6.5 px each side) and 212 px high: 7 px of
top margin, two 70 px buttons 10 px apart, 10 px of air and the 45 px upper
half of the more button, which covers the tab's lower end."""
from _art import INK, Doc, path, rect

W, H = 103, 212
d = Doc(W, H)
face = d.lin((0, "#fff3d6"), (1, "#ffd48a"), x1=0, y1=0, x2=1, y2=0)
d.add(path(f"M3,{H} L3,26 Q3,3 26,3 L{W - 26},3 Q{W - 3},3 {W - 3},26 L{W - 3},{H}Z", face, INK, 5))
d.add(rect(12, 12, 10, H - 30, 5, "#ffffff", extra='opacity="0.55"'))
d.emit()
