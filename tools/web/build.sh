#!/usr/bin/env bash
# Builds the game as a page into build-web/ (index.html, index.js, index.wasm,
# index.data): the browser's libraries first (tools/web/toolchain.sh, cached
# outside the clone), the desktop build's assets (build/assets), then the game
# with Debian's emscripten. Installs what is missing of Debian's packages.
#   tools/web/build.sh          the page in build-web/
set -euo pipefail
cd "$(dirname "$0")/../.."

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
missing=()
for p in emscripten vorbis-tools dpkg-dev python3 cmake ninja-build; do
    installed "$p" || missing+=("$p")
done
if ((${#missing[@]})); then
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
# emscripten's optimiser runs on Node with Debian's node modules (acorn): a Node not
# from Debian does not look there by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

started=$SECONDS
prefix=$(tools/web/toolchain.sh | tail -n 1)

# The assets the desktop build makes; the page packs them (music as Ogg).
assets=${ZANDOO_WEB_ASSETS:-$PWD/build/assets}
if [ -z "${ZANDOO_WEB_ASSETS:-}" ]; then
    [ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    if cmake --build build --target help | grep -q '^zandoo_assets:'; then
        cmake --build build --target zandoo_assets -j"$(nproc)"
    fi
fi
[ -f "$assets/manifest.txt" ] || { echo "tools/web/build.sh: no assets in $assets" >&2; exit 1; }

emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DZANDOO_WERROR=ON \
    -DZANDOO_WEB_PREFIX="$prefix" -DZANDOO_PREBUILT_ASSETS="$assets" >/dev/null
cmake --build build-web -j"$(nproc)"
echo "tools/web/build.sh: the page is in build-web/ ($(du -sh build-web/index.wasm | cut -f1) wasm," \
    "$(du -sh build-web/index.js | cut -f1) js, $(du -sh build-web/index.data | cut -f1) data), built in $((SECONDS - started)) s"
