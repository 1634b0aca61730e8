#!/usr/bin/env bash
# Measures what the closing notes report: start-up time, peak memory and the
# instruction cost of one step and of a title frame in both layouts, from a
# build in build/.
#   tools/measure.sh            everything below
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/zandoo
bench=build/zandoo_bench
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Instructions counted by callgrind for one run of the command.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$tmp/cg.out" "$@" >/dev/null 2>"$tmp/cg.err"
    grep -E '^summary:|^totals:' "$tmp/cg.out" | head -1 | awk '{print $2}'
}

echo "== start-up to the first frame, headless (10 runs, wall time)"
best=999999
for i in $(seq 10); do
    s=$(date +%s%N)
    "$bin" --headless --frames 1 --save-dir "$tmp" >/dev/null
    e=$(date +%s%N)
    ms=$(( (e - s) / 1000000 ))
    (( ms < best )) && best=$ms
done
echo "best of 10: ${best} ms"

echo "== peak memory, headless run of 600 frames"
/usr/bin/time -f "%M" -o "$tmp/rss" "$bin" --headless --frames 600 --save-dir "$tmp" >/dev/null
echo "max resident: $(( $(cat "$tmp/rss") / 1024 )) MB"

echo "== one step of a scene of 200 entities (callgrind, 2000 minus 1000 steps)"
a=$(instructions "$bench" --benchmark_filter='^steps200/1000/')
b=$(instructions "$bench" --benchmark_filter='^steps200/2000/')
echo "instructions per step: $(( (b - a) / 1000 ))"

echo "== one title frame, step and software drawing (callgrind, 300 minus 200 frames from the start)"
# Frames 200 to 300 are the title at rest (it comes up at frame 160 and its
# buttons rest by 190); "panel moving" taps the more button every 12 frames,
# so the tab is always unrolling or rolling in.
for f in $(seq 200 12 296); do echo "$f tap o_more"; done >"$tmp/panel.txt"
for display in 1024x768 1365x768; do
    for what in "at rest" "panel moving"; do
        input=()
        [ "$what" = "panel moving" ] && input=(--input "$tmp/panel.txt")
        a=$(instructions "$bin" --headless --frames 200 --display "$display" --save-dir "$tmp" "${input[@]}")
        b=$(instructions "$bin" --headless --frames 300 --display "$display" --save-dir "$tmp" "${input[@]}")
        echo "$display, $what: $(( (b - a) / 100 )) instructions per frame"
    done
done
