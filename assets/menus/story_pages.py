"""The four story pages, 800 x 600 each: `story_pages.py bck_storyN`.

The actors of story.py stand on them, so each page leaves room where its
actors go (page coordinates, 0, 0 at the top-left):
  1  the penguin in the bottom-left with its flyer from x 282 to 552
  2  the dream cloud over most of the page; only the left edge, the bottom and
     the thinking penguin in the bottom-left corner stay visible
  3  the earth in the middle; sparkles in a band along the edges
  4  penguin top-left, stair top-right, kiwi and crate bottom-left, the fish on
     its stick over the pool bottom-right
"""
import math
import random
import sys

from _art import INK, Doc, circle, ellipse, line, path, poly, rect, sparkle, text

W, H = 800, 600


def snow_dots(d, rnd, n, y0, y1, op=0.8):
    for _ in range(n):
        x, y = rnd.uniform(0, W), rnd.uniform(y0, y1)
        d.add(circle(x, y, rnd.uniform(2, 4.5), "#ffffff", extra=f'opacity="{op}"'))


def pine(d, x, y, s):
    d.add(rect(x - 6 * s, y - 12 * s, 12 * s, 20 * s, 2, "#7a4b2a", INK, 3))
    for k, (w, h) in enumerate(((46, 40), (36, 36), (26, 32))):
        yy = y - 10 * s - k * 24 * s
        d.add(poly([(x - w * s, yy), (x + w * s, yy), (x, yy - h * s - 10 * s)], "#2f8f5b", INK, 3.5))
        d.add(path(f"M{x - w * s * 0.7},{yy - 4 * s} Q{x},{yy - 14 * s} {x + w * s * 0.7},{yy - 4 * s}",
                   None, "#ffffff", 5 * s))


def igloo(d, x, y, r, glow=False):
    d.add(path(f"M{x - r},{y} A{r},{r} 0 0 1 {x + r},{y}Z", "#f4fbff", INK, 5))
    for k in range(1, 4):
        yy = y - r * k / 4
        hw = math.sqrt(r * r - (r * k / 4) ** 2)
        d.add(line(x - hw + 4, yy, x + hw - 4, yy, "#b9dcef", 3))
    d.add(path(f"M{x - r * 0.28},{y} L{x - r * 0.28},{y - r * 0.3} A{r * 0.28},{r * 0.28} 0 0 1 "
               f"{x + r * 0.28},{y - r * 0.3} L{x + r * 0.28},{y}Z",
               "#ffb347" if glow else "#2b4c6f", INK, 4))


def page1():
    d = Doc(W, H)
    rnd = random.Random(1)
    d.add(rect(0, 0, W, H, 0, d.lin((0, "#7cc6f2"), (0.6, "#cdeefe"), (1, "#f2fbff"))))
    d.add(circle(660, 90, 46, "#fff6c2", INK, 4))
    d.add(path("M0,300 L110,170 L180,240 L300,120 L420,250 L520,160 L640,280 L800,190 L800,460 L0,460Z",
               d.lin((0, "#ffffff"), (1, "#b7dcf2")), INK, 5))
    d.add(path("M260,160 L300,120 L342,168 L320,160 L300,176 L282,160Z", "#ffffff"))
    d.add(path("M0,400 Q200,360 420,392 Q620,420 800,380 L800,600 L0,600Z",
               d.lin((0, "#ffffff"), (1, "#dcefff")), INK, 5))
    igloo(d, 680, 450, 90, glow=True)
    pine(d, 560, 420, 1.1)
    pine(d, 770, 330, 0.8)
    d.add(path("M0,520 Q300,500 800,530", None, "#c6e4f7", 6))
    snow_dots(d, rnd, 60, 0, 380)
    return d


def page2():
    d = Doc(W, H)
    rnd = random.Random(2)
    d.add(rect(0, 0, W, H, 0, d.lin((0, "#1b2a5a"), (0.7, "#3b4d8f"), (1, "#5a6fb0"))))
    for _ in range(70):
        x, y = rnd.uniform(0, W), rnd.uniform(0, 480)
        d.add(circle(x, y, rnd.uniform(1.2, 2.8), "#ffffff", extra=f'opacity="{rnd.uniform(0.5, 1):.2f}"'))
    d.add(path("M88,70 A44,44 0 1 0 132,140 A34,34 0 1 1 88,70Z", "#fff3b0", INK, 4))
    d.add(path("M0,470 Q220,430 480,468 Q660,492 800,460 L800,600 L0,600Z",
               d.lin((0, "#e8f2ff"), (1, "#b8cdee")), INK, 5))
    igloo(d, 720, 540, 80, glow=True)
    d.add(ellipse(130, 598, 130, 14, "#8fa6d6", extra='opacity="0.6"'))
    return d


