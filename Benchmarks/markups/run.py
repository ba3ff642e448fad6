#!/usr/bin/python3.11
"""Markups updates in a 512 x 512 3D view, each side in its own process:
 - move: a linear curve of 10,000 control points on a helix, 100 of its
   points moved one after the other with a render after each (ours: the curve
   node, its length and the markups displayable manager; baseline: a VTK
   polyline with sphere glyphs whose length is summed again);
 - place: 1,000 points added one by one to a point list, each rendered
   (ours: the markups logic's point list and the displayable manager;
   baseline: points appended to a glyphed point set).
Prints the best of three runs of each and one ratio (ours / baseline) per
measure: process time with start-up, update time, peak memory; the last line
is the ratio of the move times.
Usage: run.py <build dir>   (configured with -DTARNEL_BUILD_BENCHMARKS=ON)"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from benchmark_process import built_program, fastest_printed  # noqa: E402

program = built_program("MarkupsBenchmark")


def best(side, case):
    """The run of three with the shortest update: its time (ms), peak memory
    (KiB) and check value as printed, and its process time (s) measured around
    the whole program (start-up included)."""
    fields, run = fastest_printed([program, side, case], r"%s %s: ([0-9.]+) ms ([0-9]+) KiB ([0-9.]+) (?:mm|points)" % (side, case))
    return fields + ("%.3f" % run.seconds,)


def ratio(ours, base):
    return "%.2f" % (float(ours) / float(base))


move_ratio = None
for case, unit in (("move", "mm curve length"), ("place", "points")):
    ours_ms, ours_kib, ours_check, ours_s = best("ours", case)
    base_ms, base_kib, base_check, base_s = best("baseline", case)
    print("%s process: %s s / %s s = %s (time with start-up)" % (case, ours_s, base_s, ratio(ours_s, base_s)))
    print("%s update: %s ms / %s ms = %s (time), %s KiB / %s KiB = %s (peak memory), %s / %s %s" % (
        case, ours_ms, base_ms, ratio(ours_ms, base_ms), ours_kib, base_kib, ratio(ours_kib, base_kib), ours_check,
        base_check, unit))
    if case == "move":
        move_ratio = ratio(ours_ms, base_ms)
print(move_ratio)
