#!/usr/bin/env bash
# Whole-process figures of the data window: a 500,000-sample data file opened as the desktop
# opens it (hyperfine against `varnel-cli inspect` of the same file, peak memory by
# /usr/bin/time -v), the memory the window holds per sample, and a downloaded 15,000-sample
# data set shown after the last reply.
set -euo pipefail
cd "$(dirname "$0")/../.."

if ! command -v hyperfine >/dev/null; then
  as_root=(); [ "$(id -u)" -ne 0 ] && as_root=(sudo)
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq hyperfine
fi

build_dir=${BUILD_DIR:-build}
samples=${SAMPLES:-500000}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --target bench_dataform_open bench_make_data_file varnel-cli >/dev/null
open_window="$build_dir/bench/dataview/bench_dataform_open"
cli="$build_dir/src/cli/varnel-cli"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file="$work/realtime-$samples.csv"
"$build_dir/bench/datafile/bench_make_data_file" "$samples" "$file"
"$build_dir/bench/datafile/bench_make_data_file" 1 "$work/realtime-1.csv"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

echo "== whole process: data window against varnel-cli inspect"
hyperfine --warmup 2 --runs ${RUNS:-10} --export-json "$work/results.json" \
  -n window "$open_window $file" -n varnel-cli "$cli inspect $file"
/usr/bin/python3 - "$work/results.json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
w, c = r["window"], r["varnel-cli"]
print(f"window {w['mean'] * 1000:.0f} ms (median {w['median'] * 1000:.0f}), "
      f"varnel-cli {c['mean'] * 1000:.0f} ms (median {c['median'] * 1000:.0f}), "
      f"ratio {w['mean'] / c['mean']:.2f} (target: window at most 1.5 s)")
PY
for command in "$open_window $file" "$cli inspect $file"; do
  /usr/bin/time -v $command 2>"$work/time.txt" >/dev/null
  echo "peak $(grep 'Maximum resident' "$work/time.txt" | awk '{print $NF}') kB: $command"
done

echo "== phases of one opening (ms, kB)"
"$open_window" "$file" 2>/dev/null

echo "== memory held per sample (resident and heap, after opening minus before, 1 sample subtracted)"
delta() {  # median over five processes of (after - before) for the key (resident or heap)
  for _ in 1 2 3 4 5; do
    "$open_window" "$1" 2>/dev/null |
      awk -v k="$2" '$1 == k "_before_kb" {b = $2} $1 == k "_after_kb" {a = $2} END {print a - b}'
  done | sort -n | sed -n 3p
}
for key in resident heap; do
  big=$(delta "$file" $key)
  small=$(delta "$work/realtime-1.csv" $key)
  awk -v k=$key -v n="$samples" -v b="$big" -v s="$small" 'BEGIN {
    printf "%s: %d samples +%d kB, 1 sample +%d kB, %.1f bytes per sample (target at most 48)\n",
      k, n, b, s, (b - s) * 1024 / (n - 1) }'
done

echo "== downloaded 15,000 samples: OpenDataWindow to the window shown and the list painted"
"$open_window" --downloaded 15000 11 2>/dev/null | tail -3
