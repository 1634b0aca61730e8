"""s_main_story: the title's story button, an open picture book."""
from _art import INK, Doc, glossy_disc, path, sparkle

d = Doc(96, 96)
d.add(glossy_disc(d, 48, 48, 44, "#ff6b6b"))
d.add(path("M20,34 Q34,28 48,36 L48,70 Q34,62 20,68Z", "#fff8e6", INK, 4))
d.add(path("M76,34 Q62,28 48,36 L48,70 Q62,62 76,68Z", "#ffe7b0", INK, 4))
d.add(path("M26,42 Q34,39 42,43 M26,50 Q34,47 42,51 M54,43 Q62,39 70,42 M54,51 Q62,47 70,50",
           None, "#d9a441", 2.5))
d.add(sparkle(70, 24, 9, "#fff6a0"))
d.emit()
