#!/bin/sh
# A 50-point paint stroke with a 5 mm sphere brush on a 512x512x300 label map:
# the Paint effect driven by interactor events in a slice view against the
# same stamps written directly with a sphere stencil per point. Prints the
# best of three runs of each and one ratio (ours / baseline) per measure:
# process time with start-up, stroke time, peak memory.
# Usage: run.sh <build dir>   (configured with -DTARNEL_BUILD_BENCHMARKS=ON;
# needs a display: xvfb-run -a sh run.sh build)
set -e
build="${1:-build}"
program="$build/bin/PaintBenchmark"
[ -x "$program" ] || { echo "run.sh: $program not found (build the PaintBenchmark target)" >&2; exit 1; }
# The best of three runs: "<stroke ms> <peak KiB> <voxels> <process s>", the
# process time taken around the whole program (start-up included).
best() {
  for run in 1 2 3; do
    start=$(date +%s.%N)
    line=$("$program" "$1" | grep "^$1:" | sed 's/.*: \([0-9.]*\) ms \([0-9]*\) KiB \([0-9]*\) voxels/\1 \2 \3/')
    end=$(date +%s.%N)
    echo "$line $(/usr/bin/python3.11 -c "print('%.3f' % ($end - $start))")"
  done | sort -g | head -1
}
ratio() { /usr/bin/python3.11 -c "print('%.2f' % ($1 / $2))"; }
ours=$(best ours)
base=$(best baseline)
set -- $ours; ours_ms=$1; ours_kib=$2; ours_voxels=$3; ours_s=$4
set -- $base; base_ms=$1; base_kib=$2; base_voxels=$3; base_s=$4
# The voxel counts may differ by a voxel or two on the sphere's facets (one
# stencil moved to every point against one stencil made at every point).
echo "process: $ours_s s / $base_s s = $(ratio "$ours_s" "$base_s") (time with start-up)"
echo "stroke: $ours_ms ms / $base_ms ms = $(ratio "$ours_ms" "$base_ms") (time), $ours_kib KiB / $base_kib KiB = $(ratio "$ours_kib" "$base_kib") (peak memory), $ours_voxels / $base_voxels voxels painted"
echo "$(ratio "$ours_ms" "$base_ms")"
