#!/usr/bin/python3.11
"""A 100,000-row, 10-column CSV loaded into a table node and shown in the
table view, against a plain Qt program reading it into a QStandardItemModel
shown in a QTableView.

Writes the CSV (an integer id, eight real columns, a text column), then runs
TablesBenchmark for each side, each run a process of its own, alternating,
several times. Prints the median time from the start of the read to the
table shown, the median wall time and peak memory of the whole process
(start-up included), and the ratios ours / plain (one per measure).

Usage: bench_tables.py [--build-dir DIR] [--runs N] [--rows N] [--jobs N]
The build folder must be configured with -DTARNEL_BUILD_BENCHMARKS=ON (the
script turns it on and builds the program).
"""
import argparse
import os
import random
import subprocess
import sys
import tempfile

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "Benchmarks"))
from benchmark_process import medians, printed_value, run_measured  # noqa: E402


def build(build_dir, jobs):
    subprocess.run(["cmake", "-DTARNEL_BUILD_BENCHMARKS=ON", build_dir], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["ninja", "-C", build_dir, "-j", str(jobs), "TablesBenchmark"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(build_dir, "bin", "TablesBenchmark")


def write_table(path, rows):
    generator = random.Random(7)
    with open(path, "w", encoding="utf-8") as f:
        f.write("id," + ",".join("value%d" % i for i in range(1, 9)) + ",label\n")
        for r in range(rows):
            values = ",".join("%.6g" % generator.uniform(-1000, 1000) for _ in range(8))
            f.write("%d,%s,item %d\n" % (r, values, r % 97))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--rows", type=int, default=100000)
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()

    program = build(os.path.abspath(args.build_dir), args.jobs)
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    with tempfile.TemporaryDirectory() as folder:
        table = os.path.join(folder, "table.csv")
        write_table(table, args.rows)
        results = {"ours": [], "plain": []}
        for _ in range(args.runs):
            for side in results:
                command = [program, side, table]
                run = run_measured(command, environment)
                results[side].append((printed_value(run.output, "time", command), run.seconds, run.peak_kib))
        ours, plain = medians(results["ours"]), medians(results["plain"])
    print("%-8s %9s %9s %9s" % ("", "time s", "all s", "MiB"))
    for name, values in (("ours", ours), ("plain", plain)):
        print("%-8s %9.3f %9.3f %9.1f" % (name, values[0], values[1], values[2] / 1024.0))
    print("ratios: time %.2f, whole run %.2f, memory %.2f" % (ours[0] / plain[0], ours[1] / plain[1], ours[2] / plain[2]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
