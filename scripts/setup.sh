#!/usr/bin/env bash
# Installs every Debian package listed in scripts/packages.txt; does nothing when all are present.
# --regenerate also installs what scripts/make_region_sql.py needs (npm and ICU's uconv).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$here/packages.txt")
if [ "${1:-}" = "--regenerate" ]; then
  # npm may come with a Node.js installed otherwise; only a missing command asks for the package.
  command -v npm >/dev/null || wanted+=(npm)
  command -v uconv >/dev/null || wanted+=(icu-devtools)
elif [ $# -gt 0 ]; then
  echo "usage: $0 [--regenerate]" >&2
  exit 2
fi
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
