#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and
# builds into build/: the targets named as arguments (and what they need), or everything.
# Safe to run again: a second run only rebuilds what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

# CORVO_TEST_PACKAGES set (the test command): what the tests need as well.
bash scripts/packages.sh ${CORVO_TEST_PACKAGES:+tests}

jobs=$(nproc 2>/dev/null || echo 2)
generator=Ninja
command -v ninja >/dev/null || generator="Unix Makefiles"

# Configured once: afterwards the build itself runs CMake again when a CMakeLists.txt changed.
cached=""
[ -f build/CMakeCache.txt ] && cached=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' build/CMakeCache.txt)
if [ -n "$cached" ] && [ "$cached" != "$generator" ]; then
  # CMake cannot switch a build folder to another generator. Everything in it is made again
  # but bin/, the application directory, which holds the user's configurations and logs.
  echo "build/ was made with $cached; configuring it anew with $generator"
  find build -mindepth 1 -maxdepth 1 ! -name bin -exec rm -rf {} +
  cached=""
fi
if [ -z "$cached" ] || { [ ! -f build/build.ninja ] && [ ! -f build/Makefile ]; }; then
  cmake -S . -B build -G "$generator" -DCMAKE_BUILD_TYPE=Release
fi

targets=()
for target in "$@"; do
  targets+=(--target "$target")
done
cmake --build build -j"$jobs" "${targets[@]}"
