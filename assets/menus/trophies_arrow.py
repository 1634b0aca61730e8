"""s_trophies_arrow: points down from the trophies to the angry chicken."""
from _art import INK, SUN, Doc, path

d = Doc(60, 40)
face = d.lin((0, "#fff2a0"), (1, SUN))
d.add(path("M6,8 Q30,2 54,8 Q52,14 32,36 Q30,38 28,36 Q8,14 6,8Z", face, INK, 4))
d.emit()
