#!/usr/bin/env python3
"""Turns the text sources under assets/ into the files the game loads.

    build_assets.py --out DIR [--synth ZANDOO_SYNTH] [--rsvg RSVG_CONVERT] [--assets DIR]

Every asset group keeps a fragment `assets/<group>/manifest.txt` in the format of
the game's manifest plus one key, `src=RELPATH` (relative to the fragment's
folder), on sprite, image, sound, music and font lines:

  sprite/image  src=X.svg  a drawing whose canvas is frames*w by h
                src=X.py   a generator (standard library only) that prints such a
                           drawing; it runs in its own folder as `X.py NAME`, so one
                           generator may serve several assets
  sound/music   src=R.txt  a recipe for the synthesiser
  font          src=/usr/share/fonts/...  copied as it is

The outputs go under DIR with the file names of the fragments, and DIR/manifest.txt
is the concatenation of the fragments without their src keys, each entry with a file
given `bytes=N crc=XXXXXXXX` (the size and CRC-32 of the file written), which the
game checks every file against at start. An output is made
again only when one of its sources is newer than it or its entry changed, so a
rebuild after editing one drawing rasterises one drawing. Without --synth the
sounds and music are left out (the synthesiser is not part of every checkout).

Every fault is reported on one line, "FILE:LINE: what is wrong", and the exit
status is 1.
"""
import argparse
import concurrent.futures
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET
import zlib

# kind -> (number of positional fields, required keys); the game's reader refuses
# any other key, so these lists must stay in step with it.
KINDS = {
    "sprite": (2, ("frames", "w", "h", "origin", "bbox")),
    "image": (2, ("w", "h")),
    "path": (1, ("closed", "points")),
    "sound": (2, ()),
    "music": (2, ()),
    "font": (2, ("size",)),
}
# The bounds of the manifest's numbers, the same as the game's (ManifestBounds in
# engine/core/manifest.h).
MAX_STRIP_WIDTH = 32768    # frames x w
MAX_STRIP_HEIGHT = 16384
MAX_STRIP_AREA = 1 << 24   # pixels
MAX_COORDINATE = 32768     # origin, bbox and path points, either sign
MAX_SOUND_NUMBER = 999
FONT_SIZES = (1, 512)
FILE_BYTES = (1, 256 * 1024 * 1024)
# Keys the build itself writes; a fragment never gives them.
STAMP_KEYS = ("bytes", "crc")
READ_CHUNK = 1 << 20
STATE_FILE = ".build_state.json"


class BuildError(Exception):
    """One fault, already worded as the line the user sees."""


class Entry:
    def __init__(self, fragment, line, kind, positional, keys, text_fields):
        self.fragment = fragment  # path of the fragment, as shown in messages
        self.line = line
        self.kind = kind
        self.positional = positional
        self.keys = keys
        self.text_fields = text_fields  # the fields as written, src excluded
        self.src = None  # absolute source path, for kinds that have one

    def where(self):
        return f"{self.fragment}:{self.line}"

    def fail(self, what):
        raise BuildError(f"{self.where()}: {what}")

    @property
    def name(self):
        return self.positional[0]

    @property
    def file(self):
        return self.positional[1] if self.kind != "path" else None

    def manifest_line(self, stamp=None):
        """The entry as the game reads it; `stamp` is (bytes, crc) of the file written."""
        fields = list(self.text_fields)
        if stamp is not None:
            fields += [f"bytes={stamp[0]}", f"crc={stamp[1]:08X}"]
        return " ".join(fields)


def parse_int(entry, text, what, low, high):
    if not re.fullmatch(r"-?[0-9]+", text):
        entry.fail(f"{what} '{text}' is not a whole number")
    if not low <= int(text) <= high:
        entry.fail(f"{what} must be from {low} to {high}, found {text}")
    return int(text)


def parse_ints(entry, key, count):
    parts = entry.keys[key].split(",")
    if len(parts) != count:
        entry.fail(f"{key}={entry.keys[key]} needs {count} numbers separated by ','")
    return [parse_int(entry, p, key, -MAX_COORDINATE, MAX_COORDINATE) for p in parts]


