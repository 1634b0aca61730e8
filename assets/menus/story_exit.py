"""s_story_exit: the close button at the story and trophies panel's corner."""
from _art import INK, RED, Doc, glossy_disc, path

d = Doc(72, 72)
d.add(glossy_disc(d, 36, 36, 32, RED, sw=4.5, lip=5))
d.add(path("M24,22 L48,46 M48,22 L24,46", None, INK, 13))
d.add(path("M24,22 L48,46 M48,22 L24,46", None, "#ffffff", 6.5))
d.emit()
