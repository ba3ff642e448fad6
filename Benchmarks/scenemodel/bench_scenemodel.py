#!/usr/bin/python3.11
"""Many nodes in a scene: the scene library and its node selector against plain programs.

Runs SceneModelBenchmark for each case (see SceneModelBenchmark.cxx), ours
and the plain program, 1,000 and 10,000 nodes, each run a process of its own,
alternating, several times. For every case and count it prints the median
time of the timed part, the median wall time and peak memory of the whole
process (start-up included) and the ratios ours / plain; then the growth
from 1,000 to 10,000 nodes of each side (linear work grows 10 times). The
last line gives the largest ratio of each measure and its case (one ratio
per case, never a sum over cases).

The combobox case also runs a plain Qt program with a QSortFilterProxyModel
between the item model and the combo box ("plain+proxy"), to show the part
of the growth that Qt's proxy itself brings: it updates its whole row table
on every row inserted one at a time.

Usage: bench_scenemodel.py [--build-dir DIR] [--runs N] [--jobs N] [--counts A B]
The build folder must be configured with -DTARNEL_BUILD_BENCHMARKS=ON (the
script turns it on and builds the program).
"""
import argparse
import os
import subprocess
import sys

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "Benchmarks"))
from benchmark_process import medians, printed_value, run_measured  # noqa: E402
CASES = ["add", "close", "combobox", "import"]
# Repetitions from scratch inside one process for the time of the timed part.
REPEATS = 5


def build(build_dir, jobs):
    subprocess.run(["cmake", "-DTARNEL_BUILD_BENCHMARKS=ON", build_dir], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["ninja", "-C", build_dir, "-j", str(jobs), "SceneModelBenchmark"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(build_dir, "bin", "SceneModelBenchmark")


def measure(command, environment):
    """Timed part (s), wall time (s) and peak resident memory (KiB) of one run."""
    run = run_measured(command, environment)
    return printed_value(run.output, "time", command), run.seconds, run.peak_kib


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--counts", type=int, nargs=2, default=[1000, 10000])
    args = parser.parse_args()

    program = build(os.path.abspath(args.build_dir), args.jobs)
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    small, large = args.counts
    worst = {}
    print("%-9s %6s %-11s %9s %9s %7s %9s %9s %7s %9s %9s %7s" % (
        "case", "nodes", "plain side", "ours s", "plain s", "time", "ours all", "plain all", "all",
        "ours MiB", "plain MiB", "memory"))
    for case in CASES:
        plains = ["plain", "plain+proxy"] if case == "combobox" else ["plain"]
        summary = {}
        for count in (small, large):
            runs = {side: [] for side in ["ours"] + plains}
            for _ in range(args.runs):
                for side in runs:
                    steady = measure([program, case, side, str(count), str(REPEATS)], environment)[0]
                    _, whole, memory = measure([program, case, side, str(count)], environment)
                    runs[side].append((steady, whole, memory))
            for side, values in runs.items():
                summary[(side, count)] = medians(values)
            for plain in plains:
                ours, base = summary[("ours", count)], summary[(plain, count)]
                ratios = [ours[i] / base[i] for i in range(3)]
                print("%-9s %6d %-11s %9.4f %9.4f %7.2f %9.3f %9.3f %7.2f %9.1f %9.1f %7.2f" % (
                    case, count, plain, ours[0], base[0], ratios[0], ours[1], base[1], ratios[1],
                    ours[2] / 1024.0, base[2] / 1024.0, ratios[2]), flush=True)
                if plain == "plain":
                    for key, ratio in zip(["time", "whole run", "memory"], ratios):
                        if key not in worst or ratio > worst[key][0]:
                            worst[key] = (ratio, "%s %d" % (case, count))
        growth = ", ".join("%s %.1f" % (side, summary[(side, large)][0] / summary[(side, small)][0])
                           for side in ["ours"] + plains)
        print("%-9s growth %d -> %d nodes: %s" % (case, small, large, growth), flush=True)
    print("largest ratios: " + "; ".join("%s %.2f (%s)" % (key, ratio, case)
                                         for key, (ratio, case) in worst.items()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
