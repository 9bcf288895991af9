#!/usr/bin/env bash
# An installed copy runs from any working directory and reads the designer data it was installed
# with, not the source tree's; so does the build's own binary when started from elsewhere.
# Usage: install_and_run.sh BUILD_DIR BINARY
set -euo pipefail
build=$1
binary=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DINOSTOMP_ASSETS DINOSTOMP_PREFS

cmake --install "$build" --prefix "$work/prefix" >/dev/null
mkdir "$work/elsewhere"
cd "$work/elsewhere"

check_play() {
  local what=$1 expected_assets=$2; shift 2
  if ! "$@" --verbose play --level 1 >"$work/out" 2>"$work/err"; then
    echo "$what: play failed"; cat "$work/out" "$work/err"; exit 1
  fi
  grep -q "Coins paid" "$work/out" || { echo "$what: the level did not complete"; cat "$work/out"; exit 1; }
  grep -qF "assets: $expected_assets" "$work/err" || {
    echo "$what: expected the assets in $expected_assets"; grep "assets" "$work/err"; exit 1; }
}

check_play "installed copy" "$work/prefix/share/dinostomp/assets" "$work/prefix/bin/dinostomp"
check_play "build binary" "$(cd "$(dirname "$0")/../.." && pwd)/assets" "$binary"

# A named folder that holds no designer data is refused, not silently replaced by another.
mkdir "$work/empty"
if "$work/prefix/bin/dinostomp" --assets "$work/empty" play --level 1 >"$work/out" 2>&1; then
  echo "an empty --assets folder was accepted"; exit 1
fi
grep -q "not an asset folder" "$work/out" || { echo "no clear error for a bad --assets folder"; cat "$work/out"; exit 1; }
echo "installed and ran from $work/elsewhere"
