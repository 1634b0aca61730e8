"""The coin and the slide marker."""
from _kit import INK, Doc, coin, f, path, run, sparkle


def s_coin():
    # 40 x 40 with the anchor at the centre: a coin grows out of its own middle.
    d = Doc(40, 40)
    d.add(coin(d, 20, 20, 18, sw=2.6))
    return d


def s_slide_indicator():
    # A fat arrow pointing down (the swipe of a slide and of a dive); the lower
    # sea scene flips it to point up for the escape. Anchor top left.
    w, h = 64, 84
    d = Doc(w, h)
    fill = d.lin((0, "#fffbe0"), (0.5, "#ffe14d"), (1, "#ff9f1c"))
    cx = w / 2
    shaft = 13
    head_y = 44
    arrow = (f"M{f(cx - shaft)},6 Q{f(cx - shaft)},3 {f(cx - shaft + 3)},3 L{f(cx + shaft - 3)},3 "
             f"Q{f(cx + shaft)},3 {f(cx + shaft)},6 L{f(cx + shaft)},{head_y} L{w - 6},{head_y} "
             f"Q{w - 2},{head_y} {w - 5},{head_y + 4} L{f(cx + 3)},{h - 6} Q{f(cx)},{h - 3} {f(cx - 3)},{h - 6} "
             f"L5,{head_y + 4} Q2,{head_y} 6,{head_y} L{f(cx - shaft)},{head_y}Z")
    d.add(path(arrow, fill, INK, 4.5))
    d.add(path(f"M{f(cx - shaft + 5)},9 L{f(cx - shaft + 5)},{head_y + 2}", None, "#ffffff", 4,
               'opacity="0.7"'))
    d.add(sparkle(cx + 4, 14, 5, "#ffffff", 'opacity="0.9"'))
    return d


run({"s_coin": s_coin, "s_slide_indicator": s_slide_indicator})
