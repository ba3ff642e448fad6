#!/usr/bin/python3.11
"""Histogram of a 512x512x200 16-bit volume into 1000 bins: ctkVTKHistogram
(as the scalar volume display widget uses it) against the plain
vtkImageAccumulate, each side in its own process, best of three runs. Prints
one ratio (ours / baseline) per measure: process time with start-up, binning
time, peak memory.
Usage: run.py <build dir>   (configured with -DTARNEL_BUILD_BENCHMARKS=ON)"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from benchmark_process import printed_value, run_measured  # noqa: E402

build = sys.argv[1] if len(sys.argv) > 1 else "build"
program = os.path.join(build, "bin", "HistogramBenchmark")
if not os.access(program, os.X_OK):
    raise SystemExit("run.py: %s not found (build the HistogramBenchmark target)" % program)


def best(side):
    runs = []
    for _ in range(3):
        command = [program, side, "3"]
        text, elapsed, peak = run_measured(command)
        if printed_value(text, "voxels", command) != 512 * 512 * 200:
            raise SystemExit("%s did not count every voxel" % side)
        runs.append((elapsed, printed_value(text, "binning", command), peak))
    return min(r[0] for r in runs), min(r[1] for r in runs), min(r[2] for r in runs)


ours = best("ours")
base = best("baseline")
for name, index, unit in (("process time", 0, "s"), ("binning time", 1, "s"), ("peak memory", 2, "KiB")):
    print("%s: %.4g %s / %.4g %s = %.3f" % (name, ours[index], unit, base[index], unit, ours[index] / base[index]))
