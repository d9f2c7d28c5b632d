#!/usr/bin/env bash
# Set up, build and start CorvoDriver from its output folder.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only the two programs and what they need: a second run starts at once. The build's lines for
# nothing to do are dropped, so that the choice of devices is the first line of a second run.
bash scripts/setup.sh CorvoDriver Baskel \
  | sed -u -e '/^ninja: no work to do\.$/d' -e '/^\[[0-9]*\/[0-9]*\] Re-checking globbed directories\.\.\.$/d'
# An attached mouse when there is one, else a virtual one so the program has something to show.
source scripts/choose-mouse.sh ./build/bin/CorvoDriver
exec ./build/bin/CorvoDriver "$@"
