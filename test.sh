#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test through CTest: once in the
# normal build, once more with the address and undefined-behaviour sanitizers.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

jobs=${JOBS:-$(nproc)}
# The tests spend most of their time waiting on the logger's own timing (a 50 ms pause before
# each frame, its connection sequence, real-time intervals): with two at a time on two cores
# the processor was idle four fifths of the time. Twice as many as cores fills it.
test_jobs=${TEST_JOBS:-$((2 * jobs))}
export QT_QPA_PLATFORM=offscreen
# ccache (when installed) keys its objects on paths relative to this checkout, so a clean clone
# in another folder reuses what an earlier build compiled; its cache is in the user's cache
# folder.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=true

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_WERROR=ON
cmake --build "$build_dir" -j "$jobs"
ctest --test-dir "$build_dir" --output-on-failure -j "$test_jobs"

if [ "${SKIP_SANITIZERS:-0}" != 1 ]; then
  sanitize_dir=${SANITIZE_BUILD_DIR:-build-sanitize}
  cmake -S . -B "$sanitize_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_WERROR=ON \
    -DVARNEL_SANITIZE=ON -DVARNEL_BUILD_BENCHMARKS=OFF
  cmake --build "$sanitize_dir" -j "$jobs"
  # Qt and the system libraries keep some memory for the life of the process on purpose.
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  export ASAN_OPTIONS="detect_stack_use_after_return=1:strict_string_checks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  ctest --test-dir "$sanitize_dir" --output-on-failure -j "$test_jobs"
fi
