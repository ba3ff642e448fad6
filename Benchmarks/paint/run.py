#!/usr/bin/python3.11
"""A 50-point paint stroke with a 5 mm sphere brush on a 512x512x300 label
map: the Paint effect driven by interactor events in a slice view against the
same stamps written directly with a sphere stencil per point. Prints the best
of three runs of each and one ratio (ours / baseline) per measure: process
time with start-up, stroke time, peak memory.
Usage: run.py <build dir>   (configured with -DTARNEL_BUILD_BENCHMARKS=ON;
needs a display: xvfb-run -a /usr/bin/python3.11 run.py build)"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from benchmark_process import built_program, fastest_printed  # noqa: E402

program = built_program("PaintBenchmark")


def best(side):
    """The run of three with the shortest stroke: its stroke time (ms), peak
    memory (KiB) and painted voxels as the program printed them, and its
    process time (s) measured around the whole program (start-up included)."""
    fields, run = fastest_printed([program, side], r"%s: ([0-9.]+) ms ([0-9]+) KiB ([0-9]+) voxels" % side)
    return fields + ("%.3f" % run.seconds,)


def ratio(ours, base):
    return "%.2f" % (float(ours) / float(base))


ours_ms, ours_kib, ours_voxels, ours_s = best("ours")
base_ms, base_kib, base_voxels, base_s = best("baseline")
# The voxel counts may differ by a voxel or two on the sphere's facets (one
# stencil moved to every point against one stencil made at every point).
print("process: %s s / %s s = %s (time with start-up)" % (ours_s, base_s, ratio(ours_s, base_s)))
print("stroke: %s ms / %s ms = %s (time), %s KiB / %s KiB = %s (peak memory), %s / %s voxels painted" % (
    ours_ms, base_ms, ratio(ours_ms, base_ms), ours_kib, base_kib, ratio(ours_kib, base_kib), ours_voxels,
    base_voxels))
print(ratio(ours_ms, base_ms))
