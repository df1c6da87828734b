#!/bin/bash
# runwin.sh NAME SCRIPT [qv-sim args...]: plays a step script in the simulator's real window under the
# frame shim, on a fresh sandbox, and keeps the run in runs/NAME (shim log, console, screenshots).
# Set DISPLAY (an Xvfb of 1024x768 or taller) and, to pin, CORES (default "6,7"); QV_ROOT is the
# checkout with build/default, this one unless set. The shim is built here on first use.
# PERF_SCHED=1 also records the scheduler's switches and wake-ups on those cores into
# runs/NAME/sched.data (perf, monotonic clock as the shim's), for sched.py; the recorder runs at the
# lowest priority, so that it takes the cores from the simulator as little as it can.
here=$(cd "$(dirname "$0")" && pwd)
: "${QV_ROOT:=$(cd "$here/../.." && pwd)}"
if [ ! -f "$here/frameshim.so" ] || [ "$here/frameshim.c" -nt "$here/frameshim.so" ]; then
  cc -O2 -shared -fPIC -o "$here/frameshim.so" "$here/frameshim.c" -ldl || exit 1
fi
name=$1; script=$2; shift 2
R=$PWD/runs/$name
rm -rf "$R"; mkdir -p "$R/tmp" "$R/frames"
cp "$script" "$R/script.txt"
export FRAMESHIM_LOG=$R/shim.log TMPDIR=$R/tmp FRAMESHIM_SNAPDIR=$R/frames
cat /proc/loadavg > "$R/load_before"
if [ -n "$PERF_SCHED" ]; then
  nice -n 19 perf record -q -k mono -e sched:sched_switch -e sched:sched_wakeup -e sched:sched_wakeup_new \
    -e sched:sched_process_exit -C "${CORES:-6,7}" -o "$R/sched.data" > "$R/sched.log" 2>&1 &
  recorder=$!
  sleep 1  # recording before the simulator makes its first threads, which sched.py marks as its own
fi
LD_PRELOAD=$here/frameshim.so taskset -c "${CORES:-6,7}" "$QV_ROOT/build/default/sim/qv-sim" --fresh \
  --sandbox "$R/sb" --script "$script" --window --output "$R/shots" --verbose "$@" > "$R/console.log" 2>&1
echo "rc $?" > "$R/exec"
if [ -n "$recorder" ]; then kill -INT "$recorder"; wait "$recorder"; fi
cat /proc/loadavg > "$R/load_after"
