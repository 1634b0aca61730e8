"""s_trophies_enabled: the ten trophies won, frame k for the band (k+1)*10."""
from _art import Doc
from _trophies import SIZE, draw

d = Doc(SIZE * 10, SIZE)
d.frames(10, SIZE, lambda doc, i: draw(doc, i, True))
d.emit()
