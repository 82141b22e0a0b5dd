#!/usr/bin/env bash
# Sets up, builds and runs every test: once in a plain build and once with
# AddressSanitizer and UndefinedBehaviorSanitizer; then the unit tests once
# more built with clang, so that code only g++ accepts is caught; then the
# slips' threads under ThreadSanitizer; then the engine, console and slips
# libraries' tests cross-built for arm64 and run under qemu-user, and the
# engine's built for WebAssembly and run under node. Warnings are errors in
# all of them.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
sprintova_install_missing
jobs=$(nproc)

# start.sh may have configured build/ without tests: ask for them every time.
sprintova_build build -DSPRINTOVA_TESTS=ON -DSPRINTOVA_BENCHMARKS=ON -DSPRINTOVA_WERROR=ON
ctest --test-dir "$SPRINTOVA_ROOT/build" --output-on-failure --no-tests=error -j"$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$SPRINTOVA_ROOT/tests/lsan.supp
sprintova_build build-sanitize -DSPRINTOVA_SANITIZE=ON -DSPRINTOVA_TESTS=ON -DSPRINTOVA_BENCHMARKS=OFF \
  -DSPRINTOVA_WERROR=ON
ctest --test-dir "$SPRINTOVA_ROOT/build-sanitize" --output-on-failure --no-tests=error -j"$jobs"
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

sprintova_build build-clang -DCMAKE_CXX_COMPILER=clang++ -DSPRINTOVA_TESTS=ON \
  -DSPRINTOVA_BENCHMARKS=OFF -DSPRINTOVA_WERROR=ON
ctest --test-dir "$SPRINTOVA_ROOT/build-clang" --output-on-failure --no-tests=error -j"$jobs" -L unit

# ThreadSanitizer on the row workers: only what it needs, the slips' unit
# tests and the program drawing a few thousand rows on several threads.
# tests/tsan.supp says why the races it suppresses are none of ours.
export TSAN_OPTIONS="halt_on_error=1 suppressions=$SPRINTOVA_ROOT/tests/tsan.supp"
sprintova_build build-tsan --target slips_tests --target sprintova-slips -DSPRINTOVA_TSAN=ON \
  -DSPRINTOVA_TESTS=ON -DSPRINTOVA_BENCHMARKS=OFF -DSPRINTOVA_WERROR=ON
"$SPRINTOVA_ROOT/build-tsan/tests/slips_tests"
python3 "$SPRINTOVA_ROOT/tests/e2e/test_slips_threads.py" "$SPRINTOVA_ROOT/build-tsan/sprintova-slips"
unset TSAN_OPTIONS

# arm64, under qemu-user. Tests that put threads to work on blocking calls
# hang under qemu-user 7.2 (not in the program, on arm64 itself or here):
# they are left to the native runs above.
sprintova_build build-arm64 -DCMAKE_TOOLCHAIN_FILE="$SPRINTOVA_ROOT/cmake/aarch64-linux-gnu.cmake" \
  -DSPRINTOVA_CORE=ON -DSPRINTOVA_TESTS=ON -DSPRINTOVA_BENCHMARKS=OFF -DSPRINTOVA_WERROR=ON
arm64() { timeout -s KILL 600 qemu-aarch64 -L /usr/aarch64-linux-gnu "$@"; }
arm64 "$SPRINTOVA_ROOT/build-arm64/tests/engine_tests"
arm64 "$SPRINTOVA_ROOT/build-arm64/tests/console_tests" \
  --gtest_filter=-WriteAll.GoesOnUntilAllIsWritten:StandardDescriptors.EachClosedOneGetsDevNullAndIsNamed
arm64 "$SPRINTOVA_ROOT/build-arm64/tests/plot_tests"
arm64 "$SPRINTOVA_ROOT/build-arm64/tests/slips_tests" --gtest_filter=-RunInOrder.*:RunSlips.*

# WebAssembly, under node; this emscripten's loader reads its .wasm only
# without node's fetch.
sprintova_build build-wasm -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=node;--no-experimental-fetch" -DSPRINTOVA_CORE=ON \
  -DSPRINTOVA_TESTS=ON -DSPRINTOVA_BENCHMARKS=OFF -DSPRINTOVA_WERROR=ON
node --no-experimental-fetch "$SPRINTOVA_ROOT/build-wasm/tests/engine_tests.js"
