#!/usr/bin/env bash
# Sets up, builds the sanitizer build (AddressSanitizer + UBSan) and runs every test,
# then does the same in a Release build: the binary players run, where faults that the
# sanitizers hide (an order of destruction, an optimised-away check) show.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=${BRICKYARD_TEST_BUILD:-build/asan}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRICKYARD_SANITIZE=ON -DBRICKYARD_BENCH=OFF -DBRICKYARD_WERROR=ON
cmake --build "$build" -j "$(nproc)"
# The checks of .clang-tidy over every source of the game; any finding fails the run.
scripts/tidy.sh "$build"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"

release=${BRICKYARD_RELEASE_TEST_BUILD:-build/release-tests}
cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRICKYARD_BENCH=OFF -DBRICKYARD_WERROR=ON
cmake --build "$release" -j "$(nproc)"
ctest --test-dir "$release" --output-on-failure -j "$(nproc)" "$@"

# What a desktop reads of the game: the menu entry, the metainfo, the manual page.
scripts/check-desktop-files.sh "$release"
# The Debian package of that Release build, unpacked into an empty folder and run there.
scripts/package-test.sh "$release"

# The browser build in headless chromium, from a local static server.
BRICKYARD_JOBS=$(nproc) scripts/web.sh
node tests/web/PageTest.mjs "${BRICKYARD_WEB_BUILD:-build/web}"
