"""s_main_arrow: carousel and page arrow, pointing left; the right-hand copy is
drawn mirrored by the game."""
from _art import INK, ORANGE, Doc, path, shade

d = Doc(64, 84)
face = d.lin((0, shade(ORANGE, 0.45)), (0.6, ORANGE), (1, shade(ORANGE, -0.2)))
arrow = "M8,42 L44,8 Q52,2 56,10 L56,74 Q52,82 44,76Z"
d.add(path(arrow, shade(ORANGE, -0.45), INK, 5))
d.add(path("M12,40 L44,12 Q50,8 52,14 L52,64 Q50,70 44,66Z", face))
d.add(path("M20,38 L44,17 Q48,15 48,20 L48,34Z", "#ffffff", extra='opacity="0.45"'))
d.emit()
