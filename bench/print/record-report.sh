#!/usr/bin/env bash
# Whole-program timing of `varnel-cli report` on a generated 500,000-sample data file (a full
# real-time run: three channels every 2 s), with temperature and humidity limits that the curves
# cross some 180 times, so that the excursion list is cut short and every graph has its bands.
# Timed by hyperfine; prints its table. The figure to meet: 1.5 s.
set -euo pipefail
cd "$(dirname "$0")/../.."

if ! command -v hyperfine >/dev/null; then
  as_root=(); [ "$(id -u)" -ne 0 ] && as_root=(sudo)
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq hyperfine
fi

build_dir=${BUILD_DIR:-build}
samples=${SAMPLES:-500000}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --target varnel-cli bench_make_data_file >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file="$work/realtime-$samples.csv"
"$build_dir/bench/datafile/bench_make_data_file" "$samples" "$file"

cli="$build_dir/src/cli/varnel-cli"
limits="--upper 24.5 --lower 19.5 --humidity-upper 63 --humidity-lower 47"
hyperfine --warmup 2 --runs "${RUNS:-10}" \
  -n "inspect (reading alone)" "$cli inspect $file" \
  -n "report" "$cli report $file -o $work/report.pdf $limits"
ls -l "$work/report.pdf" | awk '{print "report size:", $5, "bytes"}'
