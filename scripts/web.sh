#!/usr/bin/env bash
# Builds the browser build into build/web/ (index.html, page.js, brickyard.js, the module
# brickyard.wasm, the packed assets brickyard.data and the font) with Debian's emscripten.
#   scripts/web.sh            build
#   scripts/web.sh --serve    build, then serve it on http://127.0.0.1:8023/ (PORT=… to change)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Debian's emscripten finds its JavaScript helpers (acorn) among Debian's node modules,
# also when node itself comes from elsewhere.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
build=${BRICKYARD_WEB_BUILD:-build/web}
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel > /dev/null
cmake --build "$build" -j "${BRICKYARD_JOBS:-4}" --target brickyard
if [ "${1:-}" = "--serve" ]; then
  port=${PORT:-8023}
  echo "serving $build on http://127.0.0.1:$port/"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$build"
fi
