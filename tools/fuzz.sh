#!/usr/bin/env bash
# Fuzzes the readers of outside input: the progress file, the asset manifest, replay
# scripts and the command line. Builds the fuzz targets in build-fuzz/ (Clang, libFuzzer
# with AddressSanitizer and UndefinedBehaviorSanitizer; configured once, built again
# whenever the sources change) and runs the four side by side, each for SECONDS seconds
# (default 30) or for N inputs (-runs=N).
#
#   tools/fuzz.sh              30 seconds each
#   tools/fuzz.sh 600          ten minutes each
#   tools/fuzz.sh -runs=1000000
#
# Each target starts from its seeds in tests/fuzz/corpus/<target>/ and from what earlier
# runs found, kept in build-fuzz/corpus/<target>/. A failing input is saved in
# build-fuzz/crashes/<target>/ (run the target on that file to see it again); the log of
# each target is build-fuzz/fuzz_<target>.log. Exits 1 naming every target that failed.
set -uo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: tools/fuzz.sh [SECONDS|-runs=N]" >&2; exit 2; }
case ${1:-30} in
    -runs=*[!0-9]* | -runs=) usage ;;
    -runs=*) limit=$1 ;;
    *[!0-9]* | 0) usage ;;
    *) limit=-max_total_time=${1:-30} ;;
esac
(($# <= 1)) || usage

dir=build-fuzz
targets=(ini_store manifest replay options)
cores=$(nproc)

if [ ! -f "$dir/CMakeCache.txt" ]; then
    options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
        -DBUILD_TESTING=OFF -DZANDOO_FUZZ=ON -DZANDOO_WERROR=ON)
    # The targets need no assets; a tree that has them spares the configure step the asset tools.
    [ -f build/assets/manifest.txt ] && options+=(-DZANDOO_PREBUILT_ASSETS="$PWD/build/assets")
    mkdir -p "$dir"
    cmake -S . -B "$dir" -G Ninja "${options[@]}" >"$dir/configure.log" 2>&1 ||
        { cat "$dir/configure.log" >&2; echo "fuzz: configuring $dir failed" >&2; exit 1; }
fi
cmake --build "$dir" --target zandoo_fuzz -j"$((cores < 8 ? cores : 8))" ||
    { echo "fuzz: building the fuzz targets failed" >&2; exit 1; }

# One target: its seeds and its kept corpus, the limit, its log; the figures of its run.
fuzz() {  # target
    local log=$dir/fuzz_$1.log
    mkdir -p "$dir/corpus/$1" "$dir/crashes/$1"
    # Undefined behaviour is a crash like any other; leaks are looked for at the end of each input.
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$dir/fuzz_$1" "$limit" -print_final_stats=1 -artifact_prefix="$dir/crashes/$1/" \
        "$dir/corpus/$1" "tests/fuzz/corpus/$1" >"$log" 2>&1
}

started=$SECONDS
declare -A pid_of
for target in "${targets[@]}"; do
    fuzz "$target" &
    pid_of[$target]=$!
done
failed=()
for target in "${targets[@]}"; do
    wait "${pid_of[$target]}"
    code=$?
    log=$dir/fuzz_$target.log
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    seconds=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n 1)
    if [ "$code" -eq 0 ]; then
        echo "=== fuzz_$target: ok, ${runs:-?} inputs in ${seconds:-?} s"
    else
        failed+=("fuzz_$target")
        echo "=== fuzz_$target: FAILED after ${runs:-?} inputs (log: $log); input saved in $dir/crashes/$target/:"
        grep -m 1 -B 2 -A 20 -E '==[0-9]+==ERROR|runtime error|fuzz: |deadly signal' "$log"
    fi
done
echo "=== fuzzing: $((SECONDS - started)) s"
if ((${#failed[@]})); then
    echo "=== FAILED: ${failed[*]}"
    exit 1
fi
