#!/usr/bin/env python3
"""Checks that the run's sprite sizes make the run's geometry play well, from
the built manifest, and prints the figures assets/run/README.md quotes.

    run_geometry.py [--assets BUILD/assets]

For every world: the single obstacle hangs low enough that the running creature
touches it and high enough that the sliding one passes under it; every hanging
obstacle reaches above the top edge and every standing one below the bottom,
even while the view shakes; the flying creature fits through the gap of a pair
with room to spare, measured against the least vertical swing a player can keep
while crossing (the flap physics below); the slide outlasts the passage under a
single. It also sums the decoded size of each world's pictures. Exit status 1
when a check fails.
"""
import argparse
import functools
import math
import os
import sys

# The world table of the run, as the game uses it. A review aid: the game keeps
# its own copy, and a change there must be made here too.
WORLDS = [
    # name, layer stem, ground y, middle y, far y, ground line,
    # creature sprites (run, slide, fly, hit), obstacle, gap, single y
    ("penguin", "bck_penguin", 628, 295, 0, 644,
     ("s_penguin_run", "s_penguin_slide", "s_penguin_fly", "s_penguin_hit"), "s_ice_object", 164, 560),
    ("ostrich", "bck_ostrich", 628, 140, 0, 644,
     ("s_ostrich_run", "s_ostrich_slide", "s_ostrich_fly", "s_ostrich_hit"), "s_cactus_object", 178, 544),
    ("kiwi", "bck_kiwi", 602, 253, 0, 640,
     ("s_kiwi_run", "s_kiwi_slide", "s_kiwi_fly", "s_kiwi_hit"), "s_jungle_object", 166, 560),
    ("sea", "bck_sea", 630, -14, 260, 610,
     ("s_fish_run", None, "s_fish_fly", "s_fish_hit"), "s_sea_object", 160, 768),
    ("surface", "bck_surface", 660, 475, 0, 670,
     ("s_fish_run", None, "s_fish_fly", "s_fish_hit"), "s_sea_object", 160, 768),
]
SCENE_H = 768
SPEED = 5            # px per frame the world scrolls
SLIDE_FRAMES = 65
SHAKE = 10           # the view moves up to this far on a hit
YU_MIN, YU_MAX = 80, 400   # hanging anchors of pairs, first layouts included
TILT = 14            # the largest nose-down tilt while falling, degrees
# Room a flying creature should have beyond the least swing, and a running
# creature's overlap with (or a slider's clearance under) a single, in px.
MARGIN = 15


def parse(path):
    entries = {}
    with open(path, encoding="utf-8-sig") as f:
        for raw in f:
            fields = raw.split("#", 1)[0].split()
            if not fields or fields[0] not in ("sprite", "image"):
                continue
            keys = dict(x.split("=", 1) for x in fields[3:] if "=" in x)
            e = {"w": int(keys["w"]), "h": int(keys["h"]), "frames": int(keys.get("frames", 1))}
            if fields[0] == "sprite":
                e["origin"] = tuple(int(v) for v in keys["origin"].split(","))
                e["bbox"] = tuple(int(v) for v in keys["bbox"].split(","))
            else:
                e["origin"], e["bbox"] = (0, 0), (0, 0, e["w"], e["h"])
            entries[fields[1]] = e
    return entries


def _step(v, timer, press):
    """One frame of a flying creature: timers, the flap press, then the speed
    change and the move (land physics: +1 while rising, +0.4 while falling,
    3.4 when the flap timer of 15 frames ends, 0 left alone)."""
    if timer is not None:
        timer -= 1
        if timer == 0:
            v, timer = 3.4, None
    if press:
        v, timer = -15.0, 15
    if v > 0:
        v += 0.4
    elif v < 0:
        v += 1
    return v, timer


@functools.lru_cache(maxsize=None)
def least_swing(frames):
    """The smallest vertical range (max y - min y) the creature's position can
    keep over `frames` moves, over every flap schedule and every phase of flight
    at the start: the band a perfect player needs to cross an obstacle."""
    phases = []
    v, t = _step(0.0, None, True)
    phases.append((v, t))
    for _ in range(60):
        v, t = _step(v, t, False)
        phases.append((v, t))
    best = [1e9]

    def search(n, v, t, y, lo, hi):
        if hi - lo >= best[0]:
            return
        if n == frames:
            best[0] = hi - lo
            return
        # Pressing while rising only adds rise; a player flaps while falling.
        for press in ((False, True) if v >= 0 else (False,)):
            v2, t2 = _step(v, t, press)
            y2 = y + v2
            search(n + 1, v2, t2, y2, min(lo, y2), max(hi, y2))

    for v, t in phases:
        search(0, v, t, 0.0, 0.0, 0.0)
    return best[0]


def outline_rows(s):
    """Top and bottom of a sprite's outline relative to its anchor."""
    return s["bbox"][1] - s["origin"][1], s["bbox"][3] - s["origin"][1]


