"""Drawing kit for the run's art: worlds, creatures, obstacles, coin and marker.

Every generator in this folder builds one SVG document with these helpers and
prints it; the build rasterises it with rsvg-convert. The ink colour, outline
weights and the creatures' colours are the ones the menus use, so a creature
looks the same on the title and in its world. Standard library only.
"""
import math
import random

INK = "#2b1a0e"  # one dark brown for every outline, as in the menus
OUTLINE = 5      # creature and obstacle outline width at scale 1
BEAK = "#ffa62b"
CHEEK = "#ff8fa3"


def f(v):
    """Compact number formatting for coordinates."""
    if isinstance(v, int):
        return str(v)
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points):
    return " ".join(f"{f(x)},{f(y)}" for x, y in points)


def shade(colour, k):
    """Darken (k < 0) or lighten (k > 0) a #rrggbb colour by a fraction."""
    h = colour.lstrip("#")
    r, g, b = int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16)
    if k >= 0:
        r, g, b = (round(c + (255 - c) * k) for c in (r, g, b))
    else:
        r, g, b = (round(c * (1 + k)) for c in (r, g, b))
    return f"#{r:02x}{g:02x}{b:02x}"


def mix(a, b, t):
    """The colour a fraction t of the way from a to b."""
    ha, hb = a.lstrip("#"), b.lstrip("#")
    ca = [int(ha[i:i + 2], 16) for i in (0, 2, 4)]
    cb = [int(hb[i:i + 2], 16) for i in (0, 2, 4)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(ca, cb))


class Doc:
    """One SVG canvas with a defs section and unique ids."""

    def __init__(self, width, height):
        self.w = width
        self.h = height
        self.defs = []
        self.body = []
        self.n = 0

    def uid(self, prefix):
        self.n += 1
        return f"{prefix}{self.n}"

    def add(self, *parts):
        self.body.extend(parts)

    def lin(self, *stops, x1=0, y1=0, x2=0, y2=1, user=False):
        """Linear gradient; stops are (offset, colour) or (offset, colour, opacity).
        user=True takes the coordinates in drawing units instead of the box."""
        gid = self.uid("g")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        self.defs.append(f'<linearGradient id="{gid}" x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" '
                         f'y2="{f(y2)}"{units}>{"".join(_stop(s) for s in stops)}</linearGradient>')
        return f"url(#{gid})"

    def rad(self, *stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        gid = self.uid("r")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        focus = f' fx="{f(fx)}" fy="{f(fy)}"' if fx is not None else ""
        self.defs.append(f'<radialGradient id="{gid}" cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"{focus}'
                         f'{units}>{"".join(_stop(s) for s in stops)}</radialGradient>')
        return f"url(#{gid})"

    def blur(self, sd):
        fid = self.uid("b")
        self.defs.append(f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
                         f'<feGaussianBlur stdDeviation="{f(sd)}"/></filter>')
        return f"url(#{fid})"

    def clip(self, inner):
        cid = self.uid("c")
        self.defs.append(f'<clipPath id="{cid}">{inner}</clipPath>')
        return f"url(#{cid})"

    def frames(self, count, fw, draw):
        """Lays count frames side by side; draw(doc, i) returns frame i in frame
        coordinates. Each frame is clipped to its cell so nothing bleeds into the
        neighbour when the strip is cut up at run time."""
        for i in range(count):
            c = self.clip(f'<rect x="0" y="0" width="{fw}" height="{self.h}"/>')
            self.body.append(f'<g transform="translate({i * fw},0)"><g clip-path="{c}">{draw(self, i)}</g></g>')

    def tiled(self, draw, period=None):
        """A layer that wraps: whatever draw(doc, dx) paints is painted again one
        period to the left and to the right, so a shape crossing the right edge
        comes back at the left one and the two edges match pixel for pixel."""
        period = period or self.w
        c = self.clip(f'<rect x="0" y="0" width="{self.w}" height="{self.h}"/>')
        self.body.append(f'<g clip-path="{c}">{wrapped(draw(self), period)}</g>')

    def render(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}"><defs>{"".join(self.defs)}</defs>'
                f'{"".join(self.body)}</svg>')

    def emit(self):
        print(self.render())


def wrapped(content, period):
    """content with a copy one period to each side: whatever crosses one edge of
    a repeating layer comes back in at the other. The content is drawn once, so
    the copies are identical."""
    return "".join(f'<g transform="translate({dx},0)">{content}</g>' for dx in (-period, 0, period))


def _stop(s):
    opacity = f' stop-opacity="{f(s[2])}"' if len(s) > 2 else ""
    return f'<stop offset="{f(s[0])}" stop-color="{s[1]}"{opacity}/>'


# --- basic shapes ----------------------------------------------------------------

def _paint(fill, stroke, sw, extra):
    s = f' fill="{fill}"' if fill is not None else ' fill="none"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round" stroke-linecap="round"'
    return s + (" " + extra if extra else "")


def rect(x, y, w, h, r=0, fill="#000", stroke=None, sw=0, extra=""):
    return (f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(r)}" ry="{f(r)}"'
            f'{_paint(fill, stroke, sw, extra)}/>')


