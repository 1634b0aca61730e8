#!/usr/bin/env bash
# Runs the page's test (tests/web/page_test.js) in Debian's chromium, headless,
# on a page built in build-web/ (tools/web/build.sh). Installs chromium and Node
# from Debian when missing, and the test's own modules, pinned by its lock file.
#   tools/web/test.sh [PAGE_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
page=${1:-build-web}

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
missing=()
command -v chromium >/dev/null || missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if ((${#missing[@]})); then
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

# The modules as the lock file pins them, installed again only when it changed.
stamp=tests/web/node_modules/.installed-lock
if ! cmp -s tests/web/package-lock.json "$stamp" 2>/dev/null; then
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
    cp tests/web/package-lock.json "$stamp"
fi
CHROMIUM=${CHROMIUM:-$(command -v chromium)} node tests/web/page_test.js "$page"
