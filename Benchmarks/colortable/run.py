#!/usr/bin/python3.11
"""Colour table view, entry edit and colour picker against a plain
QStandardItemModel (QTableView; QListView in icon mode) of the same entries:
one ratio (ours / baseline) per case, time and peak memory, then the growth
of showing the table from 1,500 to 15,000 entries (linear: 10).
Usage: run.py <build dir>   (configured with -DTARNEL_BUILD_BENCHMARKS=ON)"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from benchmark_process import built_program, fastest_printed  # noqa: E402

program = built_program("ColorTableBenchmark")
environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")


def best(case, count):
    """The run of three with the shortest operation time: its time (ms) and
    peak memory (KiB) as the program printed them, and its process time (s)
    measured around the whole program (start-up included)."""
    (ms, kib), run = fastest_printed([program, case, count],
                                     r"%s %s: ([0-9.]+) ms ([0-9]+) KiB" % (re.escape(case), count), environment)
    return ms, kib, "%.3f" % run.seconds


def ratio(ours, base):
    return "%.2f" % (float(ours) / float(base))


for case, count in (("table", "1500"), ("table", "15000"), ("edit", "15000"), ("picker", "15000")):
    ours_ms, ours_kib, ours_s = best(case, count)
    base_ms, base_kib, base_s = best("baseline-" + case, count)
    print("%s %s entries: %s ms / %s ms = %s (time), %s s / %s s = %s (process time with start-up), "
          "%s KiB / %s KiB = %s (peak memory)" % (case, count, ours_ms, base_ms, ratio(ours_ms, base_ms), ours_s,
                                                  base_s, ratio(ours_s, base_s), ours_kib, base_kib,
                                                  ratio(ours_kib, base_kib)))
small = best("table", "1500")[0]
large = best("table", "15000")[0]
print("table showing, 15000 / 1500 entries: %s" % ratio(large, small))
