#!/usr/bin/env bash
# Set up, build and run every test headless; ends with CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
CORVO_TEST_PACKAGES=1 bash scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc 2>/dev/null || echo 2)
cd build
# Each test runs with a home of its own in build/ (corvo_give_test_a_home). CTest itself runs
# with an empty one: whatever a test wrote into the home of whoever runs the suite lands there
# instead, and fails the run.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
status=0
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
  XDG_STATE_HOME="$home/.local/state" XDG_CACHE_HOME="$home/.cache" \
  ctest --output-on-failure -j"$jobs" || status=$?
if [ -n "$(ls -A "$home")" ]; then
  echo "The tests wrote into the home of whoever runs them:" >&2
  (cd "$home" && find . -mindepth 1 | sed 's|^\./|  ~/|') >&2
  status=1
fi
exit "$status"
