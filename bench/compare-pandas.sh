#!/usr/bin/env bash
# Whole-program comparison: `varnel-cli inspect` of a generated 500,000-sample data file against
# pandas (Debian's python3-pandas, /usr/bin/python3) reading the same file and parsing its dates,
# both timed by hyperfine in one run. Prints the table and the ratio of the two mean times.
# BASELINE_CLI=/path/to/an/older/varnel-cli adds that build's inspect to the same run, so an
# older and a newer reader are measured side by side.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v hyperfine >/dev/null || missing+=(hyperfine)
/usr/bin/python3 -c 'import pandas' 2>/dev/null || missing+=(python3-pandas)
if [ ${#missing[@]} -gt 0 ]; then
  as_root=(); [ "$(id -u)" -ne 0 ] && as_root=(sudo)
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}"
fi

build_dir=${BUILD_DIR:-build}
samples=${SAMPLES:-500000}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --target varnel-cli bench_make_data_file >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file="$work/realtime-$samples.csv"
"$build_dir/bench/datafile/bench_make_data_file" "$samples" "$file"

cat > "$work/pandas_inspect.py" <<'PY'
# Reads the data file as varnel-cli inspect does: code page 932, the head above the title line,
# the dates parsed (a sample at midnight is written as the date alone), then each value
# column's maximum, minimum and average.
import sys
import pandas as pd

path = sys.argv[1]
with open(path, encoding="cp932") as f:
    head = [next(f) for _ in range(10)]
title = next(i for i, line in enumerate(head) if "番号" in line and "日時" in line)
df = pd.read_csv(path, encoding="cp932", skiprows=title)
dates = pd.to_datetime(df["日時"], format="%Y/%m/%d %H:%M:%S", errors="coerce")
dates = dates.fillna(pd.to_datetime(df["日時"], format="%Y/%m/%d", errors="coerce"))
for column in df.columns[2:]:
    values = df[column]
    print(column, values.max(), dates[values.idxmax()], values.min(), dates[values.idxmin()],
          round(values.mean(), 2))
PY

baseline=()
if [ -n "${BASELINE_CLI:-}" ]; then
  baseline=(-n varnel-cli-baseline "$BASELINE_CLI inspect $file")
fi
hyperfine --warmup 2 --runs ${RUNS:-10} --export-json "$work/results.json" \
  -n varnel-cli "$build_dir/src/cli/varnel-cli inspect $file" "${baseline[@]}" \
  -n pandas "/usr/bin/python3 $work/pandas_inspect.py $file"

/usr/bin/python3 - "$work/results.json" <<'PY'
import json, sys
results = {r["command"]: r["mean"] for r in json.load(open(sys.argv[1]))["results"]}
pandas = results["pandas"]
for name in ("varnel-cli-baseline", "varnel-cli"):
    if name in results:
        print(f"{name} {results[name] * 1000:.0f} ms, pandas {pandas * 1000:.0f} ms, "
              f"ratio {results[name] / pandas:.3f} (goal at most 0.08)")
PY
