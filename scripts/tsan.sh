#!/usr/bin/env bash
# Builds the threaded parts under ThreadSanitizer (a build of its own, without the window)
# and runs their tests: the main-thread queue with many producers, the HTTP transfers of
# the connectivity check and the remote configuration, the preference store's writer and
# the progress handing it writes. The usual suite runs under ASan.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BRICKYARD_TSAN_BUILD:-build/tsan}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRICKYARD_FRONTEND=OFF \
  -DBRICKYARD_BENCH=OFF -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread > /dev/null
targets=(platform_EventExecutorTest platform_EventExecutorThreadsTest platform_CurlHttpClientTest
         services_ConnectionManagerTest services_RemoteConfigTest platform_PreferenceStoreWriterTest
         framework_UserProgressHandOverTest framework_UserProgressStoreFailureTest)
cmake --build "$build" -j "${BRICKYARD_JOBS:-4}" --target "${targets[@]}"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
for test in "${targets[@]}"; do
  echo "== $test"
  "$build/tests/$test" --gtest_brief=1
done