def page3():
    d = Doc(W, H)
    rnd = random.Random(3)
    d.add(rect(0, 0, W, H, 0, d.rad((0, "#3a2a7a"), (0.6, "#1a1440"), (1, "#090720"), cx=0.5, cy=0.5, r=0.75)))
    for cx, cy, rx, ry, col in ((180, 150, 220, 120, "#ff5dab"), (640, 470, 240, 130, "#3fb4f0"),
                                (620, 120, 160, 90, "#9b5de5"), (150, 480, 170, 90, "#43aa8b")):
        d.add(ellipse(cx, cy, rx, ry, col, extra=f'opacity="0.28" filter="{d.blur(40)}"'))
    for _ in range(140):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        d.add(circle(x, y, rnd.uniform(0.8, 2.4), "#ffffff", extra=f'opacity="{rnd.uniform(0.4, 1):.2f}"'))
    # a ringed planet and a comet far away
    d.add(circle(720, 70, 24, "#ffb347", INK, 3.5))
    d.add(ellipse(720, 70, 42, 9, "none", "#ffe3a3", 4, rot=-15))
    d.add(path("M60,90 L130,60", None, "#ffffff", 3, 'opacity="0.6"'))
    d.add(circle(132, 59, 5, "#ffffff"))
    return d


def page4():
    d = Doc(W, H)
    rnd = random.Random(4)
    d.add(rect(0, 0, W, H, 0, d.lin((0, "#8fd3ff"), (1, "#e6f7ff"))))
    d.add(circle(438, 44, 26, "#fff3a0", INK, 4))
    d.add(path("M0,330 Q200,290 420,320 Q640,350 800,300 L800,600 L0,600Z",
               d.lin((0, "#b5e48c"), (1, "#76c043")), INK, 5))
    # the stair's frame: a handrail above the moving steps and the machine below
    d.add(path("M470,218 L800,46", None, INK, 14))
    d.add(path("M470,218 L800,46", None, "#ffd23f", 7))
    for x in (520, 640, 760):
        y = 218 - 0.521 * (x - 470)
        d.add(line(x, y, x, y + 70, INK, 6))
    d.add(rect(470, 262, 340, 40, 8, "#6c7a89", INK, 5))
    d.add(rect(480, 270, 320, 8, 4, "#8796a6"))
    # kiwi's crate
    d.add(rect(305, 410, 150, 150, 8, "#c98b4a", INK, 5))
    d.add(path("M305,410 L455,560 M455,410 L305,560", None, "#8a5a2b", 10))
    d.add(rect(315, 420, 130, 130, 4, "none", "#8a5a2b", 5))
    d.add(text(380, 500, "100", 30, "#fff3c4", INK, 4))
    d.add(text(380, 528, "KG", 22, "#fff3c4", INK, 3))
    # ground line and the pool under the fish
    d.add(path("M0,592 L470,592", None, "#5c9e31", 6))
    d.add(path("M470,560 Q470,548 486,548 L800,548 L800,600 L470,600Z",
               d.lin((0, "#7fd8ff"), (1, "#1d6fa3")), INK, 5))
    d.add(path("M500,566 q16,-8 32,0 M640,572 q16,-8 32,0 M720,560 q14,-7 28,0", None, "#e8fbff", 4))
    for _ in range(8):
        d.add(sparkle(rnd.uniform(30, 780), rnd.uniform(300, 330), 6, "#ffffff"))
    return d


PAGES = {"bck_story1": page1, "bck_story2": page2, "bck_story3": page3, "bck_story4": page4}

if __name__ == "__main__":
    name = sys.argv[1] if len(sys.argv) > 1 else ""
    if name not in PAGES:
        sys.exit(f"story_pages.py: no page named '{name}'")
    PAGES[name]().emit()
