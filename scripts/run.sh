#!/usr/bin/env bash
# Installs what is missing, builds the default preset and opens the application in a phone-sized
# window against the sandbox server, which the simulator starts on a free loopback port. Options go
# to the simulator: --fresh (an empty sandbox; with --sandbox DIR, that folder emptied first),
# --scale 1|2, --sandbox DIR, --verbose (every request), --server URL (another server), --variant
# no-advert (the sandbox server's routes of that variant: a start without the advert), --script
# FILE (headless steps).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default
# One compile a core, as the test command builds (see scripts/test.sh).
cmake --build --preset default -j "$(nproc)" --target qv-sim
echo "Sign in with the demo dealer: qvdemo / qv2026" >&2
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display. To walk the first-run tour headless, writing screenshots to build/shots/:" >&2
  echo "  xvfb-run -a build/default/sim/qv-sim --fresh --script sim/tours/first-run.txt --output build/shots" >&2
  exit 1
fi
exec build/default/sim/qv-sim "$@"
