#!/usr/bin/env bash
# Builds with sanitizers and runs the tests, headless, failing on any finding:
#   AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/, the whole suite;
#   ThreadSanitizer in build-tsan/, the tests labelled "threads" (those that run threads) and
#   only what they need, the programs they start included (CorvoDriver, Baskel and the test
#   sessions: each test program depends on the programs it runs), built with the same
#   sanitizer.
# Give "asan" or "tsan" to run one of them only. CI keeps running scripts/test.sh.
# The C++ compiler is the one CXX names (as for CMake), else c++; clang builds into
# build-asan-clang/ and build-tsan-clang/, beside the folders of the default compiler.
# Findings inside Qt or system libraries are silenced by scripts/*.supp, each entry with its
# reason; a finding in our own code is mended, never silenced.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/packages.sh tests

# Sanitized builds are large and slow; the machine is shared.
jobs=$(nproc 2>/dev/null || echo 2)
((jobs > 4)) && jobs=4
what="${1:-all}"
scripts="$(pwd)/scripts"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:suppressions=$scripts/asan.supp:print_suppressions=0"
export LSAN_OPTIONS="suppressions=$scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Qt and the system libraries are not built with the thread sanitizer: what they touch
# themselves is not checked (ignore_noninstrumented_modules), only our code is. What Qt's
# locks guarantee, and what pthread_once runs, is told to it by tests/common/tsan/, built into
# every program of that build.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=$scripts/tsan.supp:print_suppressions=0"

# A build folder keeps the compiler it was first configured with, whatever CXX says later:
# each compiler has folders of its own.
cxx="${CXX:-c++}"
if ! cxx=$(command -v "$cxx"); then
  echo "no C++ compiler ${CXX:-c++}" >&2
  exit 2
fi
suffix=""
"$cxx" --version 2>/dev/null | grep -q clang && suffix="-clang"

# sanitize <build folder> <sanitizers> [ctest arguments...]
sanitize() {
  local dir="$1$suffix" sanitizers="$2"
  shift 2
  if [ -f "$dir/CMakeCache.txt" ]; then
    local cached
    cached=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$dir/CMakeCache.txt")
    if [ "$(realpath -q "$cached")" != "$(realpath "$cxx")" ]; then
      # CMake would switch compilers only by forgetting the rest of the cache too.
      echo "$dir was configured with $cached; configuring it anew with $cxx"
      rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
    fi
  fi
  local compiler=()
  [ -f "$dir/CMakeCache.txt" ] || compiler=(-DCMAKE_CXX_COMPILER="$cxx")
  cmake -S . -B "$dir" "${compiler[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVO_SANITIZE="$sanitizers"
  # With a label given, only the test programs it selects (test "area.tst_X" is target
  # "area_tst_X") and what they depend on.
  local targets=()
  if (($#)); then
    local name
    while read -r name; do
      [[ "$name" == *.tst_* ]] && targets+=(--target "${name/./_}")
    done < <(cd "$dir" && ctest -N "$@" | sed -n 's/^ *Test *#[0-9]*: *//p')
  fi
  cmake --build "$dir" -j"$jobs" "${targets[@]}"
  # Every finding goes to a file of its own, so that one in a program a test runs (whose
  # standard error the test may never show) is seen and fails the run too.
  local reports="$(pwd)/$dir/sanitizer-reports"
  rm -rf "$reports"
  mkdir -p "$reports"
  local status=0
  (cd "$dir" &&
    ASAN_OPTIONS="$ASAN_OPTIONS:log_path=$reports/asan" LSAN_OPTIONS="$LSAN_OPTIONS:log_path=$reports/lsan" \
    UBSAN_OPTIONS="$UBSAN_OPTIONS:log_path=$reports/ubsan" TSAN_OPTIONS="$TSAN_OPTIONS:log_path=$reports/tsan" \
    ctest --output-on-failure -j"$jobs" "$@") || status=1
  if compgen -G "$reports/*" >/dev/null; then
    for report in "$reports"/*; do
      echo "==== $report"
      cat "$report"
    done
    echo "sanitizer findings: $(ls "$reports" | wc -l) file(s) in $reports" >&2
    status=1
  fi
  return "$status"
}

case "$what" in
  all|asan) sanitize build-asan address,undefined ;;&
  all|tsan) sanitize build-tsan thread -L threads ;;
  asan) ;;
  *) echo "usage: $0 [asan|tsan]" >&2; exit 2 ;;
esac
