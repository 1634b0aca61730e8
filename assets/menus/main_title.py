"""s_main_title: the title artwork "Zandoo". It zooms in and turns a full turn,
so it is anchored at its centre."""
from _art import INK, Doc, path, sparkle, text

W, H = 640, 240
d = Doc(W, H)
# ribbon behind the word
rib = d.lin((0, "#ff6b6b"), (1, "#c9184a"))
d.add(path("M24,166 L92,166 L92,230 L24,230 L46,198Z", "#a4133c", INK, 6))
d.add(path("M616,166 L548,166 L548,230 L616,230 L594,198Z", "#a4133c", INK, 6))
d.add(path("M70,150 Q320,128 570,150 L570,214 Q320,192 70,214Z", rib, INK, 6))
d.add(path("M90,160 Q320,140 550,160", None, "#ffffff", 4, 'opacity="0.45"'))
fill = d.lin((0, "#fff7b0"), (0.45, "#ffd23f"), (1, "#ff8a1c"))
word = "Zandoo"
# deep shadow, ink outline, then the gradient face and a thin highlight
d.add(text(325, 178, word, 165, "#7a2e00", "#7a2e00", 24, spacing=4))
d.add(text(320, 170, word, 165, fill, INK, 15, spacing=4))
gloss = d.lin((0, "#ffffff", 0.75), (0.5, "#ffffff", 0), x1=0, y1=0, x2=0, y2=1)
d.add(text(320, 170, word, 165, gloss, spacing=4))
d.add(sparkle(84, 52, 22, "#ffffff"))
d.add(sparkle(590, 86, 16, "#fff6a0"))
d.add(sparkle(546, 34, 10, "#ffffff"))
d.emit()
