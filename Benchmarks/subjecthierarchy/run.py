#!/usr/bin/python3.11
"""Subject hierarchy model and tree view against a plain QStandardItemModel
(QTreeView, recursively filtering QSortFilterProxyModel) of the same tree:
one ratio (ours / baseline) per case for the time, the process time with
start-up and the peak memory, then the growth of building from 1,000 to
10,000 items (linear: 10). The rename and expand-all cases are timed at 250
and 2,000 items (a rename: one node's name changed, the view drawn).
Usage: run.py <build dir>   (configured with -DTARNEL_BUILD_BENCHMARKS=ON)"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from benchmark_process import built_program, fastest_printed  # noqa: E402

program = built_program("SubjectHierarchyBenchmark")
environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")


def best(case, count):
    """The run of three with the shortest time: its time (ms) and peak memory
    (KiB) as the program printed them, and its process time (s) measured
    around the whole program (start-up included)."""
    (ms, kib), run = fastest_printed([program, case, count],
                                     r"%s %s: ([0-9.]+) ms ([0-9]+) KiB" % (re.escape(case), count), environment)
    return ms, kib, "%.3f" % run.seconds


def ratio(ours, base):
    return "%.2f" % (float(ours) / float(base))


for case, count in (("model", "1000"), ("model", "10000"), ("view", "1000"), ("view", "10000"),
                    ("filter", "10000"), ("rename", "250"), ("rename", "2000"), ("expand", "250"),
                    ("expand", "2000")):
    ours_ms, ours_kib, ours_s = best(case, count)
    base_ms, base_kib, base_s = best("baseline-" + case, count)
    print("%s %s items: %s ms / %s ms = %s (time), %s s / %s s = %s (process time with start-up), "
          "%s KiB / %s KiB = %s (peak memory)" % (case, count, ours_ms, base_ms, ratio(ours_ms, base_ms), ours_s,
                                                  base_s, ratio(ours_s, base_s), ours_kib, base_kib,
                                                  ratio(ours_kib, base_kib)))
for case in ("model", "view"):
    small = best(case, "1000")[0]
    large = best(case, "10000")[0]
    print("%s building, 10000 / 1000 items: %s" % (case, ratio(large, small)))
