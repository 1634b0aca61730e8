"""s_logo: the card shown by the logo scene while the game warms up, centred."""
import _creatures as C
from _art import INK, Doc, circle, group, rect, sparkle, text

W, H = 640, 400
d = Doc(W, H)
card = d.lin((0, "#fff4d6"), (1, "#ffc870"))
d.add(rect(6, 10, W - 12, H - 14, 48, "#000", extra=f'opacity="0.3" filter="{d.blur(5)}"'))
d.add(rect(4, 4, W - 8, H - 12, 48, card, INK, 7))
rays = d.rad((0, "#ffffff", 0.9), (1, "#ffffff", 0))
d.add(circle(320, 150, 170, rays))
# the four runners lined up behind the name
d.add(group(C.ostrich(d, stride=0.3), 150, 262, sx=0.62))
d.add(group(C.kiwi(d, step=0.4), 420, 262, sx=0.58))
d.add(group(C.fish(d, tail=0.6), 566, 150, sx=0.5, sy=0.5, rot=-18))
d.add(group(C.penguin(d, flap=1.0), 312, 268, sx=0.8))
d.add(rect(40, 256, 560, 10, 5, "#e89b3c", extra='opacity="0.6"'))
fill = d.lin((0, "#fff7b0"), (0.5, "#ffd23f"), (1, "#ff8a1c"))
d.add(text(323, 352, "ZANDOO", 92, "#7a2e00", "#7a2e00", 18, spacing=6))
d.add(text(320, 346, "ZANDOO", 92, fill, INK, 11, spacing=6))
d.add(text(320, 380, "run  \u00b7  flap  \u00b7  slide", 26, "#a4133c", weight=700, spacing=2))
d.add(sparkle(90, 80, 18, "#ffffff"))
d.add(sparkle(560, 60, 14, "#ffffff"))
d.emit()
