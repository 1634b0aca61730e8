#!/usr/bin/env bash
# Soaks the whole game under the address and undefined-behaviour sanitizers: FRAMES
# frames from the logo, headless, of the built-in player mixed with seeded random touches,
# swipes and back keys (tools/soak_script.py FRAMES SEED writes the replay script), through
# every scene: the title, its carousel, the unlock dialog with and without the coins, the
# more panel, the story's pages, the trophies and statistics, the loading scene, every
# world and both sea scenes, the game over, revive, retry and main.
#
#   tools/soak.sh FRAMES SEED
#
# Builds the program in build-sanitize/ (Debug, ZANDOO_SANITIZE; the tree .ci/run tests,
# reused when it is there) and keeps what the run left in build-sanitize/soak/ (or in
# the folder SOAK_DIR names, so that two soaks can run side by side): the
# script, the save folder (it starts from the progress file the script expects), the
# program's standard error, the memory sampled every second (memory.tsv) and the summary.
# The same FRAMES and SEED play the same game again.
#
# Fails (exit 1, one line saying why) on a sanitizer report, a crash or any other exit
# code but 0, a game that stopped before FRAMES frames, a run of at least 25,000 frames
# that missed a scene, or a peak of resident memory (VmHWM) at the end more than 2 MB
# above the peak after warm-up. Warm-up is the later of the first half of the frames and
# the first round in which every scene was reached and every world left for the title.
# The peak is set by the fade from a world back to the title, with the world's images
# and the title's resident at once, and it climbs over the first long runs (whose turned
# sprites and texts fill caches bounded at 6 and 4 MB). A tenth of the frames, or the
# first round, would judge that climb; a leak shows as growth over the second half, and
# fails once it adds 2 MB there. Under the sanitizers the peak is their allocator's,
# which keeps what it was given: it grows by 2 to 4 MB over a second half of 50,000
# frames where the game's own build grows by less than one (SOAK_MEMORY=report prints
# the rule's verdict instead of failing on it).
set -uo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: tools/soak.sh FRAMES SEED" >&2; exit 2; }
(($# == 2)) || usage
case $1 in '' | *[!0-9]* | 0) usage ;; esac
case $2 in '' | *[!0-9]*) usage ;; esac
frames=$1 seed=$2

dir=build-sanitize
out=${SOAK_DIR:-$dir/soak}
cores=$(nproc)
growth_limit_kb=2048
coverage_frames=25000

fail() { echo "soak: FAILED: $*"; exit 1; }

if [ ! -f "$dir/CMakeCache.txt" ]; then
    options=(-DCMAKE_BUILD_TYPE=Debug -DZANDOO_SANITIZE=ON -DZANDOO_WERROR=ON)
    [ -f build/assets/manifest.txt ] && options+=(-DZANDOO_PREBUILT_ASSETS="$PWD/build/assets")
    mkdir -p "$dir"
    cmake -S . -B "$dir" -G Ninja "${options[@]}" >"$dir/configure.log" 2>&1 ||
        { cat "$dir/configure.log" >&2; fail "configuring $dir"; }
fi
grep -q '^ZANDOO_SANITIZE:BOOL=ON' "$dir/CMakeCache.txt" || fail "$dir is not a sanitizer tree (ZANDOO_SANITIZE is off)"
cmake --build "$dir" --target zandoo -j"$((cores < 8 ? cores : 8))" >"$dir/soak-build.log" 2>&1 ||
    { grep -m 20 -E 'error:|^FAILED:' "$dir/soak-build.log" >&2; fail "building $dir/zandoo (log: $dir/soak-build.log)"; }

if [ -d "$out" ] && [ ! -f "$out/script.txt" ] && [ -n "$(ls -A "$out")" ]; then
    fail "$out holds something other than a soak's files: give SOAK_DIR a folder of its own"
fi
rm -rf "$out"
mkdir -p "$out/save"
python3 tools/soak_script.py "$frames" "$seed" --out "$out/script.txt" --progress "$out/save/ZND.ini" ||
    fail "writing the script"
mkfifo "$out/trace.fifo"
# D-Bus, which SDL may start, keeps a buffer for the life of the process by design.
printf 'leak:libdbus-1.so\n' >"$out/lsan.supp"

echo "soak: $frames frames, seed $seed: $dir/zandoo, script $out/script.txt"
started=$SECONDS
# A small quarantine and short allocation stacks, so that what grows is the game's own.
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:quarantine_size_mb=1:malloc_context_size=12 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS="suppressions=$PWD/$out/lsan.supp:print_suppressions=0" \
    "$dir/zandoo" --headless --frames "$frames" --seed "$seed" --input "$out/script.txt" \
    --save-dir "$out/save" --trace "$out/trace.fifo" >"$out/stdout.log" 2>"$out/stderr.log" &
