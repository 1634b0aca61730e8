"""s_more: the more button; the game turns it half a turn as the tab opens, so
the chevron points up when closed and down when open."""
from _art import INK, ORANGE, Doc, glossy_disc, path

d = Doc(90, 90)
d.add(glossy_disc(d, 45, 45, 41, ORANGE))
d.add(path("M27,54 L45,34 L63,54", None, INK, 15))
d.add(path("M27,54 L45,34 L63,54", None, "#ffffff", 8))
d.emit()
