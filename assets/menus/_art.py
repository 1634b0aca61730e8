"""Shared drawing kit for the menu, tutorial and story art.

Every generator in this folder builds one SVG document with these helpers and
prints it; the build rasterises it with rsvg-convert. Keeping the palette, the
outline weight and the button shapes here is what keeps the screens coherent.
Standard library only.
"""
import math

# Palette: warm menus, one dark brown ink for every outline.
INK = "#2b1a0e"
CREAM = "#fff6df"
SUN = "#ffd23f"
ORANGE = "#ff9f1c"
TANGERINE = "#ff7a1a"
RED = "#e63946"
SKY = "#5bc0eb"
DEEP = "#1d6fa3"
GRASS = "#7bc043"
LEAF = "#3f8f29"
FONT = "Dosis"  # the f_main family, installed from fonts-dosis


def f(v):
    """Compact number formatting for coordinates."""
    if isinstance(v, int):
        return str(v)
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return s if s not in ("-0", "") else "0"


def pts(points):
    return " ".join(f"{f(x)},{f(y)}" for x, y in points)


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

    def lin(self, *stops, x1=0, y1=0, x2=0, y2=1, user=None):
        """Linear gradient; stops are (offset, colour) or (offset, colour, opacity).
        With user=True the coordinates are scene units instead of the box."""
        gid = self.uid("g")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        s = "".join(_stop(st) for st in stops)
        self.defs.append(
            f'<linearGradient id="{gid}" x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}"{units}>{s}</linearGradient>')
        return f"url(#{gid})"

    def rad(self, *stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=None):
        gid = self.uid("r")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        fxy = ""
        if fx is not None:
            fxy = f' fx="{f(fx)}" fy="{f(fy)}"'
        s = "".join(_stop(st) for st in stops)
        self.defs.append(
            f'<radialGradient id="{gid}" cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"{fxy}{units}>{s}</radialGradient>')
        return f"url(#{gid})"

    def blur(self, sd):
        fid = self.uid("b")
        self.defs.append(
            f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur stdDeviation="{f(sd)}"/></filter>')
        return f"url(#{fid})"

    def clip(self, inner):
        cid = self.uid("c")
        self.defs.append(f'<clipPath id="{cid}">{inner}</clipPath>')
        return f"url(#{cid})"

    def frames(self, count, fw, draw):
        """Lays `count` frames side by side; draw(doc, i) returns frame i's SVG in
        frame coordinates. Each frame is clipped to its own cell so nothing bleeds
        into the neighbour when the strip is cut up at run time."""
        for i in range(count):
            c = self.clip(f'<rect x="0" y="0" width="{fw}" height="{self.h}"/>')
            self.body.append(
                f'<g transform="translate({i * fw},0)"><g clip-path="{c}">{draw(self, i)}</g></g>')

    def render(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}"><defs>{"".join(self.defs)}</defs>'
                f'{"".join(self.body)}</svg>')

    def emit(self):
        print(self.render())


def _stop(st):
    off, col = st[0], st[1]
    op = f' stop-opacity="{f(st[2])}"' if len(st) > 2 else ""
    return f'<stop offset="{f(off)}" stop-color="{col}"{op}/>'


# --- basic shapes -------------------------------------------------------------

def _paint(fill, stroke, sw, extra):
    s = f' fill="{fill}"' if fill is not None else ' fill="none"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round" stroke-linecap="round"'
    if extra:
        s += " " + extra
    return s


def rect(x, y, w, h, r=0, fill="#000", stroke=None, sw=0, extra=""):
    return (f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(r)}" ry="{f(r)}"'
            f'{_paint(fill, stroke, sw, extra)}/>')


def circle(cx, cy, r, fill="#000", stroke=None, sw=0, extra=""):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"{_paint(fill, stroke, sw, extra)}/>'


def ellipse(cx, cy, rx, ry, fill="#000", stroke=None, sw=0, extra="", rot=0):
    t = f' transform="rotate({f(rot)} {f(cx)} {f(cy)})"' if rot else ""
    return (f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}"{t}'
            f'{_paint(fill, stroke, sw, extra)}/>')


def path(d, fill="#000", stroke=None, sw=0, extra=""):
    return f'<path d="{d}"{_paint(fill, stroke, sw, extra)}/>'


def poly(points, fill="#000", stroke=None, sw=0, extra=""):
    return f'<polygon points="{pts(points)}"{_paint(fill, stroke, sw, extra)}/>'


