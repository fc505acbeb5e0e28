#!/usr/bin/env bash
# Installs what is needed, builds, and starts Varnel Controller with a simulated logger attached
# (varnel-logger-sim on a simulated bus, recording every 10 seconds, with 3,000 samples already
# in its memory and never downloaded), so the operation panel has a full logger to show.
# Pass --real to watch the real USB bus instead.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" -j "$(nproc)" --target varnel-controller varnel-logger-sim varnel-cli

args=()
if [ "${1:-}" = "--real" ]; then
  shift
else
  bus=$(mktemp -d /tmp/varnel-bus.XXXXXX)
  "$build_dir/tools/logger-sim/varnel-logger-sim" --bus "$bus" --preload 3000 \
    --preload-interval 10s --preload-running > "$bus/simulator.log" 2>&1 &
  sim=$!
  trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null; rm -rf "$bus"' EXIT
  echo "Simulated logger on the bus $bus (try: $build_dir/src/cli/varnel-cli --sim-bus $bus info)" >&2
  args=(--sim-bus "$bus")
fi

program="$build_dir/src/app/varnel-controller"
# Without a display (a headless machine or a container), run on a virtual one.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting on a virtual X display (xvfb-run)." >&2
  xvfb-run -a "$program" "${args[@]}" "$@"
else
  "$program" "${args[@]}" "$@"
fi
