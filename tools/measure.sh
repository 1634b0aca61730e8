#!/usr/bin/env bash
# Measures what the closing notes report: start-up time, peak memory and the
# instruction cost of one step, of a title frame, of the story's pages and of
# the loading scene's frames against a run frame in both layouts, beside the
# yardstick, and a window's frame times, from a build in build/.
#   tools/measure.sh                      every section below
#   tools/measure.sh SECTION...           only those: yardstick startup memory long step title scenes story loading window
#   DISPLAYS=1365x768 tools/measure.sh    only that layout, where a section measures both
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/zandoo
bench=build/zandoo_bench
yardstick=build/zandoo_yardstick
displays=${DISPLAYS:-1024x768 1365x768}
sections=("$@")
((${#sections[@]})) || sections=(yardstick startup memory long step title scenes story loading window)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Instructions counted by callgrind for one run of the command, on its main
# thread: images decoded ahead on worker threads are not the frame loop's cost.
instructions() {
    rm -f "$tmp"/cg.out*
    valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$tmp/cg.out" "$@" >/dev/null 2>"$tmp/cg.err"
    grep -E '^summary:|^totals:' "$tmp/cg.out-01" | head -1 | awk '{print $2}'
}

section_startup() {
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
}

section_memory() {
    echo "== peak memory, headless run of 600 frames"
    /usr/bin/time -f "%M" -o "$tmp/rss" "$bin" --headless --frames 600 --save-dir "$tmp" >/dev/null
    echo "max resident: $(( $(cat "$tmp/rss") / 1024 )) MB"
}

# Flat memory: the peak of resident memory of the built-in player's game from
# the logo (title, loading, worlds, game over, retry, main, again and again)
# after 10,000 frames and after LONG_FRAMES (100,000 unless told: 1000000 for
# the long figure, about an hour), every run side by side.
section_long() {
    local long=${LONG_FRAMES:-100000}
    echo "== peak memory of the built-in player's game, headless: 10000 against $long frames"
    for display in $displays; do
        for n in 10000 "$long"; do
            mkdir -p "$tmp/long_${display}_$n"
            /usr/bin/time -f %M -o "$tmp/long_rss_${display}_$n" "$bin" --headless --seed 7 --autoplay --frames "$n" \
                --display "$display" --save-dir "$tmp/long_${display}_$n" >/dev/null &
        done
    done
    wait
    for display in $displays; do
        awk -v d="$display" -v n="$long" -v a="$(cat "$tmp/long_rss_${display}_10000")" \
            -v b="$(cat "$tmp/long_rss_${display}_$long")" \
            'BEGIN { printf "%s: peak resident %.1f MB at 10000 frames, %.1f MB at %d (%+.1f MB)\n", d, a / 1024, b / 1024, n, (b - a) / 1024 }'
    done
}

section_step() {
    echo "== one step of a scene of 200 entities (callgrind, 2000 minus 1000 steps)"
    a=$(instructions "$bench" --benchmark_filter='^steps200/1000/')
    b=$(instructions "$bench" --benchmark_filter='^steps200/2000/')
    echo "instructions per step: $(( (b - a) / 1000 ))"
}

section_title() {
    echo "== one title frame, step and software drawing (callgrind, 300 minus 200 frames from the start)"
    # Frames 200 to 300 are the title at rest (it comes up at frame 160 and its
    # buttons rest by 190); "panel moving" taps the more button every 12 frames,
    # so the tab is always unrolling or rolling in.
    for f in $(seq 200 12 296); do echo "$f tap o_more"; done >"$tmp/panel.txt"
    for display in $displays; do
        for what in "at rest" "panel moving"; do
            input=()
            [ "$what" = "panel moving" ] && input=(--input "$tmp/panel.txt")
            a=$(instructions "$bin" --headless --frames 200 --display "$display" --save-dir "$tmp" "${input[@]}")
            b=$(instructions "$bin" --headless --frames 300 --display "$display" --save-dir "$tmp" "${input[@]}")
            echo "$display, $what: $(( (b - a) / 100 )) instructions per frame"
        done
    done
}

section_story() {
    echo "== each story page against a run frame (callgrind, 500 minus 400 frames, software renderer)"
    # The story opens at frame 200; the forward arrow, at rest from frame 221,
    # turns a page each tap. By frame 400 every page's actors are under way.
    for display in $displays; do
        width=${display%x*}
        arrow_x=$(( width - (width == 1365 ? 141 : 56) - 32 ))
        for page in 1 2 3 4; do
            echo "200 tap o_main_story" >"$tmp/story.txt"
            for k in $(seq 2 "$page"); do
                f=$((220 + 5 * k))
                echo "$f press $arrow_x 384" >>"$tmp/story.txt"
                echo "$((f + 1)) release $arrow_x 384" >>"$tmp/story.txt"
            done
            a=$(instructions "$bin" --headless --frames 400 --display "$display" --input "$tmp/story.txt" --save-dir "$tmp/story_a")
            b=$(instructions "$bin" --headless --frames 500 --display "$display" --input "$tmp/story.txt" --save-dir "$tmp/story_b")
            echo "$display, story page $page: $(( (b - a) / 100 )) instructions per frame"
        done
    done
}

section_loading() {
    echo "== the loading scene's frames against a run frame (callgrind, each loading frame as the difference of two lengths)"
    # Reached as a player reaches it: the title's play button at frame 200, the
    # curtain, then the loading scene, whose frame 1 is the first program frame
    # in it (found in a trace), so that its frame f is the difference of the
    # lengths start + f and start + f - 1. Its frames 1 to 178 come before the
    # earliest launch: frame 1 draws the whole tutorial panel, whose images the
    # curtain made resident; the warm-ups of frames 5, 55 and 105 find the
    # layers resident (frame 5 takes the coin), the rest of the world's images
    # come one a frame from 110. A tap in frame 179
    # launches the world: frames 180 to 239 are the iris opening from the
    # creature. A run frame is the built-in player's run of the same world,
    # frames 200 to 300.
    for display in $displays; do
        loading=r_loading world=r_penguin
        [ "$display" = 1365x768 ] && loading=r_loading_169 world=r_penguin_iphone
        echo "200 tap o_main_play" >"$tmp/play.txt"
        "$bin" --headless --seed 7 --frames 400 --display "$display" --input "$tmp/play.txt" --trace "$tmp/t.json" \
            --save-dir "$tmp/save_trace" >/dev/null
        start=$(grep -m1 "\"scene\":\"$loading\"" "$tmp/t.json" | sed -E 's/^\{"frame":([0-9]+).*/\1/')
        { echo "200 tap o_main_play"; echo "$((start + 178)) tap o_tutorial"; } >"$tmp/launch.txt"
        seq "$start" $((start + 239)) | xargs -P "$(nproc)" -I{} sh -c '
            valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$1/cg_{}.out" "$2" --headless \
                --seed 7 --frames {} --display "$3" --input "$1/launch.txt" --save-dir "$1/save_{}" >/dev/null 2>&1
            echo "{} $(grep -E "^summary:|^totals:" "$1/cg_{}.out-01" | head -1 | cut -d" " -f2)" >"$1/len_{}"
            rm -f "$1"/cg_{}.out*' _ "$tmp" "$bin" "$display"
        cat "$tmp"/len_* | sort -n | awk -v s="$start" 'NR > 1 { print $1 - s, $2 - prev } { prev = $2 }' >"$tmp/costs"
        cost() { awk -v f="$1" '$1 == f { print $2 }' "$tmp/costs"; }
        median=$(awk '{ print $2 }' "$tmp/costs" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
        read -r worst_at worst < <(sort -k2 -n "$tmp/costs" | tail -1)
        iris=$(awk '$1 >= 180 && $1 <= 239 { if ($2 > m) m = $2 } END { print m }' "$tmp/costs")
        echo "$display, loading: ordinary frame (median) $median, frame 1 $(cost 1), frame 5 $(cost 5)," \
             "frame 55 $(cost 55), frame 105 $(cost 105), worst of the iris's frames $iris," \
             "worst frame $worst_at: $worst instructions"
        rm -f "$tmp"/len_*
        a=$(instructions "$bin" --headless --seed 7 --autoplay --frames 200 --display "$display" --scene "$world" --save-dir "$tmp")
        b=$(instructions "$bin" --headless --seed 7 --autoplay --frames 300 --display "$display" --scene "$world" --save-dir "$tmp")
        echo "$display, run frame of $world: $(( (b - a) / 100 )) instructions per frame"
    done
}
# One frame of each scene at rest or under way, against the yardstick: the
# carousel turning (its arrow tapped every 20 frames), each world played by
# the built-in player, the game over panel risen, the trophies screen open.
# Each figure is the difference of two run lengths, 100 frames apart.
section_scenes() {
    echo "== a frame of each scene (callgrind, 100 frames' difference, software renderer)"
    for display in $displays; do
        wide=""
        [ "$display" = 1365x768 ] && wide=_iphone
        for f in $(seq 200 20 300); do echo "$f tap o_main_arrow"; done >"$tmp/carousel.txt"
        echo "200 tap o_main_trophies" >"$tmp/trophies.txt"
        per_frame() {  # name, start frame, then the program's options
            local name=$1 from=$2
            shift 2
            local a b
            a=$(instructions "$bin" --headless --seed 7 --frames "$from" --display "$display" --save-dir "$tmp/s_$name" "$@")
            b=$(instructions "$bin" --headless --seed 7 --frames $((from + 100)) --display "$display" --save-dir "$tmp/s_$name" "$@")
            echo "$display, $name: $(( (b - a) / 100 )) instructions per frame"
        }
        per_frame "carousel turning" 200 --input "$tmp/carousel.txt"
        per_frame "trophies screen" 260 --input "$tmp/trophies.txt"
        for world in r_penguin r_ostrich r_kiwi r_sea r_sea_outside; do
            per_frame "$world$wide (built-in player)" 200 --scene "$world$wide" --autoplay
        done
        # Untouched, the penguin runs into the first obstacle; the panel has
        # risen and rests from 90 frames after the hit (found in a trace).
        "$bin" --headless --seed 7 --frames 600 --display "$display" --scene "r_penguin$wide" --trace "$tmp/go.json" \
            --save-dir "$tmp/s_go" >/dev/null
        over=$(grep -m1 '"type":"o_gameover"' "$tmp/go.json" | sed -E 's/^\{"frame":([0-9]+).*/\1/')
        per_frame "game over panel" $((over + 90)) --scene "r_penguin$wide"
    done
}

# The game in a window under Xvfb, on the renderer SDL picks there: the frame
# times of a tour of the scene changes (tools/replays/window_tour.txt: title,
# loading, run, game over, retry, run, game over, main, title) in both layouts,
# read by tools/frame_times.py; the cold start to the first frame shown, in a
# window and headless; the peak memory of the game in a window against the
# yardstick's (a plain SDL program drawing a bare scene through the software
# renderer in a window).
section_window() {
    echo "== a window under Xvfb: frame times through the scene changes, cold start, peak memory"
    if ! command -v xvfb-run >/dev/null; then
        echo "xvfb-run is missing (Debian's xvfb package)"
        return 1
    fi
    cat >"$tmp/window.sh" <<'SCRIPT'
set -euo pipefail
tmp=$1 bin=$2 yardstick=$3
# No sound card under Xvfb: the game opens SDL's dummy output and mixes into it.
export SDL_AUDIODRIVER=dummy
tour=tools/replays/window_tour.txt frames=1320

# The cold start of one run: from the system clock just before the launch to
# the first frame shown (the log's clock0 on the system clock, plus that
# frame's time). What the shell takes to start the program counts against it.
cold_start() {
    local launched
    launched=$(date +%s%6N)
    "$bin" "$@" --frame-times "$tmp/cold.txt" --save-dir "$tmp/cold" >/dev/null
    awk -v launched="$launched" '
        NR == 1 { split($0, w, "clock0_unix_us="); clock0 = w[2] }
        NR == 3 { printf "%.1f\n", (clock0 + $8 - launched) / 1000 }' "$tmp/cold.txt"
}
for mode in window headless; do
    args=(--frames 1 --display 1365x768)
    [ "$mode" = headless ] && args+=(--headless)
    runs=$(for i in $(seq 7); do cold_start "${args[@]}"; done | sort -n)
    echo "cold start to the first frame shown, $mode: best $(head -1 <<<"$runs") ms," \
         "median $(sed -n 4p <<<"$runs") ms of 7 runs"
done

for display in 1365x768 1024x768; do
    /usr/bin/time -f %M -o "$tmp/rss_$display" "$bin" --seed 7 --frames "$frames" --display "$display" \
        --input "$tour" --frame-times "$tmp/window_$display.txt" --save-dir "$tmp/window_$display" >/dev/null
    python3 tools/frame_times.py "$tmp/window_$display.txt" --label "window $display, the tour"
done

# The same in the wide layout on SDL's software renderer, which the yardstick uses.
SDL_RENDER_DRIVER=software /usr/bin/time -f %M -o "$tmp/rss_software" "$bin" --seed 7 --frames "$frames" \
    --display 1365x768 --input "$tour" --frame-times "$tmp/window_software.txt" \
    --save-dir "$tmp/window_software" >/dev/null
python3 tools/frame_times.py "$tmp/window_software.txt" --label "window 1365x768, the tour, software renderer"
/usr/bin/time -f %M -o "$tmp/rss_yardstick" "$yardstick" --window --frames "$frames" >/dev/null
mb() { awk '{ printf "%.1f", $1 / 1024 }' "$1"; }
echo "peak resident in a window over $frames frames at 1365x768: the game $(mb "$tmp/rss_1365x768") MB" \
     "(the software renderer forced: $(mb "$tmp/rss_software") MB), the yardstick $(mb "$tmp/rss_yardstick") MB;" \
     "the game over the yardstick: $(awk -v g="$(cat "$tmp/rss_1365x768")" -v y="$(cat "$tmp/rss_yardstick")" \
        'BEGIN { printf "%.1f", (g - y) / 1024 }') MB"
SCRIPT
    xvfb-run -a -s "-screen 0 1365x768x24" bash "$tmp/window.sh" "$tmp" "$bin" "$yardstick"
}

# The yardstick: a plain SDL program drawing a bare scene (three full-width
# layers, 60 sprites, 10 lines of text) on the software renderer at 1365 x 768.
# Every frame of the game there is read against half of it.
section_yardstick() {
    echo "== the yardstick, a bare scene drawn by plain SDL at 1365 x 768 (callgrind, 200 minus 100 frames)"
    a=$(instructions "$yardstick" --frames 100)
    b=$(instructions "$yardstick" --frames 200)
    echo "yardstick frame: $(( (b - a) / 100 )) instructions; the goal, half of it: $(( (b - a) / 200 ))"
}

for section in "${sections[@]}"; do
    if ! declare -F "section_$section" >/dev/null; then
        echo "measure.sh: no section $section (yardstick startup memory long step title scenes story loading window)" >&2
        exit 2
    fi
    "section_$section"
done
