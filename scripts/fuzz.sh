#!/usr/bin/env bash
# Builds the libFuzzer programs (the `fuzz` preset: clang, AddressSanitizer, UndefinedBehavior-
# Sanitizer) and runs every entry point of tests/fuzz, or the one named, for the given seconds
# each, starting from its seeds.
#
#   scripts/fuzz.sh [target|all] [seconds]        e.g. scripts/fuzz.sh image 300
#
# Inputs the fuzzer finds interesting collect in build/fuzz/corpus/<target>/ (the seeds in the
# repository stay as they are). A finding is written to build/fuzz/findings/<target>/ and makes the
# script fail: mend the fault and copy the file to tests/fuzz/crashes/<target>/, so that the test
# command replays it from then on. Prints the executions and run time of each target.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:-all}
seconds=${2:-60}

names=()
if [[ $target == all ]]; then
  for entry in tests/fuzz/*_fuzz.cpp; do names+=("$(basename "$entry" _fuzz.cpp)"); done
  build_target=fuzz_targets
else
  names=("$target")
  build_target=fuzz_$target
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${QV_FUZZ_BUILD_JOBS:-3}" --target "$build_target"

# Scratch sandboxes on a memory file system: atomic writes flush to disk, which would slow the
# entry points that read files a hundredfold.
if [[ -z ${TMPDIR:-} && -d /dev/shm ]]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan_suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for name in "${names[@]}"; do
  program=build/fuzz/tests/fuzz/fuzz_$name
  corpus=build/fuzz/corpus/$name
  findings=build/fuzz/findings/$name
  log=build/fuzz/$name.log
  mkdir -p "$corpus" "$findings"
  if ! "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="$findings/" "$corpus" "tests/fuzz/corpus/$name" >"$log" 2>&1; then
    status=1
    echo "$name: FINDING, see $log and $findings/"
  fi
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  echo "$name: ${executions:-?} executions in $seconds s"
done
exit $status
