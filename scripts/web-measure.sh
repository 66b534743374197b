#!/usr/bin/env bash
# Builds the browser build and measures it: the compressed size of everything the page
# loads and the time from navigation to the first drawn frame in headless chromium.
#   scripts/web-measure.sh [RUNS]   (fresh loads, default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh
exec node tests/web/Measure.mjs "${BRICKYARD_WEB_BUILD:-build/web}" "${1:-5}"
