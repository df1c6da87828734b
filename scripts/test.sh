#!/usr/bin/env bash
# Installs what is missing, builds with the given preset (default: "default") and runs every test under
# a virtual display, ending with CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
scripts/setup.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset"
