"""s_twitter: the share button (a paper plane: send your score)."""
from _art import INK, SKY, Doc, glossy_disc, path

d = Doc(84, 84)
d.add(glossy_disc(d, 42, 42, 38, SKY, sw=4.5, lip=5))
d.add(path("M18,42 L64,22 L52,62 L40,50 L34,60 L32,46Z", "#ffffff", INK, 3.5))
d.add(path("M32,46 L64,22 L40,50", None, INK, 3))
d.emit()
