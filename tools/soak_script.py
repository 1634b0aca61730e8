#!/usr/bin/env python3
"""The soak's player: a replay script through the whole game, and the watcher of the run.

    tools/soak_script.py FRAMES SEED [--out FILE] [--progress FILE]
        writes a replay script of FRAMES frames (standard layout, a 1024 by 768
        display), the same for the same FRAMES and SEED; --progress writes the
        progress file the script expects to start from.
    tools/soak_script.py watch --trace FIFO --pid PID --frames N --summary FILE [--memory FILE]
        reads the program's trace as it is written, notes which scenes and
        moments the run reached, samples the program's memory every second, and
        writes a summary (key=value lines) for tools/soak.sh.

The script alternates the built-in player (`autoplay on`) with stretches of its
own: tours of the title (carousel, unlock dialog, more panel, story, trophies),
runs started from the title with random taps and swipes, revives, retries and
returns to the title. The back key quits on the bare title and on the logo, so
the script only presses it where it knows something is up that takes the key (an
overlay, the more panel, a run or its game-over panel, the loading scene). Where
it cannot know where the game is (after the built-in player or a run it let the
player keep), it goes home: it waits for the run to end without touching, taps
the tutorial, the game-over panel's main button and plays a run into the ground,
which always ends on a fresh title with the penguin shown.
"""

import argparse
import json
import os
import random
import sys
import threading
import time

# ---------------------------------------------------------------------------
# What the script knows of the game (standard layout, display = scene pixels).

PENGUIN, OSTRICH, KIWI, FISH = range(4)
NAMES = ["penguin", "ostrich", "kiwi", "fish"]

# The progress file the soak starts from: the kiwi already bought and 1249
# coins, so that the first stretches can pay a revive (100), buy the fish
# (1000) and then be refused the ostrich (150) by one coin, which the next runs
# earn.
START_PROGRESS = "[progress]\ncoins=1249\nunlocked2=1\n"

NEUTRAL = (512, 30)          # no button in any scene: lifts a touch left held
RIGHT_ARROW = (727, 445)     # the mirrored carousel arrow: one creature on (+1)
UNLOCK_YES = (632, 624)      # the unlock dialog's "Yes" (the first o_button_unlock is "No")
PAGE_FORWARD = (936, 384)    # the story's and the trophies screen's forward arrow
PAGE_AREA = (112, 84, 912, 684)  # the story's and the trophies screen's picture
EXIT_CLEAR = (820, 180)      # keep taps left of x and below y near the exit button
# Random touches of a run go down here only: clear of every title button, of the
# game-over panel's retry, main and revive, and of the story's and more panel's
# buttons, so that they never change the scene behind the script's back.
TOUCH_AREA = (340, 120, 680, 520)
DISPLAY = (1024, 768)

# Frame counts, measured on the game with a margin.
TITLE_FIRST = 160      # the first title scene starts (logo)
TITLE_SETTLE = 80      # from the tap on main (or back in a run) to the title at rest
CURTAIN = 25           # play to the loading scene
LOADING_TAP = 200      # loading scene start to the tap that launches (ready at 179)
LAUNCH = 64            # that tap to the world scene
DEATH = 260            # a run left alone ends within this (188 from its start)
PANEL_READY = 70       # hit to the game-over buttons faded in (panel at 30, buttons 18 later)
REVIVE_TAP = 230       # world start to a tap on the revive (panel at 206, countdown 300)
REVIVED_DEATH = 200    # revive to the next panel's buttons faded in (131 to the hit)
RETRY_RESTART = 15     # retry to the world restarted


