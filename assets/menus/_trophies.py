"""The ten trophies, one per band of ten points, drawn in colour when won and
as grey shapes with a question mark when not. Trophies 0 to 2 share a cup shape,
so they share one locked picture."""
from _art import INK, Doc, circle, path, poly, rect, rounded_star_path, shade, sparkle, star_points, text

SIZE = 110

METALS = {
    "bronze": ("#ffd2a6", "#d9823b", "#8a4a17"),
    "silver": ("#ffffff", "#c9d6df", "#6f8696"),
    "gold": ("#fff4b0", "#ffc928", "#c07a00"),
    "ruby": ("#ffc2cc", "#ef3b5d", "#8f1030"),
    "jade": ("#c8ffe2", "#29c285", "#0f6e48"),
    "sky": ("#d6f4ff", "#3fb4f0", "#135f96"),
    "violet": ("#eedcff", "#a45cf0", "#57208f"),
    "grey": ("#e9e9e9", "#a7a7a7", "#6b6b6b"),
}

# shape and metal of each trophy
TROPHIES = [
    ("cup", "bronze"), ("cup", "silver"), ("cup", "gold"),
    ("medal", "sky"), ("star", "gold"), ("shield", "jade"), ("crown", "ruby"),
    ("gem", "violet"), ("wings", "gold"), ("grand", "gold"),
]


def _grad(doc, metal):
    hi, mid, lo = METALS[metal]
    return doc.lin((0, hi), (0.45, mid), (1, lo), x1=0.1, y1=0, x2=0.9, y2=1), lo


def _base(doc, label, metal, enabled):
    g, lo = _grad(doc, "grey" if not enabled else ("bronze" if metal == "bronze" else "gold"))
    out = [rect(35, 78, 40, 10, 3, g, INK, 3.5),
           rect(25, 86, 60, 20, 6, "#6b3f1d" if enabled else "#7d7d7d", INK, 4)]
    out.append(text(55, 102.5, label, 16, "#fff3c4" if enabled else "#dcdcdc", weight=800))
    return "".join(out)


def _cup(doc, g, lo, handles=True):
    h = (path("M30,26 Q12,26 14,42 Q16,56 34,58 M80,26 Q98,26 96,42 Q94,56 76,58", None, INK, 9) +
            path("M30,26 Q12,26 14,42 Q16,56 34,58 M80,26 Q98,26 96,42 Q94,56 76,58", None, lo, 4)) if handles else ""
    return (h +
            path("M28,16 L82,16 Q84,60 55,68 Q26,60 28,16Z", g, INK, 4.5) +
            rect(49, 66, 12, 14, 2, lo, INK, 3.5))


def draw(doc, k, enabled=True):
    shape, metal = TROPHIES[k]
    if not enabled:
        metal = "grey"
    g, lo = _grad(doc, metal)
    label = str((k + 1) * 10) if enabled else "?"
    out = []
    if enabled:
        glow = doc.rad((0, "#fff7c2", 0.9), (1, "#fff7c2", 0))
        out.append(circle(55, 46, 52, glow))
    if shape == "cup":
        out.append(_cup(doc, g, lo))
        out.append(path(rounded_star_path(55, 38, 5, 12, 5.5), "#ffffff" if enabled else "#cfcfcf",
                        extra='opacity="0.85"'))
    elif shape == "medal":
        out.append(path("M36,6 L50,44 L60,44 L46,6Z", "#e63946" if enabled else "#9a9a9a", INK, 3.5))
        out.append(path("M74,6 L60,44 L50,44 L64,6Z", "#ffffff" if enabled else "#bdbdbd", INK, 3.5))
        out.append(circle(55, 54, 22, g, INK, 4.5))
        out.append(circle(55, 54, 14, "none", lo, 3))
        out.append(rect(49, 72, 12, 8, 2, lo, INK, 3))
    elif shape == "star":
        out.append(path(rounded_star_path(55, 42, 5, 36, 17), g, INK, 4.5))
        out.append(path(rounded_star_path(55, 43, 5, 20, 9), "none", shade(lo, 0.2), 2.5))
        out.append(rect(49, 64, 12, 16, 2, lo, INK, 3.5))
    elif shape == "shield":
        out.append(path("M55,8 Q72,16 88,14 Q90,52 55,74 Q20,52 22,14 Q38,16 55,8Z", g, INK, 4.5))
        out.append(path("M55,20 L55,62 M36,34 L74,34", None, shade(lo, 0.3), 5))
        out.append(rect(49, 70, 12, 10, 2, lo, INK, 3.5))
    elif shape == "crown":
        out.append(path("M20,62 L16,22 L36,40 L55,14 L74,40 L94,22 L90,62Z", g, INK, 4.5))
        for x, y in ((16, 22), (55, 14), (94, 22)):
            out.append(circle(x, y, 6, "#ffffff" if enabled else "#cfcfcf", INK, 3))
        out.append(rect(20, 58, 70, 12, 4, lo, INK, 3.5))
        out.append(circle(55, 48, 6, "#5bc0eb" if enabled else "#bdbdbd", INK, 2.5))
        out.append(rect(49, 70, 12, 10, 2, lo, INK, 3.5))
    elif shape == "gem":
        out.append(poly([(30, 28), (44, 12), (66, 12), (80, 28), (55, 72)], g, INK, 4.5))
        out.append(path("M30,28 L80,28 M44,12 L50,28 L55,72 M66,12 L60,28 L55,72", None,
                        shade(lo, 0.4), 2.5))
        out.append(rect(49, 68, 12, 12, 2, lo, INK, 3.5))
    elif shape == "wings":
        wing = "M36,24 C20,4 4,10 2,20 C12,22 4,32 14,36 C4,40 10,50 24,48 C18,56 30,58 36,50Z"
        wc = "#ffffff" if enabled else "#cfcfcf"
        out.append(path(wing, wc, INK, 3.5))
        out.append(path(wing, wc, INK, 3.5, extra='transform="translate(110,0) scale(-1,1)"'))
        out.append(_cup(doc, g, lo, handles=False))
        out.append(circle(55, 36, 9, "#ffffff" if enabled else "#cfcfcf", extra='opacity="0.8"'))
    elif shape == "grand":
        out.append(_cup(doc, g, lo))
        rb = doc.lin((0, "#ff5d73"), (0.33, "#ffd23f"), (0.66, "#7bc043"), (1, "#3fb4f0"),
                     x1=0, y1=0, x2=1, y2=0) if enabled else "#bdbdbd"
        out.append(path("M32,30 Q55,44 78,30 L76,42 Q55,56 34,42Z", rb, INK, 2.5))
        out.append(path("M38,17 L36,5 L47,12 L55,3 L63,12 L74,5 L72,17Z", g, INK, 3.5))
    out.append(_base(doc, label, metal, enabled))
    if enabled:
        out.append(sparkle(86, 14, 8, "#ffffff"))
        out.append(sparkle(20, 60, 5, "#ffffff"))
    return "".join(out)
