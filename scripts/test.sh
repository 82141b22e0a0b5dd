#!/usr/bin/env bash
# Sets up, builds and runs every test: once in a plain build and once with
# AddressSanitizer and UndefinedBehaviorSanitizer; then the unit tests once
# more built with clang, so that code only g++ accepts is caught; then the
# slips' threads under ThreadSanitizer. Warnings are errors in all four. The
# plain build alone makes the web page, tested in headless chromium.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
sprintova_install_missing
jobs=$(nproc)

# start.sh may have configured build/ without tests: ask for them every time.
sprintova_build build -DSPRINTOVA_TESTS=ON -DSPRINTOVA_BENCHMARKS=ON -DSPRINTOVA_WERROR=ON
ctest --test-dir "$SPRINTOVA_ROOT/build" --output-on-failure --no-tests=error -j"$jobs"
# The web page in headless chromium, held against the program just built;
# Debian's python3 has Debian's selenium where another python3 comes first.
python_with_selenium=python3
python3 -c 'import selenium' 2>/dev/null || python_with_selenium=/usr/bin/python3
"$python_with_selenium" "$SPRINTOVA_ROOT/tests/web/test_page.py" "$SPRINTOVA_ROOT/build"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$SPRINTOVA_ROOT/tests/lsan.supp
sprintova_build build-sanitize -DSPRINTOVA_SANITIZE=ON -DSPRINTOVA_TESTS=ON -DSPRINTOVA_BENCHMARKS=OFF -DSPRINTOVA_WEB=OFF \
  -DSPRINTOVA_WERROR=ON
ctest --test-dir "$SPRINTOVA_ROOT/build-sanitize" --output-on-failure --no-tests=error -j"$jobs"
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

sprintova_build build-clang -DCMAKE_CXX_COMPILER=clang++ -DSPRINTOVA_TESTS=ON \
  -DSPRINTOVA_BENCHMARKS=OFF -DSPRINTOVA_WEB=OFF -DSPRINTOVA_WERROR=ON
ctest --test-dir "$SPRINTOVA_ROOT/build-clang" --output-on-failure --no-tests=error -j"$jobs" -L unit

# ThreadSanitizer on the row workers: only what it needs, the slips' unit
# tests and the program drawing a few thousand rows on several threads.
# tests/tsan.supp says why the races it suppresses are none of ours.
export TSAN_OPTIONS="halt_on_error=1 suppressions=$SPRINTOVA_ROOT/tests/tsan.supp"
sprintova_build build-tsan --target slips_tests --target sprintova-slips -DSPRINTOVA_TSAN=ON \
  -DSPRINTOVA_TESTS=ON -DSPRINTOVA_BENCHMARKS=OFF -DSPRINTOVA_WEB=OFF -DSPRINTOVA_WERROR=ON
"$SPRINTOVA_ROOT/build-tsan/tests/slips_tests"
python3 "$SPRINTOVA_ROOT/tests/e2e/test_slips_threads.py" "$SPRINTOVA_ROOT/build-tsan/sprintova-slips"
unset TSAN_OPTIONS
