#!/usr/bin/env bash
# A long seeded random-use run of the desktop against the simulator (for nights):
#   scripts/random-use.sh [--seeds 1-20] [--steps 5000] [--build build] [--verbose] [--keep-going]
# Builds the test if needed, runs every seed and prints the figures; exits non-zero at the first
# seed that breaks a check, after printing its steps (--keep-going: runs the other seeds too, and
# exits non-zero at the end).
set -euo pipefail
cd "$(dirname "$0")/.."

seeds=1-10
steps=2000
build=build
verbose=
fail_fast=--gtest_fail_fast
while [ $# -gt 0 ]; do
  case "$1" in
    --seeds) seeds=$2; shift 2 ;;
    --steps) steps=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --verbose) verbose=1; shift ;;
    --keep-going) fail_fast=; shift ;;
    *) echo "usage: $0 [--seeds 1-20|1,5,9] [--steps N] [--build DIR] [--verbose] [--keep-going]" >&2; exit 2 ;;
  esac
done

if [ ! -d "$build" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target e2e_random_use_tests -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen VARNEL_RANDOM_SEEDS="$seeds" VARNEL_RANDOM_STEPS="$steps"
if [ -n "$verbose" ]; then
  export VARNEL_RANDOM_VERBOSE=1
fi
# One test per seed: the first seed that breaks a check ends the run, unless --keep-going.
exec "$build/tests/e2e/e2e_random_use_tests" $fail_fast
