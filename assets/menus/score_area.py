"""s_score_area: the box behind the score and the best score (pale cyan text).
Anchored at its top-left: the panel places it by its corner."""
from _art import INK, Doc, rect

d = Doc(170, 72)
face = d.lin((0, "#0b3a60"), (1, "#1763a0"))
d.add(rect(2.5, 2.5, 165, 67, 20, face, INK, 5))
d.add(rect(10, 8, 150, 10, 5, "#000000", extra='opacity="0.25"'))
d.add(rect(14, 56, 142, 6, 3, "#ffffff", extra='opacity="0.2"'))
d.emit()
