#!/usr/bin/env bash
# Builds the browser build into build/web/ (index.html, page.js, brickyard.js, the module
# brickyard.wasm, the packed assets brickyard.data and the fonts, each with its .br and
# .gz copy) with Debian's emscripten, and beside it build/web/test-page/, the same page
# for the browser test (its address may set the services). Publish build/web/ without
# test-page/, or build with --shipped.
#   scripts/web.sh                     build both
#   scripts/web.sh --shipped           build the shipped page only (test-page/ is removed)
#   scripts/web.sh [--shipped] --serve build, then serve it on http://127.0.0.1:8023/ (PORT=… to change),
#                                      each file compressed as the browser accepts
set -euo pipefail
cd "$(dirname "$0")/.."
hooks=ON
serve=
for arg in "$@"; do
  case "$arg" in
    --shipped) hooks=OFF ;;
    --serve) serve=1 ;;
    *) echo "usage: scripts/web.sh [--shipped] [--serve]" >&2; exit 2 ;;
  esac
done
scripts/setup.sh
# Debian's emscripten finds its JavaScript helpers (acorn) among Debian's node modules,
# also when node itself comes from elsewhere.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
build=${BRICKYARD_WEB_BUILD:-build/web}
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DBRICKYARD_WEB_TEST_HOOKS=$hooks > /dev/null
targets=brickyard
[ "$hooks" = ON ] && targets="$targets brickyard_test_page"
cmake --build "$build" -j "${BRICKYARD_JOBS:-4}" --target $targets
# Compressed copies beside every file the page serves, for a server that sends them as
# they are (scripts/web-serve.py does): brotli, and gzip for browsers without it. The
# fonts (WOFF2) and pictures are compressed already.
for dir in "$build" "$build/test-page"; do
  [ -d "$dir" ] || continue
  find "$dir" -maxdepth 1 -type f \( -name '*.html' -o -name '*.js' -o -name '*.wasm' \
      -o -name '*.data' -o -name '*.json' -o -name '*.svg' \) -print0 |
    while IFS= read -r -d '' file; do
      if [ ! -e "$file.br" ] || [ "$file" -nt "$file.br" ]; then
        brotli -f -q 11 -o "$file.br" "$file"
        gzip -9 -k -f -n "$file"
        # The server sends a copy only while it is not older than its file.
        touch -r "$file" "$file.br" "$file.gz"
      fi
    done
done
if [ -n "$serve" ]; then
  port=${PORT:-8023}
  echo "serving $build on http://127.0.0.1:$port/"
  exec scripts/web-serve.py "$build" "$port"
fi
