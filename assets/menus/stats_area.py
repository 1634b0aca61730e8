"""s_stats_area: the price box of the unlock dialog (drawn at 60 % width, gold
price and coin on it). Anchored at its top-left."""
from _art import INK, Doc, rect

d = Doc(220, 60)
face = d.lin((0, "#3d1f4f"), (1, "#6a3584"))
d.add(rect(2.5, 2.5, 215, 55, 16, face, INK, 5))
d.add(rect(10, 8, 200, 8, 4, "#000000", extra='opacity="0.25"'))
d.emit()
