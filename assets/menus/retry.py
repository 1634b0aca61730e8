"""s_retry: the game-over panel's retry button."""
from _art import INK, ORANGE, Doc, glossy_pill, path, text

d = Doc(200, 110)
d.add(glossy_pill(d, 4, 6, 192, 98, ORANGE, r=34, sw=5, lip=8))
# circular arrow
d.add(path("M64,40 A20,20 0 1 0 70,62", None, INK, 13))
d.add(path("M64,40 A20,20 0 1 0 70,62", None, "#ffffff", 6.5))
d.add(path("M56,30 L72,38 L60,50Z", "#ffffff", INK, 3.5))
d.add(text(134, 66, "RETRY", 34, "#ffffff", INK, 6))
d.emit()