def line(x1, y1, x2, y2, stroke=INK, sw=4, extra=""):
    return (f'<line x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}" stroke="{stroke}" '
            f'stroke-width="{f(sw)}" stroke-linecap="round" {extra}/>')


def group(inner, tx=0, ty=0, rot=0, sx=1, sy=None, extra=""):
    if sy is None:
        sy = sx
    t = []
    if tx or ty:
        t.append(f"translate({f(tx)},{f(ty)})")
    if rot:
        t.append(f"rotate({f(rot)})")
    if sx != 1 or sy != 1:
        t.append(f"scale({f(sx)},{f(sy)})")
    tr = f' transform="{" ".join(t)}"' if t else ""
    ex = f" {extra}" if extra else ""
    return f"<g{tr}{ex}>{inner}</g>"


def text(x, y, s, size, fill="#fff", stroke=None, sw=0, anchor="middle", weight=800,
         extra="", spacing=0):
    st = ""
    if stroke:
        st = (f' stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round" '
              f'paint-order="stroke"')
    ls = f' letter-spacing="{f(spacing)}"' if spacing else ""
    s = s.replace("&", "&amp;").replace("<", "&lt;")
    return (f'<text x="{f(x)}" y="{f(y)}" font-family="{FONT}" font-weight="{weight}" '
            f'font-size="{f(size)}" text-anchor="{anchor}" fill="{fill}"{st}{ls} {extra}>{s}</text>')


def star_points(cx, cy, n, r1, r2, rot=-90):
    out = []
    for k in range(2 * n):
        a = math.radians(rot + 180 * k / n)
        r = r1 if k % 2 == 0 else r2
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def star(cx, cy, r1, r2, fill=SUN, stroke=INK, sw=3, n=5, rot=-90, extra=""):
    return poly(star_points(cx, cy, n, r1, r2, rot), fill, stroke, sw, extra)


def rounded_star_path(cx, cy, n, r1, r2, rot=-90, soft=0.35):
    """A star whose points are rounded with quadratic curves: friendlier than a
    sharp polygon at small sizes."""
    p = star_points(cx, cy, n, r1, r2, rot)
    m = len(p)
    d = []
    for k in range(m):
        a = p[k]
        b = p[(k + 1) % m]
        pa = p[k - 1]
        s0 = (a[0] + (pa[0] - a[0]) * soft, a[1] + (pa[1] - a[1]) * soft)
        s1 = (a[0] + (b[0] - a[0]) * soft, a[1] + (b[1] - a[1]) * soft)
        d.append(("M" if k == 0 else "L") + f"{f(s0[0])},{f(s0[1])}")
        d.append(f"Q{f(a[0])},{f(a[1])} {f(s1[0])},{f(s1[1])}")
    return "".join(d) + "Z"


def sparkle(cx, cy, r, fill="#fff", extra=""):
    """Four-pointed twinkle."""
    k = r * 0.22
    d = (f"M{f(cx)},{f(cy - r)} Q{f(cx + k)},{f(cy - k)} {f(cx + r)},{f(cy)} "
         f"Q{f(cx + k)},{f(cy + k)} {f(cx)},{f(cy + r)} Q{f(cx - k)},{f(cy + k)} {f(cx - r)},{f(cy)} "
         f"Q{f(cx - k)},{f(cy - k)} {f(cx)},{f(cy - r)}Z")
    return path(d, fill, extra=extra)


# --- composite pieces ----------------------------------------------------------

def shade(hex_colour, k):
    """Darken (k < 0) or lighten (k > 0) a colour by a fraction."""
    h = hex_colour.lstrip("#")
    r, g, b = int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16)
    if k >= 0:
        r, g, b = (int(c + (255 - c) * k) for c in (r, g, b))
    else:
        r, g, b = (int(c * (1 + k)) for c in (r, g, b))
    return f"#{r:02x}{g:02x}{b:02x}"


def glossy_pill(doc, x, y, w, h, base, r=None, sw=5, lip=6, gloss=0.45):
    """A chunky button body: dark ink rim, a darker lip underneath for depth, a
    vertical gradient face and a soft highlight across the top."""
    if r is None:
        r = h / 2
    face = doc.lin((0, shade(base, 0.35)), (0.55, base), (1, shade(base, -0.18)))
    out = [
        rect(x, y, w, h, r, shade(base, -0.45), INK, sw),
        rect(x + sw / 2, y + sw / 2, w - sw, h - sw - lip, max(r - sw / 2, 0), face),
        rect(x + w * 0.08, y + sw / 2 + 3, w * 0.84, (h - lip) * 0.36, max(r - sw, 2) * 0.8,
             "#ffffff", extra=f'opacity="{f(gloss)}"'),
    ]
    return "".join(out)


