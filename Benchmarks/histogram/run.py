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
from benchmark_process import built_program, minima, printed_value, run_measured  # noqa: E402

program = built_program("HistogramBenchmark")


def best(side):
    runs = []
    for _ in range(3):
        command = [program, side, "3"]
        run = run_measured(command)
        if printed_value(run.output, "voxels", command) != 512 * 512 * 200:
            raise SystemExit("%s did not count every voxel" % side)
        runs.append((run.seconds, printed_value(run.output, "binning", command), run.peak_kib))
    return minima(runs)


ours = best("ours")
base = best("baseline")
for name, index, unit in (("process time", 0, "s"), ("binning time", 1, "s"), ("peak memory", 2, "KiB")):
    print("%s: %.4g %s / %.4g %s = %.3f" % (name, ours[index], unit, base[index], unit, ours[index] / base[index]))
