#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over every source of the game, not the tests
# or benchmarks, with the compile commands of a configured build (default build/asan).
# Any finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan}
if [[ ! -f "$build/compile_commands.json" ]]; then
    echo "tidy.sh: no $build/compile_commands.json; configure the build first" >&2
    exit 2
fi
tidy=$(command -v run-clang-tidy-14 || command -v run-clang-tidy)
status=0
# Only our own sources, the web-only ones left out (they need the browser's toolchain).
# The compile commands are GCC's; clang leaves alone the warning options it lacks.
"$tidy" -quiet -p "$build" -j "${BRICKYARD_JOBS:-$(nproc)}" -extra-arg=-Wno-unknown-warning-option \
    '^'"$PWD"'/(platform|framework|games|services|shell|app|frontend/sdl)/(?!.*/web/).*\.cpp$' \
    2>&1 | sed 's/\x1b\[[0-9;]*m//g' > "$build/clang-tidy.log" || status=$?
findings=$(grep -cE '^/.*: (warning|error):' "$build/clang-tidy.log" || true)
if [[ "$status" -ne 0 || "$findings" -ne 0 ]]; then
    grep -E -A3 '^/.*: (warning|error):' "$build/clang-tidy.log" | head -200 >&2
    echo "tidy.sh: $findings findings (all of them in $build/clang-tidy.log)" >&2
    exit 1
fi
echo "tidy.sh: clean"
