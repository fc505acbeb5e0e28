#!/usr/bin/env bash
# Builds one libFuzzer target (clang, address and undefined-behaviour sanitizers) and runs it for
# a number of seconds on a copy of its seed inputs, so that a run never changes the repository.
#
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
#
# TARGET: datafile_fuzz, parse_reply_fuzz, download_assembly_fuzz or firmware_fuzz.
# The build goes to FUZZ_BUILD_DIR (default build-fuzz). Each run gets its own folder under
# FUZZ_BUILD_DIR/fuzz-runs with the grown corpus, the full log and any crashing input.
# Prints libFuzzer's summary; exits non-zero when the target crashed, hung or a sanitizer spoke.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: $0 datafile_fuzz|parse_reply_fuzz|download_assembly_fuzz|firmware_fuzz SECONDS [libFuzzer options...]" >&2
  exit 2
}

[ $# -ge 2 ] || usage
target=$1
seconds=$2
shift 2
[[ $seconds =~ ^[0-9]+$ ]] && [ "$seconds" -gt 0 ] || usage

case $target in
  datafile_fuzz)          folder=fuzz/datafile;   seeds=corpus;                    dict=datafile.dict ;;
  parse_reply_fuzz)       folder=fuzz/protocol;   seeds=corpus-parse_reply;        dict=parse_reply.dict ;;
  download_assembly_fuzz) folder=fuzz/protocol;   seeds=corpus-download_assembly;  dict=download_assembly.dict ;;
  firmware_fuzz)          folder=fuzz/logger-sim; seeds=corpus-firmware;           dict=firmware.dict ;;
  *) usage ;;
esac

build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DVARNEL_FUZZ=ON \
  -DVARNEL_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" --target "$target"

run_dir="$build_dir/fuzz-runs/$target-$(date +%Y%m%d-%H%M%S)-$$"
mkdir -p "$run_dir/corpus" "$run_dir/artifacts"
cp -R "$folder/$seeds/." "$run_dir/corpus/"
log="$run_dir/fuzz.log"

options=(-max_total_time="$seconds" -timeout=30 -print_final_stats=1
         -artifact_prefix="$run_dir/artifacts/")
if [ -f "$folder/$dict" ]; then
  options+=(-dict="$folder/$dict")
fi

# Undefined behaviour stops the run like a crash, with the stack that led to it.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
# Allocation stacks through libraries built without frame pointers come out different every time
# and fill the sanitizer's stack store until the run dies of memory; a run keeps only the
# allocating frame, and a crash is replayed below with full stacks.
run_asan_options=${ASAN_OPTIONS:-malloc_context_size=1}

echo "fuzzing $target for $seconds s; log, corpus and crashes in $run_dir"
status=0
ASAN_OPTIONS=$run_asan_options "$build_dir/$folder/$target" "${options[@]}" "$@" "$run_dir/corpus" \
  >"$log" 2>&1 || status=$?

# libFuzzer's summary: start, the last progress line, the end and its statistics.
grep -m1 -E '^#[0-9]+[[:space:]]+INITED' "$log" || true
grep -E '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse|RELOAD)' "$log" | tail -n 1 || true
grep -E '^#[0-9]+[[:space:]]+DONE|^Done [0-9]+ runs|^stat::' "$log" || true
if [ "$status" -ne 0 ]; then
  echo "--- $target failed (exit $status); the end of the log:"
  tail -n 60 "$log"
  for input in "$run_dir"/artifacts/*; do
    [ -f "$input" ] || continue
    echo "--- replay of $input with full stacks:"
    "$build_dir/$folder/$target" "$input" 2>&1 | tail -n 80 || true
  done
fi
exit "$status"
