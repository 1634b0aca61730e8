"""Tutorial hands and swipe trails, one generator for four sprites:

  s_hand_tap       the tapping hand, anchored at the fingertip
  s_hand_slide     the swiping hand, anchored at the fingertip
  s_hand_complete  a finished downward swipe: touch ring, trail and arrow head.
                   The hand starts on the ring's centre (21 px from the top) and
                   travels the height less 43.5 px, so it stops 22.5 px above the
                   bottom, inside the arrow head
  s_hand_sea       the same swipe upward for the fish under water (the game shows
                   it from the bottom up)
"""
import sys

from _art import INK, Doc, circle, group, path, poly

name = sys.argv[1] if len(sys.argv) > 1 else "s_hand_tap"


def hand(doc, tilt=0):
    glove = doc.lin((0, "#ffffff"), (1, "#dfe6ee"), x1=0, y1=0, x2=1, y2=1)
    out = [
        # palm with three folded fingers and the thumb
        path("M20,50 Q14,50 14,62 L14,84 Q16,104 40,106 L58,106 Q80,104 82,84 L82,60 Q82,50 72,50 "
             "Q66,44 58,48 Q52,42 44,48 L44,50Z", glove, INK, 4),
        path("M58,48 L58,66 M72,50 L72,68", None, "#9aa8b8", 3),
        path("M20,58 Q4,56 6,70 Q8,80 22,82", glove, INK, 4),
        # the pointing finger
        path("M26,56 L26,16 Q26,4 36,4 Q46,4 46,16 L46,58", glove, INK, 4),
        path("M30,20 Q36,16 42,20", None, "#c4ccd6", 2.5),
        # cuff
        path("M18,100 L78,100 L76,110 L20,110Z", "#ff9f1c", INK, 4),
    ]
    return group("".join(out), rot=tilt)


def trail(doc):
    band = doc.lin((0, "#ffffff", 0.25), (1, "#ffffff", 0.95))
    out = [
        circle(48, 21, 15, "#ffffff", INK, 3, 'opacity="0.55"'),
        circle(48, 21, 7, "#ffffff"),
        path("M37,32 L59,32 L55,104 L41,104Z", band, INK, 3),
        poly([(26, 102), (70, 102), (48, 130)], "#ffffff", INK, 4),
    ]
    return "".join(out)


if name in ("s_hand_tap", "s_hand_slide"):
    d = Doc(90, 112)
    d.add(hand(d))
elif name == "s_hand_complete":
    d = Doc(96, 136)
    d.add(trail(d))
else:
    d = Doc(96, 136)
    d.add(group(trail(d), 0, 136, sx=1, sy=-1))
d.emit()
