#!/usr/bin/env python3
"""Contact sheets of the built assets, for reviewing the art at a glance.

    contact_sheet.py [--assets BUILD/assets] [--out DIR] [--only PREFIX,...] [--width PX]

Reads the built manifest and writes PNG sheets into DIR (default BUILD/assets/../contact):

  sprites-N.png  every sprite, all its frames side by side over a checkerboard (so
                 transparency shows), each frame with its collision outline (green)
                 and its anchor (red cross), labelled with name, frame size, frame
                 count, anchor and outline;
  images-N.png   every layer and page image at half size with its size, followed
                 by a seam strip: the image's right end put against its own left end
                 at full size, where a layer that does not wrap shows a step;
  world-NAME.png each world as a run draws it in the wide layout: its three layers
                 at their heights, the creature running, sliding under a single and
                 flying through a pair, coins and the slide marker, every collision
                 outline drawn over it (skipped for a world whose art is missing).

The sheets are SVG documents that embed the PNGs and are rasterised with
rsvg-convert (Debian package librsvg2-bin), like the art itself.
"""
import argparse
import base64
import html
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
from run_geometry import WORLDS  # noqa: E402  the run's world table, kept in one place for the tools

PAD = 16
LABEL = 30
SEAM = 160  # columns shown each side of a layer's wrap point


def parse_manifest(path):
    sprites, images = [], []
    with open(path, encoding="utf-8-sig") as f:
        for number, raw in enumerate(f, 1):
            fields = raw.split("#", 1)[0].split()
            if not fields or fields[0] not in ("sprite", "image"):
                continue
            keys = dict(x.split("=", 1) for x in fields[3:] if "=" in x)
            try:
                entry = {"name": fields[1], "file": fields[2], "w": int(keys["w"]), "h": int(keys["h"])}
                if fields[0] == "sprite":
                    entry["frames"] = int(keys["frames"])
                    entry["origin"] = [int(v) for v in keys["origin"].split(",")]
                    entry["bbox"] = [int(v) for v in keys["bbox"].split(",")]
                    sprites.append(entry)
                else:
                    images.append(entry)
            except (KeyError, ValueError, IndexError):
                sys.exit(f"{path}:{number}: not a sprite or image line the sheet can read")
    return sprites, images


def data_uri(path):
    with open(path, "rb") as f:
        return "data:image/png;base64," + base64.b64encode(f.read()).decode("ascii")


class Sheet:
    """Cells laid out left to right in rows, pages cut when a sheet gets tall."""

    def __init__(self, width, max_height):
        self.width = width
        self.max_height = max_height
        self.pages = []
        self.items = []
        self.x = PAD
        self.y = PAD
        self.row_h = 0

    def place(self, w, h):
        if self.x + w > self.width - PAD and self.x > PAD:
            self.x = PAD
            self.y += self.row_h + PAD
            self.row_h = 0
        if self.y + h > self.max_height and self.items:
            self.pages.append((self.items, self.y + self.row_h + PAD))
            self.items, self.x, self.y, self.row_h = [], PAD, PAD, 0
        at = (self.x, self.y)
        self.x += w + PAD
        self.row_h = max(self.row_h, h)
        return at

    def add(self, svg):
        self.items.append(svg)

    def finish(self):
        if self.items:
            self.pages.append((self.items, self.y + self.row_h + PAD))
        return self.pages


def label(x, y, text, size=13, weight="bold"):
    return (f'<text x="{x}" y="{y}" font-family="DejaVu Sans, sans-serif" font-size="{size}" '
            f'font-weight="{weight}" fill="#1d1d1d">{html.escape(text)}</text>')