def whole(entry, key, low, high):
    return parse_int(entry, entry.keys[key], key, low, high)


def check_output_file(entry, file):
    if file.startswith("/") or "\\" in file or ".." in file.split("/") or file == "manifest.txt":
        entry.fail(f"file '{file}' must be a relative path inside the asset folder")


def check_entry(entry, fragment_dir):
    """Checks one line the way the game will, plus the build's own src key."""
    kind = entry.kind
    if kind in ("sprite", "image"):
        w, h = whole(entry, "w", 1, MAX_STRIP_WIDTH), whole(entry, "h", 1, MAX_STRIP_HEIGHT)
        frames = whole(entry, "frames", 1, MAX_STRIP_WIDTH) if kind == "sprite" else 1
        if frames * w > MAX_STRIP_WIDTH:
            entry.fail(f"a strip of {frames} frames {w} wide is {frames * w} pixels, more than {MAX_STRIP_WIDTH}")
        if frames * w * h > MAX_STRIP_AREA:
            entry.fail(f"a strip of {frames * w}x{h} pixels is more than {MAX_STRIP_AREA} pixels")
        if kind == "sprite":
            parse_ints(entry, "origin", 2)
            left, top, right, bottom = parse_ints(entry, "bbox", 4)
            if left >= right:
                entry.fail("bbox left must be less than right")
            if top >= bottom:
                entry.fail("bbox top must be less than bottom")
        if not entry.file.endswith(".png"):
            entry.fail(f"file '{entry.file}' must be a .png (the build rasterises to PNG)")
        entry.size = (frames * w, h)
    elif kind == "path":
        if entry.keys["closed"] not in ("0", "1"):
            entry.fail(f"closed must be 0 or 1, found '{entry.keys['closed']}'")
        points = entry.keys["points"].split(";")
        if len(points) < 2:
            entry.fail("a path needs at least 2 points")
        for point in points:
            xy = point.split(",")
            if len(xy) != 2:
                entry.fail(f"path point '{point}' is not X,Y")
            for v in xy:
                if not re.fullmatch(r"-?([0-9]+\.?[0-9]*|\.[0-9]+)", v):
                    entry.fail(f"path coordinate '{v}' is not a decimal number")
                if abs(float(v)) > MAX_COORDINATE:
                    entry.fail(f"path coordinate must be within +-{MAX_COORDINATE}, found {v}")
    elif kind == "sound":
        parse_int(entry, entry.positional[0], "sound number", 0, MAX_SOUND_NUMBER)
    elif kind == "font":
        whole(entry, "size", *FONT_SIZES)

    if entry.file is not None:
        check_output_file(entry, entry.file)

    src = entry.keys.get("src")
    if kind == "path":
        if src is not None:
            entry.fail("a path has no src")
        return
    if src is None:
        entry.fail(f"missing key 'src' for {kind}")
    if kind == "font":
        if not src.startswith("/"):
            entry.fail(f"font src '{src}' must be the absolute path of an installed font file")
        entry.src = src
    else:
        if src.startswith("/"):
            entry.fail(f"src '{src}' must be relative to the fragment's folder")
        entry.src = os.path.normpath(os.path.join(fragment_dir, src))
    if kind in ("sprite", "image") and not (src.endswith(".svg") or src.endswith(".py")):
        entry.fail(f"src '{src}' must be an .svg drawing or a .py generator")
    if not os.path.isfile(entry.src):
        entry.fail(f"src '{src}' does not exist")