def circle(cx, cy, r, fill="#000", stroke=None, sw=0, extra=""):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"{_paint(fill, stroke, sw, extra)}/>'


def ellipse(cx, cy, rx, ry, fill="#000", stroke=None, sw=0, extra="", rot=0):
    t = f' transform="rotate({f(rot)} {f(cx)} {f(cy)})"' if rot else ""
    return f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}"{t}{_paint(fill, stroke, sw, extra)}/>'


def path(d, fill="#000", stroke=None, sw=0, extra=""):
    return f'<path d="{d}"{_paint(fill, stroke, sw, extra)}/>'


def poly(points, fill="#000", stroke=None, sw=0, extra=""):
    return f'<polygon points="{pts(points)}"{_paint(fill, stroke, sw, extra)}/>'


def polyline(points, stroke=INK, sw=4, extra=""):
    return f'<polyline points="{pts(points)}"{_paint(None, stroke, sw, extra)}/>'


def group(inner, tx=0, ty=0, rot=0, sx=1, sy=None, extra=""):
    sy = sx if sy is None else sy
    t = []
    if tx or ty:
        t.append(f"translate({f(tx)},{f(ty)})")
    if rot:
        t.append(f"rotate({f(rot)})")
    if sx != 1 or sy != 1:
        t.append(f"scale({f(sx)},{f(sy)})")
    tr = f' transform="{" ".join(t)}"' if t else ""
    return f"<g{tr}{' ' + extra if extra else ''}>{inner}</g>"


