#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them all, or those whose name matches $1.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=${BRICKYARD_BENCH_BUILD:-build/bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRICKYARD_TESTS=OFF -DBRICKYARD_BENCH=ON > /dev/null
cmake --build "$build" -j "$(nproc)"
for bench in "$build"/bench/*Bench; do
  case "$(basename "$bench")" in *${1:-}*) echo "== $(basename "$bench")"; "$bench" ;; esac
done
