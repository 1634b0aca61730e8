#!/usr/bin/env bash
# Measures what the closing notes report: start-up time, peak memory and the
# instruction cost of one step, from a build in build/.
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

if [ -n "${MEASURE_EXTRA:-}" ]; then
    # A whole-game figure: one headless frame (logic and drawing) of the title.
    a=$(instructions "$bin" --headless --frames 200 --save-dir "$tmp")
    b=$(instructions "$bin" --headless --frames 300 --save-dir "$tmp")
    echo "instructions per title frame (step and software drawing): $(( (b - a) / 100 ))"
fi
