"""bck_title: the title backdrop, 1024 x 768.

The wide title stretches it to 1365 px, a third wider, so it is made of
horizontal bands and broad soft shapes (sky, rays, hills, clouds) that still
read when stretched; nothing in it is a circle that must stay round. The four
worlds sit on the horizon: ice on the left, desert, jungle, sea on the right."""
import math

from _art import INK, Doc, ellipse, path, poly, rect

W, H = 1024, 768
d = Doc(W, H)
sky = d.lin((0, "#ff9a5a"), (0.35, "#ffc46b"), (0.7, "#ffe6a3"), (1, "#fff5d6"))
d.add(rect(0, 0, W, H, 0, sky))
# sun rays from a point below the middle
cx, cy = 512, 470
for k in range(18):
    a0 = math.radians(k * 20 - 90)
    a1 = math.radians(k * 20 - 80)
    r = 1100
    d.add(poly([(cx, cy), (cx + r * math.cos(a0), cy + r * math.sin(a0)),
                (cx + r * math.cos(a1), cy + r * math.sin(a1))], "#ffffff", extra='opacity="0.13"'))
glow = d.rad((0, "#fffbe6", 0.95), (0.5, "#fff3c0", 0.5), (1, "#fff3c0", 0))
d.add(ellipse(cx, cy, 430, 300, glow))


def cloud(x, y, s, op=1):
    d.add(path(f"M{x},{y} q{-40 * s},0 {-40 * s},{-22 * s} q0,{-24 * s} {32 * s},{-24 * s} "
               f"q{10 * s},{-30 * s} {52 * s},{-26 * s} q{30 * s},{-22 * s} {62 * s},{4 * s} "
               f"q{40 * s},{-6 * s} {44 * s},{24 * s} q{26 * s},{6 * s} {14 * s},{44 * s}Z",
               "#ffffff", INK, 4, f'opacity="{op}"'))
    d.add(path(f"M{x + 10 * s},{y - 8 * s} l{100 * s},0", None, "#ffe2b8", 6 * s, f'opacity="{op}"'))


cloud(120, 150, 1.3)
cloud(830, 110, 1.1)
cloud(610, 250, 0.7, 0.9)
cloud(290, 300, 0.6, 0.85)

# far hills, one per world
ice = d.lin((0, "#ffffff"), (1, "#a9dcf5"))
d.add(path("M-10,560 L70,430 L120,470 L200,360 L270,450 L320,420 L380,560Z", ice, INK, 5))
d.add(path("M170,400 L200,360 L232,402 L214,396 L200,410 L186,396Z", "#ffffff"))
sand = d.lin((0, "#ffd27a"), (1, "#e9a03b"))
d.add(path("M260,560 Q340,440 470,470 Q560,490 600,560Z", sand, INK, 5))
jungle = d.lin((0, "#8fd14f"), (1, "#3f8f29"))
d.add(path("M540,560 Q600,420 700,440 Q780,380 860,460 Q900,500 920,560Z", jungle, INK, 5))
for px, ph in ((650, 120), (760, 150), (840, 110)):
    d.add(path(f"M{px},{560 - 40} Q{px + 6},{560 - ph * 0.6} {px - 4},{560 - ph}", None, "#6b4a2b", 10))
    for a in (-60, -20, 20, 60, 120):
        ex = px - 4 + 46 * math.cos(math.radians(a - 90) + 0.0)
        ey = 560 - ph + 30 * math.sin(math.radians(a - 90)) + 18
        d.add(path(f"M{px - 4},{560 - ph} Q{(px - 4 + ex) / 2},{560 - ph - 20} {ex:.0f},{ey:.0f}",
                   None, "#2f7d1f", 12))
sea = d.lin((0, "#5bc0eb"), (1, "#1d6fa3"))
d.add(path("M880,600 L880,500 Q912,484 944,500 T1008,500 T1072,500 L1072,600Z", sea, INK, 5))
d.add(path("M900,520 q14,-8 28,0 M960,514 q14,-8 28,0", None, "#bfeaff", 4))
# rolling foreground meadow in two bands
d.add(path("M-20,560 Q200,520 420,556 Q640,590 860,548 Q980,526 1050,540 L1050,800 L-20,800Z",
           d.lin((0, "#a8e063"), (1, "#56ab2f")), INK, 6))
d.add(path("M-20,660 Q260,620 520,652 Q780,686 1050,640 L1050,800 L-20,800Z",
           d.lin((0, "#7bc043"), (1, "#3f8f29")), INK, 6))
for k in range(22):
    x = 20 + k * 48 + (k % 3) * 7
    y = 700 + (k % 4) * 12
    d.add(path(f"M{x},{y} q4,-12 8,0 q4,-10 8,0", None, "#2f7d1f", 4, 'opacity="0.6"'))
d.emit()