def sprite_cell(sheet, s, png, width):
    fw, fh, n = s["w"], s["h"], s["frames"]
    gap = 6
    strip_w = n * fw + (n - 1) * gap
    scale = min(1.0, (width - 2 * PAD) / strip_w)
    cw, ch = strip_w * scale, fh * scale
    x, y = sheet.place(max(cw, 330), ch + LABEL)
    ox, oy = s["origin"]
    l, t, r, b = s["bbox"]
    uri = data_uri(png)
    out = [label(x, y + 13, s["name"]),
           label(x, y + 26, f"{n}x {fw}x{fh}  origin {ox},{oy}  bbox {l},{t},{r},{b}"
                            + (f"  (shown at {scale:.2f})" if scale < 1 else ""), 11, "normal")]
    top = y + LABEL
    for i in range(n):
        fx = x + i * (fw + gap) * scale
        clip = f"c_{abs(hash((s['name'], i)))}"
        out.append(f'<clipPath id="{clip}"><rect x="{fx}" y="{top}" width="{fw * scale}" height="{ch}"/></clipPath>')
        out.append(f'<rect x="{fx}" y="{top}" width="{fw * scale}" height="{ch}" fill="url(#checker)"/>')
        out.append(f'<image clip-path="url(#{clip})" x="{fx - i * fw * scale}" y="{top}" '
                   f'width="{n * fw * scale}" height="{ch}" preserveAspectRatio="none" href="{uri}"/>')
        out.append(f'<rect x="{fx + l * scale}" y="{top + t * scale}" width="{(r - l) * scale}" '
                   f'height="{(b - t) * scale}" fill="none" stroke="#00c040" stroke-width="1.5"/>')
        ax, ay = fx + ox * scale, top + oy * scale
        out.append(f'<path d="M{ax - 7},{ay} L{ax + 7},{ay} M{ax},{ay - 7} L{ax},{ay + 7}" '
                   f'stroke="#ff1030" stroke-width="2"/>')
        out.append(label(fx + 2, top + ch - 3, str(i), 10, "normal"))
    sheet.add("".join(out))