def smooth(points, closed=True):
    """A path through the points with Catmull-Rom curves: organic outlines from
    a handful of control points."""
    n = len(points)
    if n < 3:
        return "M" + " L".join(f"{f(x)},{f(y)}" for x, y in points)
    d = [f"M{f(points[0][0])},{f(points[0][1])}"]
    last = n if closed else n - 1
    for i in range(last):
        p0 = points[(i - 1) % n] if closed or i > 0 else points[0]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else points[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d.append(f"C{f(c1[0])},{f(c1[1])} {f(c2[0])},{f(c2[1])} {f(p2[0])},{f(p2[1])}")
    return " ".join(d) + ("Z" if closed else "")


def star_points(cx, cy, n, r1, r2, rot=-90):
    out = []
    for k in range(2 * n):
        a = math.radians(rot + 180 * k / n)
        r = r1 if k % 2 == 0 else r2
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def rounded_star(cx, cy, n, r1, r2, rot=-90, soft=0.3):
    """A star with its points rounded off: friendlier than a sharp polygon."""
    p = star_points(cx, cy, n, r1, r2, rot)
    d = []
    for k in range(len(p)):
        a, b, pa = p[k], p[(k + 1) % len(p)], p[k - 1]
        s0 = (a[0] + (pa[0] - a[0]) * soft, a[1] + (pa[1] - a[1]) * soft)
        s1 = (a[0] + (b[0] - a[0]) * soft, a[1] + (b[1] - a[1]) * soft)
        d.append(("M" if k == 0 else "L") + f"{f(s0[0])},{f(s0[1])}")
        d.append(f"Q{f(a[0])},{f(a[1])} {f(s1[0])},{f(s1[1])}")
    return "".join(d) + "Z"


def sparkle(cx, cy, r, fill="#ffffff", extra=""):
    """A four-pointed twinkle."""
    k = r * 0.22
    d = (f"M{f(cx)},{f(cy - r)} Q{f(cx + k)},{f(cy - k)} {f(cx + r)},{f(cy)} "
         f"Q{f(cx + k)},{f(cy + k)} {f(cx)},{f(cy + r)} Q{f(cx - k)},{f(cy + k)} {f(cx - r)},{f(cy)} "
         f"Q{f(cx - k)},{f(cy - k)} {f(cx)},{f(cy - r)}Z")
    return path(d, fill, extra=extra)


def eye(cx, cy, r, look=(0.3, 0.0), closed=0.0, lid="#333333", dizzy=False):
    """A big cartoon eye: white, dark pupil, two highlights. closed runs from 0
    (open) to 1 (a happy shut arc); dizzy draws a spiral for the hit pictures."""
    sw = max(r * 0.16, 1.8)
    if closed >= 0.999:
        return path(f"M{f(cx - r)},{f(cy)} Q{f(cx)},{f(cy + r * 0.8)} {f(cx + r)},{f(cy)}", None, INK, max(r * 0.3, 2.2))
    out = [circle(cx, cy, r, "#ffffff", INK, sw)]
    if dizzy:
        turns = []
        for k in range(30):
            a = k * 0.62
            rr = r * 0.72 * k / 29
            turns.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        out.append(polyline(turns, "#1b1b2f", max(r * 0.16, 1.6)))
        return "".join(out)
    pr = r * 0.56
    px, py = cx + look[0] * r, cy + look[1] * r
    out.append(circle(px, py, pr, "#1b1b2f"))
    out.append(circle(px + pr * 0.38, py - pr * 0.42, pr * 0.4, "#ffffff"))
    out.append(circle(px - pr * 0.35, py + pr * 0.4, pr * 0.16, "#ffffff", extra='opacity="0.8"'))
    if closed > 0:
        top = cy - r - 1
        yl = cy - r + 2 * r * closed
        out.append(path(f"M{f(cx - r - 1)},{f(top)} L{f(cx + r + 1)},{f(top)} L{f(cx + r + 1)},{f(yl)} "
                        f"Q{f(cx)},{f(yl + r * 0.35)} {f(cx - r - 1)},{f(yl)}Z", lid, INK, sw))
    return "".join(out)


def gloss(cx, cy, rx, ry, rot=-30, opacity=0.55):
    """The soft white highlight that makes a shape look round."""
    return ellipse(cx, cy, rx, ry, "#ffffff", extra=f'opacity="{f(opacity)}"', rot=rot)


def soft_shadow(doc, cx, cy, rx, ry, opacity=0.25):
    return ellipse(cx, cy, rx, ry, "#000000", extra=f'opacity="{f(opacity)}" filter="{doc.blur(ry / 2.5)}"')


def dizzy_stars(cx, cy, rx, ry, phase, n=3, size=9):
    """Little stars circling a stunned head; phase 0..1 turns them once."""
    out = []
    for k in range(n):
        a = 2 * math.pi * (phase + k / n)
        x, y = cx + rx * math.cos(a), cy + ry * math.sin(a)
        s = size * (0.8 + 0.25 * math.sin(a))
        out.append(path(rounded_star(x, y, 5, s, s * 0.48, rot=-90 + 40 * phase), "#ffe14d", INK, 2.2))
    return "".join(out)


def coin(doc, cx, cy, rad, sw=3):
    """The game's gold coin: rim, face and a raised star, highlight top left.
    The same picture as the menus' coin icon."""
    face = doc.rad((0, "#fff3a0"), (0.55, "#ffc928"), (1, "#e89a00"), cx=0.38, cy=0.32, r=0.75)
    inner = doc.lin((0, "#ffb400"), (1, "#ffe066"))
    return "".join([
        circle(cx, cy, rad, "#c77800", INK, sw),
        circle(cx, cy - rad * 0.04, rad * 0.86, face),
        circle(cx, cy, rad * 0.62, inner, "#c77800", max(sw * 0.6, 1.5)),
        path(rounded_star(cx, cy + rad * 0.02, 5, rad * 0.42, rad * 0.2), "#fff3b0", "#c77800", max(sw * 0.45, 1.2)),
        ellipse(cx - rad * 0.35, cy - rad * 0.45, rad * 0.22, rad * 0.12, "#ffffff", extra='opacity="0.8"', rot=-35),
    ])


def rng(seed):
    """A random generator of its own for every picture, so that a rebuild draws
    the same snow, stones and leaves."""
    return random.Random(seed)


def run(pictures):
    """The generator's entry point: prints the picture named on the command line
    (the build passes the asset's name), from a table name -> function(). Run
    by hand without a name it lists the names it knows."""
    import sys
    if len(sys.argv) < 2 or sys.argv[1] not in pictures:
        known = ", ".join(sorted(pictures))
        asked = sys.argv[1] if len(sys.argv) > 1 else "nothing"
        sys.exit(f"{sys.argv[0]}: asked for {asked}; this generator draws {known}")
    pictures[sys.argv[1]]().emit()


# --- layers that wrap -------------------------------------------------------------

def wave_line(width, base, terms, step=8):
    """Points of a line y(x) built from sines with a whole number of periods
    across the width, so that the line at x + width is the line at x: a ridge,
    dune or wave crest that continues seamlessly when the layer repeats. The
    points run from one step left of 0 to one step right of width, so outlines
    near the two edges are the same strokes. terms: (cycles, amplitude, phase)."""
    n = int(math.ceil(width / step))
    xs = [-step] + [min(i * step, width) for i in range(n + 1)] + [width + step]
    return [(x, ridge_y(width, base, terms, x)) for x in xs]


def ridge(width, base, terms, bottom, step=8):
    """A filled band under wave_line down to y = bottom, as path data. Its side
    edges lie a step outside the picture, beyond any outline's half width."""
    line = wave_line(width, base, terms, step)
    d = [f"M{f(line[0][0])},{f(bottom)}"] + [f"L{f(x)},{f(y)}" for x, y in line] + \
        [f"L{f(line[-1][0])},{f(bottom)}Z"]
    return " ".join(d)


def line_path(width, base, terms, step=8, reverse=False):
    """wave_line as the continuation of a path ("L x,y ..."), optionally from
    right to left."""
    pts = wave_line(width, base, terms, step)
    if reverse:
        pts = pts[::-1]
    return " ".join(f"L{f(x)},{f(y)}" for x, y in pts)


def ridge_y(width, base, terms, x):
    """The height of wave_line at x."""
    return base + sum(a * math.sin(2 * math.pi * k * x / width + ph) for k, a, ph in terms)


def band(doc, width, y0, y1, stops):
    """A full-width vertical gradient from y0 to y1."""
    g = doc.lin(*stops, x1=0, y1=y0, x2=0, y2=y1, user=True)
    return rect(-2, y0, width + 4, y1 - y0, 0, g)
