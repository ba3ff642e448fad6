#!/usr/bin/python3.11
"""The checkable node combo box against a plain QComboBox over a
QStandardItemModel of checkable items holding the same nodes: for 250, 500,
1,000 and 2,000 listed nodes, checking every other node one at a time and
asking for the checked and unchecked nodes. One ratio (ours / baseline) per
case for the time, the process time with start-up and the peak memory, then
the growth exponent of each case from 250 to 2,000 nodes (linear: 1).
Usage: run.py <build dir>   (configured with -DTARNEL_BUILD_BENCHMARKS=ON)"""
import math
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from benchmark_process import built_program, fastest_printed  # noqa: E402

program = built_program("CheckableNodeComboBoxBenchmark")
environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
COUNTS = ("250", "500", "1000", "2000")


def best(case, count):
    """The run of three with the shortest time: its time (ms) and peak memory
    (KiB) as printed, and its process time (s) with start-up."""
    (ms, kib), run = fastest_printed([program, case, count],
                                     r"%s %s: ([0-9.]+) ms ([0-9]+) KiB" % (re.escape(case), count), environment)
    return float(ms), int(kib), run.seconds


times = {}
for case in ("check", "query"):
    for count in COUNTS:
        ours_ms, ours_kib, ours_s = best(case, count)
        base_ms, base_kib, base_s = best("baseline-" + case, count)
        times[case, count] = ours_ms
        print("%s %s nodes: %.3f ms / %.3f ms = %.2f (time), %.3f s / %.3f s = %.2f (process time with start-up), "
              "%d KiB / %d KiB = %.2f (peak memory)" % (case, count, ours_ms, base_ms, ours_ms / base_ms, ours_s, base_s,
                                                        ours_s / base_s, ours_kib, base_kib, ours_kib / base_kib))
for case in ("check", "query"):
    exponent = math.log(times[case, "2000"] / times[case, "250"]) / math.log(8)
    print("%s, growth exponent from 250 to 2000 nodes: %.2f" % (case, exponent))
