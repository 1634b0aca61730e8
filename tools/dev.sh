#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks, builds, then plays or tests.
#   tools/dev.sh play [zandoo options]   build and start the game
#   tools/dev.sh test                    build and run every test
#   tools/dev.sh web                     build the game as a page (build-web/) and serve it on 127.0.0.1
#   tools/dev.sh web-test                build the page and run its test in headless Chromium
set -euo pipefail
cd "$(dirname "$0")/.."

# A window needs a display to show it. Without one (a server, a container, an SSH
# session without X forwarding) the game would refuse to start anyway: say so before
# anything is installed or built. SDL_VIDEODRIVER chooses a driver on purpose.
no_display() {
    [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ] || return 1
    local arg
    for arg in "$@"; do
        case "$arg" in --headless | --help | --version) return 1 ;; esac
    done
}
if [ "${1:-play}" = play ] && no_display "${@:2}"; then
    echo "tools/dev.sh: no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so the game's window cannot be shown." >&2
    echo "  Without a display, play headless and look at a picture of it:" >&2
    echo "    tools/dev.sh play --headless --frames 600 --shot 599:shot.png" >&2
    echo "  (once that has installed xvfb, xvfb-run -a tools/dev.sh play runs the window on a virtual display)" >&2
    exit 2
fi

packages=(build-essential clang cmake ninja-build pkg-config
          libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev zlib1g-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          librsvg2-bin python3 fonts-dosis fonts-dejavu-core libgl1-mesa-dri libegl-mesa0
          xvfb xauth valgrind time)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

build() {
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build build -j"$(nproc)"
}

case "${1:-play}" in
    play)
        shift || true
        build
        exec ./build/zandoo "$@"
        ;;
    test)
        # The project's own check: a warning is an error here.
        build -DZANDOO_WERROR=ON
        # Tests run headless; the one that opens a real window gets a virtual display.
        xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build --output-on-failure -j"$(nproc)"
        ;;
    web)
        tools/web/build.sh
        port=${PORT:-8000}
        echo "tools/dev.sh: the page is at http://127.0.0.1:$port/ (Ctrl-C stops the server)"
        exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web
        ;;
    web-test)
        tools/web/build.sh
        tools/web/test.sh build-web
        ;;
    *)
        echo "usage: tools/dev.sh play|test|web|web-test" >&2
        exit 2
        ;;
esac
