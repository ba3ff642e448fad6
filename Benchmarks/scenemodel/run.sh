#!/bin/sh
# Time of adding 10,000 nodes divided by the time of adding 1,000 nodes to a
# scene watched by a scene model and a node combo box (linear growth: 10).
# Usage: run.sh <build dir>   (configured with -DTARNEL_BUILD_BENCHMARKS=ON)
set -e
build="${1:-build}"
program="$build/bin/SceneModelBenchmark"
[ -x "$program" ] || { echo "run.sh: $program not found (build the SceneModelBenchmark target)" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen
best() {
  # The best of three runs, in milliseconds.
  for run in 1 2 3; do "$program" "$1" | sed 's/.*: \([0-9.]*\) ms/\1/'; done | sort -g | head -1
}
small=$(best 1000)
large=$(best 10000)
echo "1000 nodes: $small ms"
echo "10000 nodes: $large ms"
/usr/bin/python3.11 -c "print('%.2f' % ($large / $small))"
