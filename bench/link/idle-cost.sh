#!/usr/bin/env bash
# What a waiting logger costs: CPU and wake-ups of whole processes against the logger simulator.
#   1. `varnel-cli realtime --interval 2s` for about SECONDS (its --count), measured whole by
#      /usr/bin/time (start-up and connection included) and over its steady part (after the
#      first sample) from /proc: CPU time summed over threads (schedstat, ns) and voluntary
#      context switches (each one a sleep and a wake-up).
#   2. The desktop program (offscreen) with a logger attached and nothing asked of it, over
#      SECONDS once it has read the logger, from /proc likewise.
#   3. The floor of this machine: a bare Qt event loop with the two 100 ms ticks a real-time run
#      keeps (bench_idle_floor), over the same steady part. What a wake-up costs depends much on
#      the machine (a virtual machine pays for every sleep and wake-up in its hypervisor).
# Usage: bench/link/idle-cost.sh [BUILD_DIR ...]   (default: build). Each build directory is
# measured in turn, so an old build beside the new one gives comparable rows in one run:
#   bench/link/idle-cost.sh /tmp/old/build build
# RUN_SECONDS=30 by default (at least 14).
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${RUN_SECONDS:-30}
[ $# -gt 0 ] || set -- build
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# CPU nanoseconds and voluntary context switches of a process, summed over its threads.
sample() {
  local pid=$1 ns=0 vcs=0 t
  for t in /proc/"$pid"/task/*; do
    read -r run _ < "$t/schedstat" || continue
    ns=$((ns + run))
    vcs=$((vcs + $(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status")))
  done
  echo "$ns $vcs"
}

# Prints "cpu% wakeups/s" between two samples taken dt seconds apart.
rate() {
  awk -v a="$1" -v b="$2" -v dt="$3" 'BEGIN {
    split(a, x, " "); split(b, y, " ");
    printf "%.3f %% CPU, %.1f wake-ups/s", (y[1] - x[1]) / 1e9 / dt * 100, (y[2] - x[2]) / dt }'
}

start_simulator() {
  local build=$1 bus=$2
  mkdir -p "$bus"
  "$build/tools/logger-sim/varnel-logger-sim" --bus "$bus" > "$work/sim.out" 2>&1 < /dev/null &
  pids+=($!)
  for _ in $(seq 100); do
    compgen -G "$bus/*.device" > /dev/null && return 0
    sleep 0.1
  done
  echo "the simulator did not register on $bus" >&2
  exit 1
}

stop_all() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  pids=()
}

measure_cli() {
  local build=$1 bus="$work/bus-cli" count=$((seconds / 2))
  start_simulator "$build" "$bus"
  export XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config"
  /usr/bin/time -f "%e %U %S %w" -o "$work/time.out" \
    "$build/src/cli/varnel-cli" --sim-bus "$bus" realtime --interval 2s --count "$count" \
    -o "$work/realtime.csv" > /dev/null 2> "$work/cli.err" &
  local timer=$!
  local cli=""
  for _ in $(seq 50); do
    cli=$(pgrep -P "$timer" || true)
    [ -n "$cli" ] && break
    sleep 0.1
  done
  # The steady part: from the first sample written to the journal to shortly before the end.
  sleep 6
  local a b t0 t1
  a=$(sample "$cli"); t0=$(date +%s.%N)
  sleep $((seconds - 10))
  b=$(sample "$cli"); t1=$(date +%s.%N)
  wait "$timer" || { echo "varnel-cli failed:"; cat "$work/cli.err"; exit 1; }
  stop_all
  read -r elapsed user sys vcs < "$work/time.out"
  printf '  cli realtime --interval 2s, whole process (%s s): %s\n' "$elapsed" \
    "$(awk -v e="$elapsed" -v u="$user" -v s="$sys" -v w="$vcs" 'BEGIN {
      printf "%.2f %% CPU (%.2f s), %.1f wake-ups/s", (u + s) / e * 100, u + s, w / e }')"
  printf '  cli realtime --interval 2s, steady %.0f s: %s\n' \
    "$(awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}')" \
    "$(rate "$a" "$b" "$(awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}')")"
}

measure_desktop() {
  local build=$1 bus="$work/bus-desktop"
  start_simulator "$build" "$bus"
  export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_STATE_HOME="$work/state"
  export XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  "$build/src/app/varnel-controller" --sim-bus "$bus" > /dev/null 2>&1 &
  local desktop=$!
  pids+=("$desktop")
  # Found, pulsed and read within a few seconds; then it waits.
  sleep 8
  local a b t0 t1
  a=$(sample "$desktop"); t0=$(date +%s.%N)
  sleep "$seconds"
  b=$(sample "$desktop"); t1=$(date +%s.%N)
  stop_all
  printf '  desktop, logger attached and idle, %.0f s: %s\n' \
    "$(awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}')" \
    "$(rate "$a" "$b" "$(awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}')")"
}

measure_floor() {
  local build=$1
  "$build/bench/link/bench_idle_floor" "$seconds" &
  local floor=$!
  pids+=("$floor")
  sleep 6
  local a b t0 t1
  a=$(sample "$floor"); t0=$(date +%s.%N)
  sleep $((seconds - 10))
  b=$(sample "$floor"); t1=$(date +%s.%N)
  stop_all
  printf '  floor: bare event loop with two 100 ms ticks, %.0f s: %s\n' \
    "$(awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}')" \
    "$(rate "$a" "$b" "$(awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}')")"
}

for build in "$@"; do
  for program in src/cli/varnel-cli src/app/varnel-controller tools/logger-sim/varnel-logger-sim; do
    [ -x "$build/$program" ] || { echo "missing $build/$program (build it first)" >&2; exit 1; }
  done
  echo "$build ($(git -C "$(dirname "$build")" rev-parse --short HEAD 2>/dev/null || echo '?')):"
  measure_cli "$build"
  measure_desktop "$build"
  if [ -x "$build/bench/link/bench_idle_floor" ]; then
    measure_floor "$build"
  fi
done
