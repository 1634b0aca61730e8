"""s_leaderboards: a podium of three bars, on a blue disc."""
from _art import INK, Doc, glossy_disc, rect, star

d = Doc(70, 70)
d.add(glossy_disc(d, 35, 35, 32, "#3a86ff", sw=4, lip=5))
d.add(rect(14, 38, 14, 18, 2, "#cfd8dc", INK, 3))
d.add(rect(28, 26, 14, 30, 2, "#ffcc29", INK, 3))
d.add(rect(42, 44, 14, 12, 2, "#e39b5b", INK, 3))
d.add(star(35, 17, 7, 3, "#ffffff", INK, 2))
d.emit()
