"""s_main_trophies: the title's trophies button, a gold cup."""
from _art import INK, Doc, glossy_disc, path, rect, star

d = Doc(96, 96)
d.add(glossy_disc(d, 48, 48, 44, "#9b5de5"))
gold = d.lin((0, "#fff2a8"), (0.5, "#ffcc29"), (1, "#e08e00"))
d.add(path("M30,30 Q18,30 20,42 Q22,52 34,54 M66,30 Q78,30 76,42 Q74,52 62,54", None, INK, 8))
d.add(path("M30,30 Q18,30 20,42 Q22,52 34,54 M66,30 Q78,30 76,42 Q74,52 62,54", None, "#ffcc29", 3.5))
d.add(path("M28,24 L68,24 Q68,56 48,60 Q28,56 28,24Z", gold, INK, 4))
d.add(rect(42, 58, 12, 10, 2, "#e08e00", INK, 3.5))
d.add(rect(32, 66, 32, 10, 4, gold, INK, 3.5))
d.add(star(48, 39, 9, 4, "#ffffff", None, 0))
d.emit()
