#!/usr/bin/env bash
# Builds the whole tree with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/ (RelWithDebInfo) and runs the CTest suite under xvfb-run.
# Exits non-zero when a test fails or when either sanitizer reported anything,
# in a test or in any program a test started.
#   scripts/sanitize.sh [ctest args...]      e.g. scripts/sanitize.sh -R KSDLCore
# TARNEL_JOBS sets the parallelism of the build and of CTest.
set -euo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TARNEL_SANITIZE_BUILD_DIR:-$top/build-sanitize}"
jobs="${TARNEL_JOBS:-$(nproc)}"
export PATH="/usr/bin:$PATH"

log() { printf 'sanitize: %s\n' "$*" >&2; }

TARNEL_BUILD_DIR="$build" TARNEL_BUILD_TYPE=RelWithDebInfo TARNEL_JOBS="$jobs" \
  TARNEL_CMAKE_ARGS="-DTARNEL_SANITIZE=ON" \
  "$top/tarnel.sh" build

# Every report goes to its own file (<kind>.<pid>) as well as failing the
# process, so reports from child processes whose output a test swallows are
# seen too.
reports="$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"

# Leak detection is off: Mesa, Python and Qt keep allocations until exit on
# purpose and would bury real reports.
export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:log_path=$reports/asan:suppressions=$top/scripts/sanitize-asan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan:suppressions=$top/scripts/sanitize-ubsan.supp"
export LIBGL_ALWAYS_SOFTWARE=1

status=0
cd "$build"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --output-on-failure -j "$jobs" --timeout 1500 "$@" || status=$?

shopt -s nullglob
found=("$reports"/*)
if [ ${#found[@]} -gt 0 ]; then
  log "${#found[@]} sanitizer report(s):"
  for f in "${found[@]}"; do
    printf '==== %s\n' "$f"
    cat "$f"
  done
  [ $status -eq 0 ] && status=1
else
  log "no sanitizer reports"
fi
exit $status