def parse_fragment(path, shown):
    entries = []
    try:
        with open(path, encoding="utf-8-sig") as f:
            lines = f.read().split("\n")
    except (OSError, UnicodeDecodeError) as e:
        raise BuildError(f"{shown}:0: cannot read the fragment ({e.__class__.__name__})")
    for number, raw in enumerate(lines, 1):
        text = raw.split("#", 1)[0].rstrip("\r")
        fields = text.split()
        if not fields:
            continue
        kind = fields[0]
        where = f"{shown}:{number}"
        if kind not in KINDS:
            raise BuildError(f"{where}: unknown kind '{kind}'")
        count, required = KINDS[kind]
        allowed = set(required) | ({"src"} if kind != "path" else set())
        positional = fields[1:1 + count]
        if len(positional) != count or any("=" in p for p in positional):
            raise BuildError(f"{where}: {kind} needs {count} field(s) before its keys")
        keys = {}
        kept = [kind] + positional
        for field in fields[1 + count:]:
            key, eq, value = field.partition("=")
            if not eq or not key:
                raise BuildError(f"{where}: expected key=value, found '{field}'")
            if key in STAMP_KEYS and kind != "path":
                raise BuildError(f"{where}: key '{key}' is written by the build, not by a fragment")
            if key not in allowed:
                raise BuildError(f"{where}: unknown key '{key}' for {kind}")
            if key in keys:
                raise BuildError(f"{where}: key '{key}' given twice")
            keys[key] = value
            if key != "src":
                kept.append(field)
        for key in required:
            if key not in keys:
                raise BuildError(f"{where}: missing key '{key}' for {kind}")
        entry = Entry(shown, number, kind, positional, keys, kept)
        check_entry(entry, os.path.dirname(path))
        entries.append(entry)
    return entries


def check_unique(entries):
    """A name may appear once per kind (sprites and images share one set), and two
    entries may not write the same file."""
    seen = {}
    files = {}
    for e in entries:
        space = "sprite or image" if e.kind in ("sprite", "image") else e.kind
        key = (space, int(e.name) if e.kind == "sound" else e.name)
        if key in seen:
            e.fail(f"duplicate {space} '{e.name}' (first at {seen[key].where()})")
        seen[key] = e
        if e.file is not None:
            if e.file in files:
                e.fail(f"file '{e.file}' is also written by {files[e.file].where()}")
            files[e.file] = e


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def svg_canvas(entry, svg_bytes):
    """The drawing's width and height in pixels, from its root element."""
    try:
        root = ET.fromstring(svg_bytes)
    except ET.ParseError as e:
        entry.fail(f"src '{entry.keys['src']}' is not a well-formed SVG ({e})")
    if not root.tag.endswith("svg"):
        entry.fail(f"src '{entry.keys['src']}' has no <svg> root")

    def length(attr):
        value = root.get(attr)
        if value is None:
            return None
        value = value.strip()
        if value.endswith("px"):
            value = value[:-2]
        try:
            return float(value)
        except ValueError:
            entry.fail(f"src '{entry.keys['src']}': {attr}='{root.get(attr)}' is not a pixel length")

    w, h = length("width"), length("height")
    if (w is None or h is None) and root.get("viewBox"):
        box = root.get("viewBox").replace(",", " ").split()
        if len(box) == 4:
            w = float(box[2]) if w is None else w
            h = float(box[3]) if h is None else h
    if w is None or h is None:
        entry.fail(f"src '{entry.keys['src']}' gives no width and height")
    return w, h


def dependencies(entry, synth):
    """Files whose change must remake the entry's output."""
    deps = [entry.src]
    if entry.src.endswith(".py"):
        # A generator may import the shared helpers of its folder (names starting
        # with an underscore).
        folder = os.path.dirname(entry.src)
        deps += [os.path.join(folder, n) for n in sorted(os.listdir(folder))
                 if n.startswith("_") and n.endswith(".py")]
    if entry.kind in ("sound", "music") and synth:
        deps.append(synth)
    return deps


def signature(entry, synth, rsvg):
    """What the output was made from besides file contents: a change of size or of
    tool remakes it even when no source file is newer."""
    tool = rsvg if entry.kind in ("sprite", "image") else synth if entry.kind in ("sound", "music") else ""
    return json.dumps([entry.kind, entry.keys.get("src"), getattr(entry, "size", None), tool])


