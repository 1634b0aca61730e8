"""s_play: frame 0 the play button (the game writes PLAY on it in pale yellow
and tints it green for Yes), frame 1 the locked look (a price in gold, or No in
white)."""
from _art import Doc, glossy_pill

d = Doc(440, 96)


def frame(doc, i):
    return glossy_pill(doc, 4, 6, 212, 86, "#2f9e44" if i == 0 else "#b3203a", sw=5, lip=8, gloss=0.3)


d.frames(2, 220, frame)
d.emit()
