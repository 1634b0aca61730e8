"""s_main_sound: frame 0 sound on, frame 1 sound off."""
from _art import INK, SKY, Doc, glossy_disc, path

d = Doc(192, 96)


def frame(doc, i):
    out = [glossy_disc(doc, 48, 48, 44, SKY if i == 0 else "#8a9bb0")]
    spk = "M24,40 L36,40 L52,26 L52,70 L36,56 L24,56Z"
    out.append(path(spk, "#ffffff", INK, 4))
    if i == 0:
        out.append(path("M60,38 Q66,48 60,58", None, INK, 9))
        out.append(path("M60,38 Q66,48 60,58", None, "#ffffff", 4.5))
        out.append(path("M67,30 Q80,48 67,66", None, INK, 9))
        out.append(path("M67,30 Q80,48 67,66", None, "#ffffff", 4.5))
    else:
        out.append(path("M60,38 L76,58 M76,38 L60,58", None, INK, 10))
        out.append(path("M60,38 L76,58 M76,38 L60,58", None, "#ff5a5f", 5))
    return "".join(out)


d.frames(2, 96, frame)
d.emit()