def image_cell(sheet, im, png, width):
    w, h = im["w"], im["h"]
    scale = min(0.5, (width - 2 * PAD) / w)
    seam = min(SEAM, w // 2)
    cw = max(w * scale, 2 * seam + 4)
    ch = h * scale + 8 + h * (1.0 if h <= 300 else 0.5)
    x, y = sheet.place(cw, ch + LABEL)
    uri = data_uri(png)
    out = [label(x, y + 13, im["name"]), label(x, y + 26, f"{w}x{h}  (half size; below: its right end | its left end)", 11, "normal"),
           f'<rect x="{x}" y="{y + LABEL}" width="{w * scale}" height="{h * scale}" fill="url(#checker)"/>',
           f'<image x="{x}" y="{y + LABEL}" width="{w * scale}" height="{h * scale}" preserveAspectRatio="none" href="{uri}"/>']
    # The seam strip at a scale that keeps it at most about 300 px tall; whole
    # pixels everywhere, so the sheet itself adds no line at the join.
    k = 1.0 if h <= 300 else 0.5
    x = round(x)
    sy = round(y + LABEL + h * scale + 8)
    sw = round(seam * k)
    cid = f"s_{abs(hash(im['name']))}"
    out.append(f'<clipPath id="{cid}a"><rect x="{x}" y="{sy}" width="{sw}" height="{h * k}"/></clipPath>')
    out.append(f'<clipPath id="{cid}b"><rect x="{x + sw}" y="{sy}" width="{sw}" height="{h * k}"/></clipPath>')
    out.append(f'<rect x="{x}" y="{sy}" width="{2 * sw}" height="{h * k}" fill="url(#checker)"/>')
    out.append(f'<image clip-path="url(#{cid}a)" x="{x + sw - w * k}" y="{sy}" width="{w * k}" height="{h * k}" '
               f'preserveAspectRatio="none" href="{uri}"/>')
    out.append(f'<image clip-path="url(#{cid}b)" x="{x + sw}" y="{sy}" width="{w * k}" height="{h * k}" '
               f'preserveAspectRatio="none" href="{uri}"/>')
    out.append(f'<path d="M{x + sw},{sy - 4} L{x + sw},{sy}" stroke="#ff1030" stroke-width="2"/>')
    sheet.add("".join(out))


SCENE_W, SCENE_H = 1365, 768


def world_sheet(world, by_name, assets, out_dir, rsvg):
    name, stem, gy, my, fy, line, (run_s, slide_s, fly_s, _), obstacle, gap, single_y = world
    needed = [f"{stem}_ground", f"{stem}_middle", f"{stem}_far", run_s, fly_s, obstacle, "s_coin", "s_slide_indicator"]
    needed += [slide_s] if slide_s else []
    if any(n not in by_name for n in needed):
        return None
    uris = {}

    def uri(n):
        if n not in uris:
            uris[n] = data_uri(os.path.join(assets, by_name[n]["file"]))
        return uris[n]

    out = []
    defs = []

    def layer(n, y, rows):
        im = by_name[n]
        cid = f"l{len(defs)}"
        defs.append(f'<clipPath id="{cid}"><rect x="0" y="{y}" width="{SCENE_W}" height="{rows}"/></clipPath>')
        out.append(f'<image clip-path="url(#{cid})" x="0" y="{y}" width="{im["w"]}" height="{im["h"]}" href="{uri(n)}"/>')
        if im["w"] < SCENE_W:  # the wrap, as the game draws it
            out.append(f'<image clip-path="url(#{cid})" x="{im["w"]}" y="{y}" width="{im["w"]}" height="{im["h"]}" href="{uri(n)}"/>')

    def sprite(n, x, y, frame=0, rot=0, outline=True, flip=False):
        s = by_name[n]
        fw, fh, (ox, oy) = s["w"], s["h"], s["origin"]
        cid = f"s{len(defs)}"
        defs.append(f'<clipPath id="{cid}"><rect x="0" y="0" width="{fw}" height="{fh}"/></clipPath>')
        t = f"translate({x},{y}) rotate({rot})" + (" scale(1,-1)" if flip else "") + f" translate({-ox},{-oy})"
        body = (f'<g clip-path="url(#{cid})"><image x="{-frame * fw}" y="0" width="{s["frames"] * fw}" height="{fh}" '
                f'href="{uri(n)}"/></g>')
        if outline:
            l, t2, r, b = s["bbox"]
            body += (f'<rect x="{l}" y="{t2}" width="{r - l}" height="{b - t2}" fill="none" stroke="#00ff50" '
                     f'stroke-width="2" stroke-dasharray="6 3"/>')
        out.append(f'<g transform="{t}">{body}</g>')

    layer(f"{stem}_far", fy, 575)
    layer(f"{stem}_middle", my, 628)
    behind = name == "surface"  # the fish swims behind the water strip there
    if behind:
        sprite(run_s, 216, line)
    layer(f"{stem}_ground", gy, 180)
    ob = by_name[obstacle]
    wo = ob["w"]
    # A pair with the flying creature in its gap, a single with its marker.
    px, yu = 470, 230
    sprite(obstacle, px + wo, yu, rot=180)
    sprite(obstacle, px, yu + gap)
    fly = by_name[fly_s]
    fb = fly["bbox"]
    fy_anchor = yu + gap / 2 - ((fb[1] + fb[3]) / 2 - fly["origin"][1])
    sprite(fly_s, px + wo / 2, round(fy_anchor))
    for k in range(1, 6):
        sprite("s_coin", px + (k - 2) * 55, yu + gap - 87)
    sx = 1000
    sprite(obstacle, sx + wo, single_y, rot=180)
    mark = by_name["s_slide_indicator"]
    sprite("s_slide_indicator", sx + wo - 128 - mark["w"] - 40,
           (single_y if single_y < SCENE_H else SCENE_H // 2) - mark["h"] // 2, flip=name == "sea")
    if slide_s:
        sprite(slide_s, sx + wo / 2, line, frame=1)  # the looping part of a slide
    if not behind:
        sprite(run_s, 216, line)
    out.append(f'<path d="M0,{line} L{SCENE_W},{line}" stroke="#ff1030" stroke-width="1" stroke-dasharray="10 6"/>')
    out.append(label(8, 20, f"{name}: ground line {line}, gap {gap}, single at {single_y}", 16))
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SCENE_W}" height="{SCENE_H}"><defs>{"".join(defs)}</defs>'
           f'<rect width="{SCENE_W}" height="{SCENE_H}" fill="#ff00ff"/>{"".join(out)}</svg>')
    target = os.path.join(out_dir, f"world-{name}.png")
    run = subprocess.run([rsvg, "-o", target], input=svg.encode("utf-8"), capture_output=True)
    if run.returncode != 0:
        sys.exit(f"contact_sheet: rsvg-convert failed on {target}: {run.stderr.decode(errors='replace').strip()}")
    return target


def render(pages, width, stem, out_dir, rsvg):
    written = []
    checker = ('<pattern id="checker" width="16" height="16" patternUnits="userSpaceOnUse">'
               '<rect width="16" height="16" fill="#d8d8d8"/><rect width="8" height="8" fill="#f4f4f4"/>'
               '<rect x="8" y="8" width="8" height="8" fill="#f4f4f4"/></pattern>')
    for k, (items, height) in enumerate(pages, 1):
        svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">'
               f'<defs>{checker}</defs><rect width="{width}" height="{height}" fill="#ffffff"/>'
               f'{"".join(items)}</svg>')
        target = os.path.join(out_dir, f"{stem}-{k}.png")
        run = subprocess.run([rsvg, "-o", target], input=svg.encode("utf-8"), capture_output=True)
        if run.returncode != 0:
            sys.exit(f"contact_sheet: rsvg-convert failed on {target}: {run.stderr.decode(errors='replace').strip()}")
        written.append(target)
    return written


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    default_assets = os.path.normpath(os.path.join(here, "..", "..", "build", "assets"))
    parser = argparse.ArgumentParser(description="Contact sheets of the built sprites and layer images.")
    parser.add_argument("--assets", default=default_assets, help="the built asset folder (with manifest.txt)")
    parser.add_argument("--out", help="folder for the sheets (default: ASSETS/../contact)")
    parser.add_argument("--only", default="", help="only entries whose name starts with one of these (comma-separated)")
    parser.add_argument("--width", type=int, default=2048)
    parser.add_argument("--rsvg", default="rsvg-convert")
    args = parser.parse_args(argv)

    rsvg = shutil.which(args.rsvg)
    if rsvg is None:
        sys.exit("contact_sheet: rsvg-convert not found (Debian package librsvg2-bin)")
    manifest = os.path.join(args.assets, "manifest.txt")
    if not os.path.isfile(manifest):
        sys.exit(f"contact_sheet: {manifest} not found; build the assets first")
    out_dir = args.out or os.path.join(os.path.dirname(os.path.abspath(args.assets)), "contact")
    os.makedirs(out_dir, exist_ok=True)

    sprites, images = parse_manifest(manifest)
    prefixes = tuple(p for p in args.only.split(",")) if args.only else ("",)
    sprites = [s for s in sprites if s["name"].startswith(prefixes)]
    images = [i for i in images if i["name"].startswith(prefixes)]
    written = []
    for stem, entries, cell in (("sprites", sprites, sprite_cell), ("images", images, image_cell)):
        sheet = Sheet(args.width, 4096)
        for e in entries:
            png = os.path.join(args.assets, e["file"])
            if not os.path.isfile(png):
                sys.exit(f"contact_sheet: {e['name']}: {png} is missing; build the assets first")
            cell(sheet, e, png, args.width)
        written += render(sheet.finish(), args.width, stem, out_dir, rsvg)
    by_name = {e["name"]: e for e in parse_manifest(manifest)[0] + parse_manifest(manifest)[1]}
    for world in WORLDS:
        if args.only and not any(world[1].startswith(p) or world[0].startswith(p) for p in prefixes):
            continue
        target = world_sheet(world, by_name, args.assets, out_dir, rsvg)
        if target:
            written.append(target)
    for w in written:
        print(w)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
