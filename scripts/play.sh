#!/usr/bin/env bash
# Sets up, builds the game (Release) and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=${BRICKYARD_PLAY_BUILD:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRICKYARD_TESTS=OFF -DBRICKYARD_BENCH=OFF > /dev/null
cmake --build "$build" -j "$(nproc)" --target brickyard
exec "$build/brickyard" "$@"