class Script:
    """Events in frame order, with a comment at the head of each stretch."""

    def __init__(self, frames, seed):
        self.frames = frames
        self.rng = random.Random(seed)
        self.lines = []
        self.f = 0
        # What the script knows: whether the title is up at rest with nothing
        # open, the creature the carousel shows (None: not known) and the
        # creatures certainly bought.
        self.on_title = False
        self.carousel = None
        self.bought = {PENGUIN, KIWI}
        self.sound_on = True

    # -- events ------------------------------------------------------------
    def full(self, margin=0):
        return self.f + margin >= self.frames

    def emit(self, frame, text):
        if frame < self.frames:
            self.lines.append((frame, text))

    def note(self, text):
        self.lines.append((self.f, "# %d: %s" % (self.f, text)))

    def wait(self, n):
        self.f += n

    def tap(self, what, hold=1):
        """A tap on the first entity of a type, or at a position."""
        if isinstance(what, str):
            self.emit(self.f, "tap " + what)
            self.f += 2
            return
        x, y = what
        self.emit(self.f, "press %d %d" % (x, y))
        self.emit(self.f + hold, "release %d %d" % (x, y))
        self.f += hold + 1

    def back(self):
        self.emit(self.f, "back")
        self.f += 1

    def release_neutral(self):
        self.emit(self.f, "release %d %d" % NEUTRAL)
        self.f += 1

    # -- random touches ----------------------------------------------------
    def point(self, area):
        x0, y0, x1, y1 = area
        return self.rng.randint(x0, x1), self.rng.randint(y0, y1)

    @staticmethod
    def clamp(x, y):
        return (min(max(int(round(x)), 0), DISPLAY[0] - 1), min(max(int(round(y)), 0), DISPLAY[1] - 1))

    def swipe(self, area):
        """A press, a few moves 40 to 120 px away in all, a release."""
        r = self.rng
        x, y = self.point(area)
        length = r.randint(40, 120)
        if r.random() < 0.7:   # mostly up or down, the run's swipes
            dx, dy = r.uniform(-0.3, 0.3), r.choice([-1, 1])
        else:
            dx, dy = r.uniform(-1, 1), r.uniform(-1, 1)
        norm = max((dx * dx + dy * dy) ** 0.5, 1e-6)
        dx, dy = dx / norm * length, dy / norm * length
        steps = r.randint(1, 6)
        self.emit(self.f, "press %d %d" % (x, y))
        for i in range(1, steps + 1):
            px, py = self.clamp(x + dx * i / steps, y + dy * i / steps)
            self.emit(self.f + i, "move %d %d" % (px, py))
        px, py = self.clamp(x + dx, y + dy)
        self.emit(self.f + steps + r.randint(0, 2), "release %d %d" % (px, py))
        self.f += steps + 3

    def hold(self, area):
        """A press held a while, wandering a little, then released."""
        r = self.rng
        x, y = self.point(area)
        held = r.randint(3, 50)
        self.emit(self.f, "press %d %d" % (x, y))
        for i in range(r.randint(0, 3)):
            x, y = self.clamp(x + r.randint(-20, 20), y + r.randint(-20, 20))
            self.emit(self.f + 1 + i * held // 4, "move %d %d" % (x, y))
        self.emit(self.f + held, "release %d %d" % (x, y))
        self.f += held + 1

    def touches(self, duration, area=TOUCH_AREA):
        """Random taps, swipes and holds for about `duration` frames."""
        end = self.f + duration
        r = self.rng
        while self.f < end and not self.full():
            kind = r.random()
            if kind < 0.45:
                self.tap(self.point(area), hold=r.randint(1, 6))
            elif kind < 0.8:
                self.swipe(area)
            else:
                self.hold(area)
            self.wait(r.randint(2, 50))
        self.f = max(self.f, end)

    # -- the title ---------------------------------------------------------
    def arrow(self, direction):
        if direction < 0:
            self.tap("o_main_arrow")  # the first arrow is the left one: one creature back
        else:
            self.tap(RIGHT_ARROW)
        if self.carousel is not None:
            self.carousel = (self.carousel + direction) % 4
        self.wait(self.rng.randint(25, 45))

    def steps_to(self, creature):
        """The arrow taps from the creature shown to `creature` (random when not known)."""
        if self.carousel is None:
            return [self.rng.choice([-1, 1])] * self.rng.randint(0, 3)
        d = (creature - self.carousel) % 4
        return [1] * d if d <= 2 and (d < 2 or self.rng.random() < 0.5) else [-1] * ((4 - d) % 4)

    def tour_carousel(self):
        self.note("carousel")
        for _ in range(self.rng.randint(2, 8)):
            self.arrow(self.rng.choice([-1, 1]))
        self.wait(20)

    def tour_misc(self):
        """The sound switch, the social page and the share post."""
        self.note("title buttons")
        r = self.rng
        for _ in range(r.randint(1, 4)):
            which = r.choice(["o_main_sound", "o_main_facebook", "o_main_twitter"])
            self.tap(which)
            if which == "o_main_sound":
                self.sound_on = not self.sound_on
            self.wait(r.randint(20, 60))
        if not self.sound_on and r.random() < 0.6:
            self.tap("o_main_sound")
            self.sound_on = True
            self.wait(30)

    def tour_more(self):
        r = self.rng
        self.note("more panel")
        self.tap("o_more")
        self.wait(r.randint(40, 90))
        for _ in range(r.randint(0, 2)):
            self.tap(r.choice(["o_achievements", "o_leaderboards"]))
            self.wait(r.randint(15, 40))
        if r.random() < 0.5:
            self.back()        # the panel is open: back rolls it in
        else:
            self.tap("o_more")
        self.wait(60)

    def overlay_touches(self):
        """Taps and swipes on the story's or trophies screen's picture, clear of its exit."""
        x0, y0, x1, y1 = PAGE_AREA
        for _ in range(self.rng.randint(0, 4)):
            area = (x0 + 40, y0 + 40, min(x1, EXIT_CLEAR[0]), y1 - 40)
            if self.rng.random() < 0.6:
                self.tap(self.point(area), hold=self.rng.randint(1, 4))
            else:
                self.swipe(area)
            self.wait(self.rng.randint(5, 40))

    def pages(self, count, first_walk, dwell, on_page=None):
        """Steps through the pages of the open overlay: forward to the last first
        when asked, then a random walk; `on_page(page)` runs on each page."""
        r = self.rng
        page = 1
        walk = list(range(2, count + 1)) if first_walk else []
        for _ in range(r.randint(1, count + 1)):
            walk.append(min(count, max(1, page + r.choice([-1, 1]))) if not walk else
                        min(count, max(1, walk[-1] + r.choice([-1, 1]))))
        for target in walk:
            self.wait(r.randint(*dwell))
            if on_page:
                on_page(page)
            self.overlay_touches()
            if target > page:
                self.tap(PAGE_FORWARD)
                page += 1
            elif target < page:
                self.tap("o_story_buttons")  # the first page arrow turns back
                page -= 1
        self.wait(r.randint(*dwell))

    def close_overlay(self):
        if self.rng.random() < 0.5:
            self.back()
        else:
            self.tap("o_story_exit")
        self.wait(60)

    def tour_story(self, first=False):
        self.note("story")
        self.tap("o_main_story")
        self.wait(50)
        self.pages(4, first, (60, 300))
        self.close_overlay()

    def tour_trophies(self, first=False):
        self.note("trophies and statistics")
        self.tap("o_main_trophies")
        self.wait(50)

        def on_page(page):
            if page == 3:
                for _ in range(self.rng.randint(1, 3)):
                    self.tap(self.rng.choice(["o_stats_achievements", "o_stats_leaderboards"]))
                    self.wait(self.rng.randint(10, 40))

        self.pages(3, first, (40, 160), on_page)
        self.close_overlay()

    # -- runs ----------------------------------------------------------------
    def start_run(self, creature, yes_taps=0):
        """From the title at rest: steps to `creature` and presses play; a locked
        one opens the unlock dialog, answered "Yes" `yes_taps` times at most (each
        buys it or is refused) and then "No"; the next creature is tried, until
        one plays (the penguin always does). Ends when the world scene has
        started; returns whether the start time is exact."""
        r = self.rng
        for d in self.steps_to(creature):
            self.arrow(d)
        sure = self.carousel is not None and self.carousel in self.bought
        if sure:
            self.note("play the %s" % NAMES[self.carousel])
            self.tap("o_main_play")
            self.wait(CURTAIN + LOADING_TAP - 2)
        else:
            self.note("play, or answer the unlock dialog and try the next creature")
            first = self.f
            attempts = 4 + yes_taps
            for i in range(attempts):
                last = self.f
                self.tap("o_main_play")
                self.wait(30)
                answered = False
                # The first dialog is always answered "Yes"; later ones mostly.
                if yes_taps and (i == 0 or r.random() < 0.7):
                    yes_taps -= 1
                    answered = True
                    self.tap(UNLOCK_YES)   # bought (the dialog closes) or refused (it stays)
                    self.wait(30)
                self.tap("o_button_unlock")  # "No": closes a dialog still open
                self.wait(20)
                if not answered and i + 1 < attempts:
                    self.arrow(-1)
                self.wait(20)
            self.carousel = None
            self.f = max(self.f, first + CURTAIN + LOADING_TAP, last + CURTAIN + LOADING_TAP)
        self.on_title = False
        self.tap("o_tutorial")          # the tutorial panel over the loading scene
        self.tap("o_loading_character")  # and, in case, the loading creature itself
        self.wait(LAUNCH - 4)
        return sure

    def finish_to_title(self):
        """Ends whatever run is left on its game-over panel with main."""
        self.tap("o_tutorial")   # a tutorial up above the sea holds the run
        self.wait(DEATH + PANEL_READY)
        self.tap("o_main")
        self.wait(REVIVED_DEATH + 20)
        self.tap("o_main")       # in case the first met a run still going
        self.wait(TITLE_SETTLE)
        self.on_title = True
        self.carousel = PENGUIN

    def tour_run(self, creature, yes_taps=0, revive_first=False, player=0, end=None,
                 touch_frames=(100, 1500), revive_end=True):
        """A run from the title: touches, then the back key in the run or the end
        of the run and on its panel the revive, retry, main or the back key (`end`:
        "back", "retry", "main" or "panel back"; random when None). `player`: frames
        of the built-in player in the middle of the run instead (the script no
        longer knows where the game is after)."""
        r = self.rng
        self.note("run (%s)" % NAMES[creature])
        self.start_run(creature, yes_taps)
        world_start = self.f
        if revive_first:
            # Left alone the creature hits the first obstacle; the revive is on.
            self.note("revive")
            self.wait(REVIVE_TAP)
            self.tap("o_revive")
        if player:
            self.touches(r.randint(0, 300))
            self.note("built-in player in the run")
            self.emit(self.f, "autoplay on")
            self.wait(player)
            self.emit(self.f, "autoplay off")
            self.wait(1)
            self.release_neutral()
            self.on_title = False
            self.carousel = None
            return False  # where the run is now is not known: go home
        self.touches(r.randint(*touch_frames))
        if end is None:
            end = r.choices(["back", "retry", "main", "panel back"], [25, 35, 20, 20])[0]
        if end == "back":
            # The back key mid-run or on the panel: the fade to the title.
            self.note("back in the run")
            self.back()
            self.wait(TITLE_SETTLE)
            self.on_title, self.carousel = True, PENGUIN
            return True
        self.note("end of the run")
        self.tap("o_tutorial")
        self.wait(DEATH + PANEL_READY - 2)
        if revive_end and r.random() < 0.5:
            self.tap("o_revive")  # on if the bank pays and the offer has not run out
            self.wait(REVIVED_DEATH)
        if end == "retry":
            self.note("retry")
            self.tap("o_retry")
            self.wait(RETRY_RESTART)
            self.touches(r.randint(0, 800))
        elif end == "main":
            self.note("main")
            self.tap("o_main")
            self.wait(TITLE_SETTLE)
            self.on_title, self.carousel = True, PENGUIN
            return True
        else:
            self.note("back on the panel")
            self.wait(r.randint(0, 60))
            self.back()
            self.wait(TITLE_SETTLE)
            self.on_title, self.carousel = True, PENGUIN
            return True
        self.finish_to_title()
        return True

    # -- the built-in player and going home ------------------------------------
    def tour_player(self, duration):
        self.note("built-in player, %d frames" % duration)
        self.emit(self.f, "autoplay on")
        self.wait(duration)
        self.emit(self.f, "autoplay off")
        self.wait(1)
        self.release_neutral()
        self.on_title = False
        self.carousel = None

    def home(self):
        """From anywhere to a fresh title at rest, without the back key."""
        self.note("home")
        self.wait(LOADING_TAP + CURTAIN + 20)
        self.tap("o_tutorial")           # the loading scene, or the tutorial above the sea
        self.tap("o_loading_character")
        self.wait(LAUNCH + DEATH + PANEL_READY)
        self.tap("o_main")               # the game-over panel
        self.wait(TITLE_SETTLE)
        # Now on the title (a fresh one, or the one the player was on): a run
        # into the ground makes it fresh.
        self.on_title, self.carousel = True, None
        self.start_run(PENGUIN)
        self.finish_to_title()

    # -- the whole script ------------------------------------------------------
    def ensure_title(self):
        if not self.on_title:
            self.home()

    def first_cycle(self):
        """Every scene once, in an order the bank allows."""
        self.wait(TITLE_FIRST + TITLE_SETTLE)
        self.on_title, self.carousel = True, PENGUIN
        # The penguin's run, revived once (the bank pays 100), with few touches
        # after, so that the bank stays as it is for the unlock dialog.
        self.tour_run(PENGUIN, revive_first=True, end="main", touch_frames=(50, 300), revive_end=False)
        # The fish bought with coins, the ostrich refused for want of one.
        self.note("unlock: the fish bought, the ostrich refused")
        self.arrow(-1)
        self.tap("o_main_play")
        self.wait(40)
        self.tap(UNLOCK_YES)
        self.bought.add(FISH)
        self.wait(40)
        self.arrow(-1)
        self.arrow(-1)
        self.tap("o_main_play")
        self.wait(40)
        for _ in range(2):
            self.tap(UNLOCK_YES)
            self.wait(30)
        self.tap("o_button_unlock")
        self.wait(40)
        self.tour_carousel()
        self.tour_more()
        self.tour_story(first=True)
        self.tour_trophies(first=True)
        self.tour_misc()
        # The sea with the built-in player, which dives, escapes and picks up coins.
        self.tour_run(FISH, player=3000)
        self.home()
        self.tour_run(KIWI, end="retry")
        self.ensure_title()
        # Back to the title from below the sea once more: the fade from a sea
        # scene to the title, with both scenes' images resident, sets the
        # game's peak of memory.
        self.tour_run(FISH, end="main")
        self.ensure_title()
        # The ostrich, bought with what the runs earned.
        self.tour_run(OSTRICH, yes_taps=2)
        self.ensure_title()

    def cycle(self):
        r = self.rng
        tours = ["carousel", "misc", "more", "story", "trophies", "run", "run", "unlock", "player", "sea"]
        r.shuffle(tours)
        for t in tours:
            if self.full(2000):
                return
            self.ensure_title()
            if t == "carousel":
                self.tour_carousel()
            elif t == "misc":
                self.tour_misc()
            elif t == "more":
                self.tour_more()
            elif t == "story":
                self.tour_story()
            elif t == "trophies":
                self.tour_trophies()
            elif t == "run":
                self.tour_run(r.choice(sorted(self.bought)), revive_first=r.random() < 0.3)
            elif t == "unlock":
                # A creature perhaps still locked (the bank may not have paid
                # for it yet); once every one may be bought, any of them.
                maybe = sorted(set(range(4)) - self.bought) or list(range(4))
                self.tour_run(r.choice(maybe), yes_taps=r.randint(1, 2))
            elif t == "sea":
                self.tour_run(FISH, player=r.randint(600, 2500))
            elif t == "player":
                self.tour_player(r.randint(1500, 6000))

    def build(self):
        self.first_cycle()
        while not self.full(2000):
            self.cycle()
        # The last frames: the built-in player to the end.
        if not self.full():
            self.ensure_title()
            self.tour_player(max(0, self.frames - self.f))
        return self

    def text(self, seed):
        out = ["# The soak's replay script: tools/soak_script.py %d %d" % (self.frames, seed),
               "# Starts from this progress file: " + START_PROGRESS.replace("\n", " ").strip()]
        # Stable by frame: comments and events of one frame stay in the order written.
        for frame, text in sorted(self.lines, key=lambda l: l[0]):
            out.append(text if text.startswith("#") else "%d %s" % (frame, text))
        return "\n".join(out) + "\n"


# ---------------------------------------------------------------------------
# The watcher.

WORLDS = ["r_penguin", "r_ostrich", "r_kiwi", "r_sea", "r_sea_outside"]
# Every scene and moment the soak is to reach, in the order they are listed.
CHECKS = ["title", "carousel", "unlock with coins", "unlock without coins", "more panel",
          "story pages 1-4", "trophies", "statistics", "loading", "tutorial"] + WORLDS + \
         ["game over", "revive", "retry", "main"]


class Watch:
    def __init__(self, frames):
        self.frames = frames
        self.first = {}          # check: first frame
        self.visits = {c: 0 for c in CHECKS}
        self.live = set()        # checks true in the last frame (visits count their rising edges)
        self.characters = set()
        self.story_pages = set()
        self.last_frame = -1
        self.scene = None
        self.exits = set()       # the worlds left for the title

    def frame(self, rec):
        f = rec.get("frame", self.last_frame)
        if "entities" not in rec or rec.get("end"):
            return  # the program's end (what it wrote as it stopped) is no frame
        self.last_frame = f
        scene = rec.get("scene")
        if scene in ("r_select", "r_select_iphone") and self.scene and self.scene.startswith(tuple(WORLDS)):
            self.exits.add(self.scene.replace("_iphone", ""))
        self.scene = scene
        now = set()
        by = {}
        for e in rec["entities"]:
            by.setdefault(e["type"], []).append(e)
        if scene in ("r_select", "r_select_iphone"):
            now.add("title")
        if scene and scene.startswith("r_loading"):
            now.add("loading")
        for w in WORLDS:
            if scene in (w, w + "_iphone"):
                now.add(w)
        for e in by.get("o_main_character", []):
            self.characters.add(e["f"].get("character"))
        if len(self.characters) >= 4:
            now.add("carousel")
        if any(str(w[1]).startswith("unlocked") for w in rec.get("writes", []) if len(w) > 1):
            now.add("unlock with coins")
        if "o_unlock" in by and 13 in rec.get("sounds", []):
            now.add("unlock without coins")
        if any(e["f"].get("show_panel") == 1 for e in by.get("o_more", [])):
            now.add("more panel")
        for e in by.get("o_story", []):
            self.story_pages.add(e["f"].get("story"))
            if self.story_pages >= {1, 2, 3, 4}:
                now.add("story pages 1-4")
        for e in by.get("o_trophies", []):
            panel = e["f"].get("panel")
            now.add("trophies" if panel in (1, 2) else "statistics" if panel == 3 else "trophies")
        if "o_tutorial" in by:
            now.add("tutorial")
        if "o_gameover" in by:
            now.add("game over")
        if any((e["f"].get("revive_cost") or 0) > 100 for e in by.get("o_controller", [])):
            now.add("revive")
        for e in by.get("o_transition_out", []):
            kind = e["f"].get("type")
            if kind == "retry":
                now.add("retry")
            elif kind == "main" and "o_controller" in by:
                now.add("main")
        for c in now - self.live:
            self.visits[c] += 1
            self.first.setdefault(c, f)
        self.live = now

    def all_reached(self):
        return len(self.first) == len(CHECKS)

    def full_round(self):
        """Every scene reached and every world left for the title: the moments of a
        round that set the peak of memory (a world's images and the title's at once)."""
        return self.all_reached() and len(self.exits) == len(WORLDS)


def read_status(pid):
    """The program's VmHWM and VmRSS in kB; empty once it has exited (a zombie has neither)."""
    out = {}
    try:
        with open("/proc/%d/status" % pid) as s:
            for line in s:
                if line.startswith(("VmHWM:", "VmRSS:")):
                    key, value = line.split(":", 1)
                    out[key] = int(value.split()[0])
    except OSError:
        pass
    return out if len(out) == 2 else {}


def watch(args):
    w = Watch(args.frames)
    half = max(1, args.frames // 2)
    samples = []  # (seconds, frame, rss, hwm)
    marks = {}    # "half", "scenes", "round", "end": (frame, hwm, rss)
    start = time.monotonic()
    stop = threading.Event()
    opened = threading.Event()
    lock = threading.Lock()

    memory = open(args.memory, "w", buffering=1) if args.memory else None
    if memory:
        memory.write("seconds\tframe\tVmRSS_kB\tVmHWM_kB\n")

    def sample():
        # Written as they come, so that a run cut short still leaves its curve.
        while not stop.is_set():
            st = read_status(args.pid)
            if st:
                s = (time.monotonic() - start, w.last_frame, st["VmRSS"], st["VmHWM"])
                with lock:
                    samples.append(s)
                if memory:
                    memory.write("%.1f\t%d\t%d\t%d\n" % s)
            elif not opened.is_set():
                # The program is gone before it opened the trace: a writer for a
                # moment lets the open below return, to read nothing.
                try:
                    os.close(os.open(args.trace, os.O_WRONLY | os.O_NONBLOCK))
                except OSError:
                    pass
            stop.wait(1.0)

    def mark(name):
        st = read_status(args.pid)
        if st:
            marks[name] = (w.last_frame, st["VmHWM"], st["VmRSS"])

    sampler = threading.Thread(target=sample, daemon=True)
    sampler.start()
    bad = 0
    with open(args.trace, "r", encoding="utf-8", errors="replace") as trace:
        opened.set()
        for line in trace:
            try:
                rec = json.loads(line)
            except ValueError:
                bad += 1
                continue
            w.frame(rec)
            if "half" not in marks and w.last_frame >= half:
                mark("half")
            if "scenes" not in marks and w.all_reached():
                mark("scenes")
            if "round" not in marks and w.full_round():
                mark("round")
            if w.last_frame == args.frames - 1 and "end" not in marks:
                mark("end")  # before the program's exit and its leak check
    stop.set()
    sampler.join()
    if "end" not in marks and samples:
        last = samples[-1]
        marks["end"] = (last[1], last[3], last[2])
    # Warm-up: the later of the first half and the first full round (or, when
    # the run never made one, of every scene reached).
    warm = marks.get("half")
    cycle = marks.get("round", marks.get("scenes"))
    if cycle and (warm is None or cycle[0] > warm[0]):
        warm = cycle
    if memory:
        memory.close()
    with open(args.summary, "w") as out:
        out.write("frames_run=%d\n" % (w.last_frame + 1))
        out.write("bad_trace_lines=%d\n" % bad)
        out.write("seconds=%.0f\n" % (time.monotonic() - start))
        out.write("reached=%s\n" % "; ".join(
            "%s@%d x%d" % (c, w.first[c], w.visits[c]) for c in CHECKS if c in w.first))
        out.write("missing=%s\n" % "; ".join(c for c in CHECKS if c not in w.first))
        out.write("scenes_frame=%d\n" % (marks["scenes"][0] if "scenes" in marks else -1))
        out.write("round_frame=%d\n" % (marks["round"][0] if "round" in marks else -1))
        out.write("left_for_title=%s\n" % " ".join(x for x in WORLDS if x in w.exits))
        if warm:
            out.write("warm_frame=%d\nwarm_hwm_kb=%d\nwarm_rss_kb=%d\n" % warm)
        if "end" in marks:
            out.write("end_frame=%d\nend_hwm_kb=%d\nend_rss_kb=%d\n" % marks["end"])
    return 0


def main(argv):
    if argv and argv[0] == "watch":
        p = argparse.ArgumentParser(prog="soak_script.py watch")
        p.add_argument("--trace", required=True)
        p.add_argument("--pid", type=int, required=True)
        p.add_argument("--frames", type=int, required=True)
        p.add_argument("--summary", required=True)
        p.add_argument("--memory")
        return watch(p.parse_args(argv[1:]))
    p = argparse.ArgumentParser(prog="soak_script.py", description="the soak's replay script")
    p.add_argument("frames", type=int)
    p.add_argument("seed", type=int)
    p.add_argument("--out", help="the script's file (default: standard output)")
    p.add_argument("--progress", help="also write the progress file the script starts from")
    args = p.parse_args(argv)
    if args.frames < 1:
        p.error("FRAMES must be at least 1")
    text = Script(args.frames, args.seed).build().text(args.seed)
    if args.out:
        with open(args.out, "w") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    if args.progress:
        with open(args.progress, "w") as f:
            f.write(START_PROGRESS)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
