"""s_main: the game-over panel's main-menu button."""
from _art import INK, Doc, glossy_pill, path, rect, text

d = Doc(200, 110)
d.add(glossy_pill(d, 4, 6, 192, 98, "#3a86ff", r=34, sw=5, lip=8))
# a little house
d.add(path("M30,52 L52,32 L74,52", None, INK, 12))
d.add(path("M30,52 L52,32 L74,52", None, "#ffffff", 6))
d.add(rect(37, 50, 30, 24, 3, "#ffffff", INK, 4))
d.add(rect(47, 60, 10, 14, 2, "#ff9f1c", INK, 3))
d.add(text(136, 66, "MENU", 34, "#ffffff", INK, 6))
d.emit()
