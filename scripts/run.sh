#!/usr/bin/env bash
# Set up, build and start CorvoDriver from its output folder.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only the two programs and what they need: a second run starts at once.
bash scripts/setup.sh CorvoDriver Baskel
# Without a real mouse attached, start with a virtual one so the program has something to show.
export CORVO_VIRTUAL_DEVICES="${CORVO_VIRTUAL_DEVICES-plover}"
exec ./build/bin/CorvoDriver "$@"
