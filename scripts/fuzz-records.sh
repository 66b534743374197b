#!/usr/bin/env bash
# Plants thousands of damaged records (truncated, bytes flipped, nested deeply, members or
# list items of the wrong type, huge numbers, numbers outside the game's range, text that
# is not UTF-8) under every stored key (every game's record, UserProgress, Sfx,
# ReduceMotion) through the preference store, starts the game headless on each one and
# checks that nothing crashes, that every text the game refused is kept under KEY.damaged
# and that the game plays on.
#
#   scripts/fuzz-records.sh [--runs N] [--seed S] [--verbose 1]   (N runs per key, default 3000)
#
# Builds the Release tree (BRICKYARD_FUZZ_BUILD, default build/release-tests); a sanitizer
# tree works too: BRICKYARD_FUZZ_BUILD=build/asan scripts/fuzz-records.sh --runs 200
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=${BRICKYARD_FUZZ_BUILD:-build/release-tests}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRICKYARD_BENCH=OFF
fi
cmake --build "$build" -j "$(nproc)" --target record_fuzz
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
exec "$build/tests/record_fuzz" --runs 3000 "$@"
