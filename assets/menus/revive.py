"""s_revive: frame 0 the offer, frame 1 its spent look that sweeps across it
from the left as the 300-frame countdown runs. The game writes the price in pale
yellow with a coin, so both faces are strong and dark enough."""
from _art import Doc, glossy_pill, path

d = Doc(480, 76)


def frame(doc, i):
    base = "#ff3d7f" if i == 0 else "#6e2b48"
    out = [glossy_pill(doc, 3, 3, 234, 70, base, sw=5, lip=7)]
    # small hearts at the two ends frame the price
    for cx in (26, 214):
        out.append(path(f"M{cx},{40} c-10,-8 -10,-18 -3,-20 c3,-1 3,1 3,3 c0,-2 0,-4 3,-3 "
                        f"c7,2 7,12 -3,20Z", "#ffffff" if i == 0 else "#b98aa0",
                        extra='opacity="0.85"'))
    return "".join(out)


d.frames(2, 240, frame)
d.emit()