def make_image(entry, out_path, rsvg):
    src_shown = entry.keys["src"]
    if entry.src.endswith(".py"):
        # -B: no byte-code caches written into the source tree.
        run = subprocess.run([sys.executable, "-B", os.path.basename(entry.src), entry.name],
                             cwd=os.path.dirname(entry.src), capture_output=True)
        if run.returncode != 0:
            last = (run.stderr.decode("utf-8", "replace").strip().splitlines() or ["no message"])[-1]
            entry.fail(f"generator '{src_shown}' failed (exit {run.returncode}): {last}")
        svg = run.stdout
        if not svg.strip():
            entry.fail(f"generator '{src_shown}' printed nothing")
    else:
        with open(entry.src, "rb") as f:
            svg = f.read()
    cw, ch = svg_canvas(entry, svg)
    want_w, want_h = entry.size
    if abs(cw - want_w) > 1e-6 or abs(ch - want_h) > 1e-6:
        entry.fail(f"src '{src_shown}' has a canvas of {cw:g}x{ch:g}, the entry needs {want_w}x{want_h}")
    tmp = out_path + ".part"
    run = subprocess.run([rsvg, "-w", str(want_w), "-h", str(want_h), "-f", "png", "-o", tmp],
                         input=svg, capture_output=True)
    if run.returncode != 0:
        last = (run.stderr.decode("utf-8", "replace").strip().splitlines() or ["no message"])[-1]
        entry.fail(f"rsvg-convert failed on '{src_shown}': {last}")
    got = png_size(tmp)
    if got != (want_w, want_h):
        os.remove(tmp)
        entry.fail(f"'{entry.file}' came out {got}, expected {want_w}x{want_h}")
    os.replace(tmp, out_path)


def make_sound(entry, out_path, synth):
    tmp = out_path + ".part.wav"
    run = subprocess.run([synth, entry.src, tmp], capture_output=True)
    if run.returncode != 0 or not os.path.isfile(tmp):
        last = (run.stderr.decode("utf-8", "replace").strip().splitlines() or ["no message"])[-1]
        entry.fail(f"synthesiser failed on '{entry.keys['src']}': {last}")
    os.replace(tmp, out_path)


def make_font(entry, out_path):
    tmp = out_path + ".part"
    try:
        shutil.copyfile(entry.src, tmp)
    except OSError as e:
        entry.fail(f"cannot copy font '{entry.src}' ({e.strerror})")
    os.replace(tmp, out_path)


def up_to_date(entry, out_path, deps, sig, state):
    if state.get(entry.file) != sig or not os.path.isfile(out_path):
        return False
    made = os.path.getmtime(out_path)
    if any(os.path.getmtime(d) > made for d in deps):
        return False
    if entry.kind in ("sprite", "image") and png_size(out_path) != entry.size:
        return False
    return True


def build(entries, out, synth, rsvg, jobs):
    state_path = os.path.join(out, STATE_FILE)
    try:
        with open(state_path, encoding="utf-8") as f:
            state = json.load(f)
        if not isinstance(state, dict):
            state = {}
    except (OSError, ValueError):
        state = {}

    work = []
    for e in entries:
        if e.kind == "path":
            continue
        out_path = os.path.join(out, e.file)
        sig = signature(e, synth, rsvg)
        if up_to_date(e, out_path, dependencies(e, synth), sig, state):
            continue
        os.makedirs(os.path.dirname(out_path), exist_ok=True)
        work.append((e, out_path, sig))

    def make(item):
        e, out_path, _ = item
        if e.kind in ("sprite", "image"):
            make_image(e, out_path, rsvg)
        elif e.kind in ("sound", "music"):
            make_sound(e, out_path, synth)
        else:
            make_font(e, out_path)

    errors = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(make, item): item for item in work}
        for future in concurrent.futures.as_completed(futures):
            e, _, sig = futures[future]
            try:
                future.result()
                state[e.file] = sig
            except BuildError as err:
                state.pop(e.file, None)
                errors.append((e.fragment, e.line, str(err)))

    with open(state_path + ".part", "w", encoding="utf-8") as f:
        json.dump(state, f, indent=0, sort_keys=True)
    os.replace(state_path + ".part", state_path)
    if errors:
        errors.sort()
        raise BuildError(errors[0][2] + (f" (and {len(errors) - 1} more)" if len(errors) > 1 else ""))
    return len(work)


