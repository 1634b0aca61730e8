#!/usr/bin/env python3
"""The asset folder of the page: a copy of the build's assets with every music
track as Ogg Vorbis, a tenth of the WAVE's size, and the manifest naming the Ogg
files with their own sizes and checksums. Sound effects stay WAVE: they are
small, and a decoder's start-up would delay them.

    pack_assets.py SOURCE_DIR DEST_DIR [STAMP]

STAMP, if named, is rewritten whenever a file of DEST_DIR changed (or it is
missing), so that what packs the folder knows to pack it again.

A track already converted from the same WAVE (same size and checksum, noted
beside it) is not converted again.
"""
import os
import shutil
import subprocess
import sys
import zlib

QUALITY = "4"  # oggenc's scale, -1 to 10: 4 is about 128 kbit/s for stereo
SKIPPED = {".build_state.json"}


def stamp(path):
    crc, size = 0, 0
    with open(path, "rb") as f:
        while True:
            chunk = f.read(1 << 20)
            if not chunk:
                break
            crc = zlib.crc32(chunk, crc)
            size += len(chunk)
    return size, crc & 0xFFFFFFFF


changed = False


def copy_if_changed(src, dst):
    global changed
    if os.path.exists(dst):
        a, b = os.stat(src), os.stat(dst)
        if a.st_size == b.st_size and int(a.st_mtime) == int(b.st_mtime):
            return
    changed = True
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    shutil.copy2(src, dst)


def to_ogg(wav, ogg):
    """Converts unless the note beside `ogg` names this very WAVE."""
    global changed
    note = ogg + ".from"
    source = "%d %08X" % stamp(wav)
    if os.path.exists(ogg) and os.path.exists(note):
        with open(note) as f:
            if f.read().strip() == source:
                return
    changed = True
    os.makedirs(os.path.dirname(ogg), exist_ok=True)
    subprocess.run(["oggenc", "--quiet", "-q", QUALITY, "-o", ogg + ".part", wav], check=True)
    os.replace(ogg + ".part", ogg)
    with open(note, "w") as f:
        f.write(source + "\n")


def main(argv):
    global changed
    if len(argv) not in (3, 4):
        sys.stderr.write("usage: pack_assets.py SOURCE_DIR DEST_DIR [STAMP]\n")
        return 2
    src, dst = os.path.realpath(argv[1]), argv[2]
    manifest = os.path.join(src, "manifest.txt")
    if not os.path.isfile(manifest):
        sys.stderr.write("pack_assets.py: no manifest.txt in %s\n" % src)
        return 2
    with open(manifest) as f:
        lines = f.read().split("\n")

    wanted = set()  # every file of the page's folder, relative
    out_lines = []
    music = {}  # the WAVE of each track -> its Ogg
    for line in lines:
        words = line.split(" ")
        if len(words) >= 3 and words[0] == "music" and words[2].endswith(".wav"):
            wav = words[2]
            ogg = wav[: -len(".wav")] + ".ogg"
            music[wav] = ogg
            to_ogg(os.path.join(src, wav), os.path.join(dst, ogg))
            size, crc = stamp(os.path.join(dst, ogg))
            kept = [w for w in words[3:] if not w.startswith(("bytes=", "crc="))]
            line = " ".join(words[:2] + [ogg] + kept + ["bytes=%d" % size, "crc=%08X" % crc])
            wanted.update([ogg, ogg + ".from"])
        out_lines.append(line)

    for root, _, files in os.walk(src):
        for name in files:
            rel = os.path.relpath(os.path.join(root, name), src)
            if name in SKIPPED or rel in music or rel == "manifest.txt":
                continue
            copy_if_changed(os.path.join(root, name), os.path.join(dst, rel))
            wanted.add(rel)

    text = "\n".join(out_lines)
    path = os.path.join(dst, "manifest.txt")
    old = open(path).read() if os.path.exists(path) else None
    if old != text:
        changed = True
        with open(path + ".part", "w") as f:
            f.write(text)
        os.replace(path + ".part", path)
    wanted.add("manifest.txt")

    # What an earlier pack left that this one no longer has.
    for root, _, files in os.walk(dst):
        for name in files:
            rel = os.path.relpath(os.path.join(root, name), dst)
            if rel not in wanted:
                changed = True
                os.remove(os.path.join(root, name))
    if len(argv) == 4 and (changed or not os.path.exists(argv[3])):
        with open(argv[3], "w") as f:
            f.write("packed from %s\n" % src)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
