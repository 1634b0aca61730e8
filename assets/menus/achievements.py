"""s_achievements: a rosette with a star, on a green disc."""
from _art import INK, Doc, circle, glossy_disc, path, star

d = Doc(70, 70)
d.add(glossy_disc(d, 35, 35, 32, "#43aa8b", sw=4, lip=5))
d.add(path("M26,40 L20,60 L28,56 L32,63 L35,44Z M44,40 L50,60 L42,56 L38,63 L35,44Z", "#e63946", INK, 3))
d.add(circle(35, 32, 15, "#ffcc29", INK, 3.5))
d.add(star(35, 32, 9, 4, "#fff6c2", None, 0))
d.emit()
