"""s_social: the button that opens the game's social page (a heart)."""
from _art import INK, Doc, glossy_disc, path

d = Doc(84, 84)
d.add(glossy_disc(d, 42, 42, 38, "#ff5d8f", sw=4.5, lip=5))
d.add(path("M42,60 C22,46 18,34 26,26 C32,20 40,24 42,30 C44,24 52,20 58,26 C66,34 62,46 42,60Z",
           "#ffffff", INK, 4))
d.emit()
