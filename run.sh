#!/usr/bin/env bash
# Installs what is needed, builds, and starts Varnel Controller.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" -j "$(nproc)" --target varnel-controller

# Without a display (a headless machine or a container), run on a virtual one.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting on a virtual X display (xvfb-run)." >&2
  exec xvfb-run -a "$build_dir/src/app/varnel-controller" "$@"
fi
exec "$build_dir/src/app/varnel-controller" "$@"
