#!/usr/bin/env bash
# Builds every target with sanitizers and runs the tests, headless, failing on any finding:
#   AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/, the whole suite;
#   ThreadSanitizer in build-tsan/, the tests labelled "threads" (those that run threads).
# Give "asan" or "tsan" to run one of them only. CI keeps running scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/packages.sh

jobs=$(nproc 2>/dev/null || echo 2)
what="${1:-all}"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

# sanitize <build folder> <sanitizers> [ctest arguments...]
sanitize() {
  local dir="$1" sanitizers="$2"
  shift 2
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVO_SANITIZE="$sanitizers"
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && ctest --output-on-failure -j"$jobs" "$@")
}

case "$what" in
  all|asan) sanitize build-asan address,undefined ;;&
  all|tsan) sanitize build-tsan thread -L threads ;;
  asan) ;;
  *) echo "usage: $0 [asan|tsan]" >&2; exit 2 ;;
esac
