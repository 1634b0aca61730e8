"""s_trophies_disabled: locked looks. Frame 0 serves trophies 0 to 2 (one cup
shape), frame k-2 serves trophy k from 3 to 9."""
from _art import Doc
from _trophies import SIZE, draw

d = Doc(SIZE * 8, SIZE)
d.frames(8, SIZE, lambda doc, i: draw(doc, 0 if i == 0 else i + 2, False))
d.emit()