def file_stamp(path):
    """(size in bytes, CRC-32) of the whole file, as the game computes them at start."""
    size, crc = 0, 0
    with open(path, "rb") as f:
        while chunk := f.read(READ_CHUNK):
            size += len(chunk)
            crc = zlib.crc32(chunk, crc)
    return size, crc


def entry_stamp(entry, out):
    """The stamp the game checks the entry's output against; None for a path."""
    if entry.file is None:
        return None
    stamp = file_stamp(os.path.join(out, entry.file))
    if not FILE_BYTES[0] <= stamp[0] <= FILE_BYTES[1]:
        entry.fail(f"'{entry.file}' came out {stamp[0]} bytes, the game takes {FILE_BYTES[0]} to {FILE_BYTES[1]}")
    return stamp


def write_manifest(entries, out, fragments):
    lines = ["# Built by tools/assets/build_assets.py from the fragments under assets/; do not edit."]
    for shown in fragments:
        group = [e for e in entries if e.fragment == shown]
        if group:
            lines.append(f"# {shown}")
            lines += [e.manifest_line(entry_stamp(e, out)) for e in group]
    text = "\n".join(lines) + "\n"
    path = os.path.join(out, "manifest.txt")
    with open(path + ".part", "w", encoding="utf-8") as f:
        f.write(text)
    # Always replaced, so that the build system sees the manifest newer than the
    # sources it was checked against even when nothing had to be remade.
    os.replace(path + ".part", path)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Build the game's assets from assets/*/manifest.txt.")
    parser.add_argument("--out", required=True, help="asset output folder")
    parser.add_argument("--synth", help="the zandoo_synth executable; without it sounds and music are skipped")
    parser.add_argument("--rsvg", default="rsvg-convert", help="the rsvg-convert executable")
    parser.add_argument("--assets", default=os.path.normpath(os.path.join(here, "..", "..", "assets")),
                        help="the assets source folder")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = parser.parse_args(argv)

    try:
        rsvg = shutil.which(args.rsvg)
        if rsvg is None:
            raise BuildError(f"{args.rsvg}:0: rsvg-convert not found (Debian package librsvg2-bin)")
        synth = os.path.abspath(args.synth) if args.synth else None
        if synth is not None and not os.path.isfile(synth):
            raise BuildError(f"{args.synth}:0: the synthesiser does not exist")

        assets = os.path.abspath(args.assets)
        root = os.path.dirname(assets)
        fragments = []
        for group in sorted(os.listdir(assets)):
            path = os.path.join(assets, group, "manifest.txt")
            if os.path.isfile(path):
                fragments.append((path, os.path.relpath(path, root)))
        if not fragments:
            raise BuildError(f"{assets}:0: no assets/<group>/manifest.txt found")

        entries = []
        for path, shown in fragments:
            entries += parse_fragment(path, shown)
        check_unique(entries)

        skipped = [e for e in entries if e.kind in ("sound", "music") and synth is None]
        if skipped:
            print(f"build_assets: no synthesiser given, {len(skipped)} sounds and music left out", file=sys.stderr)
            entries = [e for e in entries if e not in skipped]

        out = os.path.abspath(args.out)
        os.makedirs(out, exist_ok=True)
        made = build(entries, out, synth, rsvg, max(1, args.jobs))
        write_manifest(entries, out, [shown for _, shown in fragments])
        print(f"build_assets: {len(entries)} entries, {made} made, manifest {os.path.join(out, 'manifest.txt')}")
        return 0
    except BuildError as e:
        print(str(e).replace("\n", " "), file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