def check(entries):
    problems = []
    lines = []

    def need(ok, what):
        if not ok:
            problems.append(what)

    for name, stem, gy, my, fy, ground, (run_s, slide_s, fly_s, hit_s), obstacle, gap, single_y in WORLDS:
        ob = entries[obstacle]
        W, H = ob["w"], ob["h"]
        l, t, r, b = ob["bbox"]
        tip = t                      # rows of the picture's end outside the outline
        far_end = H - b
        lines.append(f"{name}: obstacle {obstacle} {W}x{H}, outline {r - l} wide, tip inset {tip}")
        # Hanging obstacles reach above the top edge, standing ones below the bottom.
        hang_low = single_y if single_y < SCENE_H else YU_MAX
        need(hang_low - H <= -SHAKE, f"{name}: a hanging obstacle at {hang_low} ends at {hang_low - H}, inside the top edge")
        stand_top = YU_MIN + gap
        need(stand_top + H >= SCENE_H + SHAKE, f"{name}: a standing obstacle at {stand_top} ends at {stand_top + H}, above the bottom")
        lines.append(f"  reach: hanging from {hang_low} up to {hang_low - H}; standing from {stand_top} down to {stand_top + H}")
        fly = entries[fly_s]
        top, bottom = outline_rows(fly)
        fh = bottom - top
        fw = fly["bbox"][2] - fly["bbox"][0]
        crossing = math.ceil((r - l + fw) / SPEED) + 1
        band = gap + 2 * tip - fh
        swing = least_swing(crossing)
        tilted = fw * math.sin(math.radians(TILT)) + fh * math.cos(math.radians(TILT))
        band_tilted = gap + 2 * tip - tilted
        lines.append(f"  pair: gap {gap} (+{2 * tip} tip insets), fly outline {fw}x{fh}: {band} px of play; "
                     f"crossing {crossing} frames, least swing {swing:.0f} px, room {band - swing:.0f} px "
                     f"({band_tilted - swing:.0f} px at the full {TILT} degree tilt)")
        need(band - swing >= MARGIN, f"{name}: only {band - swing:.0f} px of room through the gap")
        if single_y < SCENE_H:
            low_end = single_y - tip
            run_top, _ = outline_rows(entries[run_s])
            slide_top, _ = outline_rows(entries[slide_s])
            overlap = low_end - (ground + run_top)
            clearance = (ground + slide_top) - low_end
            lines.append(f"  single: lower end {low_end}; running outline top {ground + run_top} (overlap {overlap}), "
                         f"sliding outline top {ground + slide_top} (clearance {clearance})")
            need(overlap >= MARGIN, f"{name}: the running creature overlaps the single by only {overlap} px")
            need(clearance >= MARGIN, f"{name}: the sliding creature clears the single by only {clearance} px")
            sw = entries[slide_s]["bbox"][2] - entries[slide_s]["bbox"][0]
            under = math.ceil((r - l + sw) / SPEED)
            lines.append(f"  slide: {under} of its {SLIDE_FRAMES} frames under the single, {SLIDE_FRAMES - under} to spare")
            need(SLIDE_FRAMES - under >= 15, f"{name}: the slide leaves only {SLIDE_FRAMES - under} frames to spare")
        else:
            top_end = single_y - H + far_end
            lines.append(f"  single: stands up from the bottom edge to y {top_end}, {top_end} px of open water above")
        # Decoded size of what the world loads: layers, creature, obstacle, coin, marker.
        names = [f"{stem}_ground", f"{stem}_middle", f"{stem}_far", run_s, fly_s, hit_s, obstacle, "s_coin",
                 "s_slide_indicator"] + ([slide_s] if slide_s else [])
        if name == "sea":  # the fish's run goes through both sea scenes
            names += ["bck_surface_ground", "bck_surface_middle", "bck_surface_far"]
        if name != "surface":
            total = sum(entries[n]["w"] * entries[n]["frames"] * entries[n]["h"] * 4 for n in names)
            lines.append(f"  decoded pictures of the world: {total / 2 ** 20:.1f} MiB")
    return lines, problems


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Check the run's sprite sizes against its geometry.")
    parser.add_argument("--assets", default=os.path.normpath(os.path.join(here, "..", "..", "build", "assets")))
    args = parser.parse_args(argv)
    manifest = os.path.join(args.assets, "manifest.txt")
    if not os.path.isfile(manifest):
        print(f"run_geometry: {manifest} not found; build the assets first", file=sys.stderr)
        return 1
    entries = parse(manifest)
    try:
        lines, problems = check(entries)
    except KeyError as e:
        print(f"run_geometry: {manifest} has no {e.args[0]}", file=sys.stderr)
        return 1
    print("\n".join(lines))
    for p in problems:
        print(f"run_geometry: {p}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