game=$!
# Stopped by hand: a headless game takes no notice of SIGINT or SIGTERM.
trap 'kill -KILL "$game" 2>/dev/null; kill "$watcher" 2>/dev/null; fail "stopped by a signal"' INT TERM
python3 tools/soak_script.py watch --trace "$out/trace.fifo" --pid "$game" --frames "$frames" \
    --summary "$out/summary.txt" --memory "$out/memory.tsv" &
watcher=$!
wait "$game"
code=$?
wait "$watcher"
watched=$?
took=$((SECONDS - started))

value() { sed -n "s/^$1=//p" "$out/summary.txt" 2>/dev/null; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }
run=$(value frames_run)
echo "soak: $((took / 60)) min $((took % 60)) s for ${run:-0} frames"
reached=$(value reached)
missing=$(value missing)
[ -n "$reached" ] && echo "soak: reached (first frame, visits): $reached"
[ -n "$missing" ] && echo "soak: not reached: $missing"
warm_hwm=$(value warm_hwm_kb) end_hwm=$(value end_hwm_kb)
round=$(value round_frame)
if [ "${round:--1}" -lt 0 ]; then
    echo "soak: no full round: every scene reached at frame $(value scenes_frame);" \
        "worlds left for the title: $(value left_for_title)"
fi
if [ -n "$warm_hwm" ] && [ -n "$end_hwm" ]; then
    echo "soak: peak resident $(mb "$warm_hwm") after warm-up (frame $(value warm_frame);" \
        "first full round at frame $round), $(mb "$end_hwm") at the end" \
        "(frame $(value end_frame); resident then $(mb "$(value end_rss_kb)")); samples in $out/memory.tsv"
fi

# Where the game was in the script when it stopped: the last stretch begun and its events.
where() {  # frame
    awk -v f="$1" '/^# [0-9]+:/ { n = $2 + 0; if (n <= f) { last = NR ": " $0 } }
        /^[0-9]/ { if ($1 + 0 <= f) { ev = NR ": " $0 } }
        END { print "soak: last stretch begun: line " last; print "soak: last event: line " ev }' "$out/script.txt"
}

report=$(grep -n -m 1 -E 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|UndefinedBehaviorSanitizer|SUMMARY: [A-Za-z]+Sanitizer' "$out/stderr.log")
if [ -n "$report" ]; then
    line=${report%%:*}
    sed -n "$((line > 3 ? line - 3 : 1)),$((line + 12))p" "$out/stderr.log"
    where "${run:-0}"
    fail "a sanitizer report at frame ${run:-?} (seed $seed; $out/stderr.log line $line): ${report#*:}"
fi
if ((code != 0)); then
    tail -n 15 "$out/stderr.log"
    where "${run:-0}"
    how="exited with code $code"
    ((code > 128)) && how="was ended by signal $((code - 128)) ($(kill -l $((code - 128))))"
    fail "the game $how at frame ${run:-?} (seed $seed; $out/stderr.log)"
fi
((watched == 0)) || fail "the watcher of the trace failed (code $watched)"
if [ "${run:-0}" -lt "$frames" ]; then
    where "${run:-0}"
    fail "the game stopped after ${run:-0} of $frames frames (seed $seed)"
fi
if [ -n "$missing" ] && ((frames >= coverage_frames)); then
    fail "$frames frames did not reach: $missing"
fi
if [ "$(value scenes_frame)" = -1 ]; then
    # Still warming up at the end: there is no after to judge.
    echo "soak: ok, memory not judged: the run ended before every scene was reached"
    exit 0
fi
[ -n "$warm_hwm" ] && [ -n "$end_hwm" ] || fail "no memory figures (the watcher could not read /proc/$game/status)"
if ((end_hwm - warm_hwm > growth_limit_kb)); then
    grown="peak resident memory grew by $(mb $((end_hwm - warm_hwm))) after warm-up (limit $(mb $growth_limit_kb)): $(mb "$warm_hwm") to $(mb "$end_hwm")"
    # SOAK_MEMORY=report: the growth is said, not failed on (CI, until the
    # bounded caches stop filling after warm-up); every other check still fails.
    if [ "${SOAK_MEMORY:-judge}" = report ]; then
        echo "soak: ok but for memory, reported and not judged (SOAK_MEMORY=report): $grown"
        exit 0
    fi
    fail "$grown"
fi
echo "soak: ok (+$(mb $((end_hwm - warm_hwm))) after warm-up)"