def glossy_disc(doc, cx, cy, rad, base, sw=5, lip=6, gloss=0.5):
    face = doc.lin((0, shade(base, 0.4)), (0.5, base), (1, shade(base, -0.2)))
    out = [
        circle(cx, cy, rad, shade(base, -0.45), INK, sw),
        ellipse(cx, cy - lip / 2, rad - sw / 2, rad - sw / 2 - lip / 2, face),
        ellipse(cx, cy - rad * 0.45, rad * 0.62, rad * 0.3, "#ffffff",
                extra=f'opacity="{f(gloss)}"'),
    ]
    return "".join(out)


def soft_shadow(doc, cx, cy, rx, ry, opacity=0.3):
    return ellipse(cx, cy, rx, ry, "#000", extra=f'opacity="{f(opacity)}" filter="{doc.blur(ry / 2.5)}"')


def coin(doc, cx, cy, rad, sw=4):
    """The game's gold coin: rim, face and a raised star, highlight top-left."""
    face = doc.rad((0, "#fff3a0"), (0.55, "#ffc928"), (1, "#e89a00"), cx=0.38, cy=0.32, r=0.75)
    inner = doc.lin((0, "#ffb400"), (1, "#ffe066"))
    out = [
        circle(cx, cy, rad, "#c77800", INK, sw),
        circle(cx, cy - rad * 0.04, rad * 0.86, face),
        circle(cx, cy, rad * 0.62, inner, "#c77800", max(sw * 0.6, 1.5)),
        path(rounded_star_path(cx, cy + rad * 0.02, 5, rad * 0.42, rad * 0.2), "#fff3b0",
             "#c77800", max(sw * 0.45, 1.2)),
        ellipse(cx - rad * 0.35, cy - rad * 0.45, rad * 0.22, rad * 0.12, "#ffffff",
                extra='opacity="0.8"', rot=-35),
    ]
    return "".join(out)


def eye(cx, cy, r, look=(0.25, 0.1), closed=0.0, white="#ffffff", lid=None):
    """A big cartoon eye. closed goes from 0 (open) to 1 (shut); a shut eye is a
    smiling arc."""
    if closed >= 0.999:
        return path(f"M{f(cx - r)},{f(cy)} Q{f(cx)},{f(cy + r * 0.8)} {f(cx + r)},{f(cy)}",
                    None, INK, max(r * 0.28, 2))
    out = [circle(cx, cy, r, white, INK, max(r * 0.16, 1.5))]
    pr = r * 0.55
    px, py = cx + look[0] * r, cy + look[1] * r
    out.append(circle(px, py, pr, "#1b1b2f"))
    out.append(circle(px + pr * 0.35, py - pr * 0.4, pr * 0.38, "#ffffff"))
    if closed > 0:
        # the lid: the part of the eye above a curved edge that falls as it shuts
        lc = lid or "#333"
        yl = cy - r + 2 * r * closed
        hw = math.sqrt(max(r * r - (yl - cy) ** 2, 0.0))
        big = 1 if yl > cy else 0
        out.append(path(f"M{f(cx - hw)},{f(yl)} A{f(r)},{f(r)} 0 {big} 1 {f(cx + hw)},{f(yl)} "
                        f"Q{f(cx)},{f(yl + r * 0.3)} {f(cx - hw)},{f(yl)}Z", lc, INK,
                        max(r * 0.16, 1.5)))
    return "".join(out)


def sweat_drop(cx, cy, s, fill="#8fd8ff"):
    """Tear-shaped drop pointing up, centred on its belly."""
    d = (f"M{f(cx)},{f(cy - 1.35 * s)} C{f(cx + 0.35 * s)},{f(cy - 0.7 * s)} {f(cx + s)},{f(cy - 0.1 * s)} "
         f"{f(cx + s)},{f(cy + 0.35 * s)} A{f(s)},{f(s)} 0 0 1 {f(cx - s)},{f(cy + 0.35 * s)} "
         f"C{f(cx - s)},{f(cy - 0.1 * s)} {f(cx - 0.35 * s)},{f(cy - 0.7 * s)} {f(cx)},{f(cy - 1.35 * s)}Z")
    return (path(d, fill, INK, max(s * 0.22, 1.2)) +
            ellipse(cx - s * 0.35, cy + s * 0.1, s * 0.2, s * 0.32, "#ffffff", extra='opacity="0.85"'))
