#!/usr/bin/env bash
# The browser build's libraries: SDL2, SDL2_image, SDL2_mixer, SDL2_ttf, FreeType and
# zlib, built as static WebAssembly libraries with Debian's emscripten from Debian's own
# source packages, of the very versions the desktop build links against. They are
# installed into a prefix in a cache folder outside the clone, named after those
# versions, so that a later build reuses them until a version changes.
#
#   tools/web/toolchain.sh      prints the prefix (on standard output, last line)
#
# ZANDOO_WEB_CACHE chooses the cache folder (default: ~/.cache/zandoo-web).
set -euo pipefail

cache=${ZANDOO_WEB_CACHE:-$HOME/.cache/zandoo-web}
jobs=$(nproc)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

say() { echo "web toolchain: $*" >&2; }

for tool in emcc emcmake emconfigure dpkg-source apt-get cmake ninja; do
    command -v "$tool" >/dev/null ||
        { say "no $tool here: tools/web/build.sh installs what this needs (emscripten, dpkg-dev, cmake, ninja-build)"; exit 1; }
done

# Source package, the binary package of the desktop build that names its version.
libraries=(
    "zlib zlib1g-dev"
    "freetype libfreetype-dev"
    "libsdl2 libsdl2-dev"
    "libsdl2-image libsdl2-image-dev"
    "libsdl2-mixer libsdl2-mixer-dev"
    "libsdl2-ttf libsdl2-ttf-dev"
)

installed_version() {  # binary package
    dpkg-query -W -f='${Status} ${source:Version}\n' "$1" 2>/dev/null |
        sed -n 's/^install ok installed //p'
}

versions=()
for entry in "${libraries[@]}"; do
    read -r src bin <<<"$entry"
    v=$(installed_version "$bin")
    if [ -z "$v" ]; then
        say "$bin is not installed: the desktop build's packages come first (tools/dev.sh installs them)"
        exit 1
    fi
    versions+=("$src=$v")
done
# The folder's name: every library with its version, and the compiler's.
emcc_version=$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')
key="emcc-$emcc_version"
for v in "${versions[@]}"; do key+="_${v%%=*}-$(echo "${v#*=}" | tr ':+~' '...')"; done
root=$cache/$key
prefix=$root/prefix

if [ -f "$prefix/.complete" ]; then
    say "cached in $root"
    echo "$prefix"
    exit 0
fi

# apt-get source needs a deb-src line: the machine's own archive, for sources too.
have_sources() {
    apt-get source --download-only --print-uris libsdl2-ttf 2>/dev/null | grep -q "\.dsc"
}
if ! (cd /tmp && have_sources); then
    list=/etc/apt/sources.list.d/zandoo-web-src.sources
    uris=$(grep -h -m 1 -E '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1 | sed 's/^URIs:[[:space:]]*//')
    if [ -z "$uris" ]; then
        uris=$(grep -h -m 1 -E '^deb[[:space:]]' /etc/apt/sources.list 2>/dev/null | awk '{print $2}')
    fi
    [ -n "$uris" ] || { say "no Debian archive found in /etc/apt to take sources from"; exit 1; }
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    say "adding a deb-src entry for $codename main ($list)"
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        "$uris" "$codename" | $sudo tee "$list" >/dev/null
    $sudo apt-get update -qq
fi

# As root, apt fetches into a folder its own user cannot enter: it may stay root.
apt_as_root=()
[ "$(id -u)" -ne 0 ] || apt_as_root=(-o APT::Sandbox::User=root)

rm -rf "$root"
mkdir -p "$root/src" "$root/build" "$prefix"
say "building into $root"

# The source of each library at the desktop's version, unpacked with Debian's patches.
for v in "${versions[@]}"; do
    (cd "$root/src" && apt-get source --download-only -qq "${apt_as_root[@]}" "$v" >/dev/null)
done
for dsc in "$root"/src/*.dsc; do
    (cd "$root/src" && dpkg-source --no-check -x "$dsc" >/dev/null)
done
srcdir() {  # source package
    local d
    d=$(find "$root/src" -mindepth 1 -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1)
    [ -n "$d" ] || { say "no unpacked source for $1"; exit 1; }
    echo "$d"
}

configure_build() {  # name, source folder, cmake options...
    local name=$1 dir=$2 started=$SECONDS
    shift 2
    say "$name: configure"
    emcmake cmake -S "$dir" -B "$root/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$root/build/$name.log" 2>&1 ||
        { tail -n 30 "$root/build/$name.log" >&2; say "$name: configure FAILED (log: $root/build/$name.log)"; exit 1; }
    cmake --build "$root/build/$name" -j"$jobs" >>"$root/build/$name.log" 2>&1 &&
        cmake --install "$root/build/$name" >>"$root/build/$name.log" 2>&1 ||
        { tail -n 30 "$root/build/$name.log" >&2; say "$name: build FAILED (log: $root/build/$name.log)"; exit 1; }
    say "$name: done in $((SECONDS - started)) s"
}

# zlib's CMake file needs a Windows resource Debian's source leaves out: its own
# configure script makes the static library.
build_zlib() {
    local dir started=$SECONDS
    dir=$(srcdir zlib)
    say "zlib: configure"
    (cd "$dir" && emconfigure ./configure --static --prefix="$prefix" &&
        emmake make -j"$jobs" libz.a && emmake make install) >"$root/build/zlib.log" 2>&1 ||
        { tail -n 30 "$root/build/zlib.log" >&2; say "zlib: build FAILED (log: $root/build/zlib.log)"; exit 1; }
    say "zlib: done in $((SECONDS - started)) s"
}
build_zlib

configure_build freetype "$(srcdir freetype)" \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=ON

configure_build sdl2 "$(srcdir libsdl2)" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF

sdl_dir=$prefix/lib/cmake/SDL2
configure_build sdl2_image "$(srcdir libsdl2-image)" -DSDL2_DIR="$sdl_dir" \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF

configure_build sdl2_mixer "$(srcdir libsdl2-mixer)" -DSDL2_DIR="$sdl_dir" \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF

# SDL2_ttf's search for FreeType does not look into the prefix under this toolchain.
configure_build sdl2_ttf "$(srcdir libsdl2-ttf)" -DSDL2_DIR="$sdl_dir" \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"

printf '%s\n' "${versions[@]}" >"$prefix/.complete"
say "built in $root"
echo "$prefix"
