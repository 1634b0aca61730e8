#!/usr/bin/env python3
"""Reads the frame times the game writes with --frame-times FILE and prints, for
each scene change (the 10 frames before it and the 60 from it) and for each
scene at rest (its other frames), the median, the 99th percentile and the worst
of a frame's time (its steps, drawing and present), and the frames dropped: those
over 16.7 ms, one refresh of a 60 Hz display.

    python3 tools/frame_times.py FILE [--launched-at UNIX_US] [--label TEXT]

--launched-at is the system clock, in microseconds, when the program was started:
the cold start is then the time from it to the first frame shown.
"""
import argparse
import math
import sys

BUDGET_US = 16700
BEFORE, AFTER = 10, 60
COLUMNS = "frame scene visit steps step_us draw_us present_us at_us".split()


class Frame:
    __slots__ = ("index", "frame", "scene", "visit", "steps", "step", "draw", "present", "at")

    def __init__(self, index, words):
        self.index = index
        self.frame = int(words[0])
        self.scene = words[1]
        self.visit, self.steps, self.step, self.draw, self.present, self.at = map(int, words[2:])

    @property
    def total(self):
        return self.step + self.draw + self.present

    def largest_part(self):
        return max((self.step, "step"), (self.draw, "draw"), (self.present, "present"))[1]


def read(path):
    """The header's values and the frames; a malformed file stops with one line."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    if len(lines) < 2 or not lines[0].startswith("# frame times:") or lines[1].split() != COLUMNS:
        sys.exit(f"frame_times.py: {path} is not a frame-times file")
    header = dict(w.split("=", 1) for w in lines[0].split()[3:] if "=" in w)
    frames = []
    for n, line in enumerate(lines[2:], start=3):
        words = line.split()
        if len(words) != len(COLUMNS):
            sys.exit(f"frame_times.py: {path}:{n}: expected {len(COLUMNS)} words")
        frames.append(Frame(len(frames), words))
    return header, frames


def percentile(sorted_values, p):
    """Nearest rank: the smallest value with at least p percent at or below it."""
    rank = max(1, math.ceil(p / 100 * len(sorted_values)))
    return sorted_values[rank - 1]


def changes(frames):
    """The indices of the frames that start a new visit of a scene."""
    return [f.index for f in frames[1:] if f.visit != frames[f.index - 1].visit]


def summary(frames):
    totals = sorted(f.total for f in frames)
    worst = max(frames, key=lambda f: f.total)
    return {
        "n": len(frames),
        "p50": percentile(totals, 50),
        "p99": percentile(totals, 99),
        "worst": worst,
        "dropped": sum(1 for f in frames if f.total > BUDGET_US),
    }


def ms(us):
    return f"{us / 1000:.1f}"


def row(label, s):
    w = s["worst"]
    return (f"{label:<44} {s['n']:>6} {ms(s['p50']):>6} {ms(s['p99']):>6} {ms(w.total):>7} "
            f"{s['dropped']:>7}   frame {w.frame}, most in {w.largest_part()}: "
            f"step {ms(w.step)}, draw {ms(w.draw)}, present {ms(w.present)}")


def report(path, launched_at=None, label=None):
    header, frames = read(path)
    if not frames:
        sys.exit(f"frame_times.py: {path} has no frames")
    title = label or path
    print(f"-- {title}: renderer {header.get('renderer', '?')}, display {header.get('display', '?')}, "
          f"{len(frames)} frames shown, {frames[-1].frame + 1} steps")
    if launched_at is not None and "clock0_unix_us" in header:
        shown = int(header["clock0_unix_us"]) + frames[0].at
        print(f"cold start to the first frame shown: {ms(shown - launched_at)} ms "
              f"({ms(frames[0].at)} ms of it from the engine's start)")
    print(f"{'(ms)':<44} {'frames':>6} {'p50':>6} {'p99':>6} {'worst':>7} {'dropped':>7}   the worst frame")
    at_change = set()
    for i in changes(frames):
        window = frames[max(0, i - BEFORE):i + AFTER]
        at_change.update(f.index for f in window)
        before = frames[i - 1]
        print(row(f"{before.scene} -> {frames[i].scene} @{frames[i].frame}", summary(window)))
    scenes = {}
    for f in frames:
        if f.index not in at_change:
            scenes.setdefault(f.scene, []).append(f)
    for scene, rest in scenes.items():
        print(row(f"{scene} at rest", summary(rest)))
    whole = summary(frames)
    print(row("every frame", whole))
    gaps = [b.at - a.at for a, b in zip(frames, frames[1:])]
    if gaps:
        print(f"longest time between two frames shown: {ms(max(gaps))} ms")
    return whole["dropped"]


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("file")
    p.add_argument("--launched-at", type=int, help="system clock at the program's start, microseconds")
    p.add_argument("--label", help="what the run was, for the heading")
    a = p.parse_args()
    report(a.file, a.launched_at, a.label)


if __name__ == "__main__":
    main()
