#!/usr/bin/env bash
# Installs what is missing, builds with the given preset (default: "default") and runs every test under
# a virtual display, ending with CTest's summary, then the build's wall time and its ten longest
# steps (scripts/build_times.py), to show where a slow run spent it.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
scripts/setup.sh
cmake --preset "$preset"
# One compile a core: Ninja's default of two more than the cores made a clean build on two cores 3
# to 9 % slower, with as much more processor time, the big grouped compiles taking turns on them.
cmake --build --preset "$preset" -j "$(nproc)"
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset" || status=$?
python3 scripts/build_times.py "build/$preset"
exit $status
