#!/usr/bin/env bash
# Sets up, builds and runs every test, in the six builds that
# CMakePresets.json names: plain; with AddressSanitizer and
# UndefinedBehaviorSanitizer; the unit tests once more built with clang, so
# that code only g++ accepts is caught; the slips' threads under
# ThreadSanitizer; the engine, console and slips libraries' tests
# cross-built for arm64 and run under qemu-user; and the engine's built for
# WebAssembly and run under node. Warnings are errors in all six. The
# plain build also makes the web page, which is tested in headless chromium.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
sprintova_install_missing
jobs=$(nproc)
cd "$SPRINTOVA_ROOT"

# The preset asks for the tests every time, even where start.sh configured
# build/ without them.
sprintova_build_preset plain
ctest --preset plain -j"$jobs"
# The web page in headless chromium, held against the program just built;
# Debian's python3 has Debian's selenium where another python3 comes first.
python_with_selenium=python3
python3 -c 'import selenium' 2>/dev/null || python_with_selenium=/usr/bin/python3
"$python_with_selenium" "$SPRINTOVA_ROOT/tests/web/test_page.py" "$SPRINTOVA_ROOT/build"

sprintova_build_preset sanitize
ctest --preset sanitize -j"$jobs"

sprintova_build_preset clang
ctest --preset clang -j"$jobs"

# ThreadSanitizer on the row workers: only what it needs, the slips' unit
# tests and the program drawing a few thousand rows on several threads.
# tests/tsan.supp says why the races it suppresses are none of ours.
export TSAN_OPTIONS="halt_on_error=1 suppressions=$SPRINTOVA_ROOT/tests/tsan.supp"
sprintova_build_preset thread
"$SPRINTOVA_ROOT/build-tsan/tests/slips_tests"
python3 "$SPRINTOVA_ROOT/tests/e2e/test_slips_threads.py" "$SPRINTOVA_ROOT/build-tsan/sprintova-slips"
unset TSAN_OPTIONS

# arm64, under qemu-user. Tests that put threads to work on blocking calls
# hang under qemu-user 7.2 (not on arm64 itself, nor here): the native runs
# above take them.
sprintova_build_preset arm64
arm64() { timeout -s KILL 600 qemu-aarch64 -L /usr/aarch64-linux-gnu "$@"; }
arm64 "$SPRINTOVA_ROOT/build-arm64/tests/engine_tests"
arm64 "$SPRINTOVA_ROOT/build-arm64/tests/process_tests" \
  --gtest_filter=-WriteAll.GoesOnUntilAllIsWritten:StandardDescriptors.EachClosedOneGetsDevNullAndIsNamed
arm64 "$SPRINTOVA_ROOT/build-arm64/tests/console_tests"
arm64 "$SPRINTOVA_ROOT/build-arm64/tests/plot_tests"
arm64 "$SPRINTOVA_ROOT/build-arm64/tests/slips_tests" --gtest_filter=-RunInOrder.*:RunSlips.*

# WebAssembly, under node: this emscripten's loader reads its .wasm only
# without node's fetch.
sprintova_build_preset wasm
node --no-experimental-fetch "$SPRINTOVA_ROOT/build-wasm/tests/engine_tests.js"
