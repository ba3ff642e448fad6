#!/usr/bin/python3.11
"""DICOM: the application's database import and series loading against the
plain programs a user would write.

Cases (each side a process of its own, alternating, several runs):
  import   a folder of 2,000 single-frame files (128 x 128) imported into a
           fresh DICOM database with tag indexing, files linked
           (DICOMBenchmark import) against a script that reads the same
           tags with pydicom into an SQLite file (import_pydicom.py);
  load     a 300-slice series (512 x 512, 16 bits) read as a volume
           (DICOMBenchmark load, the DICOM module's reader) against the
           image toolkit's series reader with its DICOM IO
           (DICOMSeriesPlain).
For each case: the medians of the whole process (start-up included) and of
the work each program times itself, and the ratios ours / plain of the wall
time, the work time and the peak memory. The last line gives the ratios.

Usage: bench_dicom.py [--build-dir DIR] [--runs N] [--jobs N]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "Benchmarks"))
from benchmark_process import alternated, medians, printed_value, run_measured  # noqa: E402


def build(build_dir, jobs):
    subprocess.run(["cmake", "-DTARNEL_BUILD_BENCHMARKS=ON", build_dir], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["ninja", "-C", build_dir, "-j", str(jobs), "DICOMBenchmark", "DICOMSeriesPlain"],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(build_dir, "bin", "DICOMBenchmark"), os.path.join(build_dir, "bin", "DICOMSeriesPlain")


def measure(command, key, before=None):
    """Wall time (s), peak memory (KiB) and the work time the program printed."""
    if before:
        before()
    run = run_measured(command)
    return run.seconds, run.peak_kib, printed_value(run.output, key, command)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    ours, plain = build(os.path.abspath(args.build_dir), args.jobs)
    python = "/usr/bin/python3.11"
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "import_pydicom.py")
    work = tempfile.mkdtemp(prefix="bench-dicom-")
    results = []
    try:
        files = os.path.join(work, "files")
        series = os.path.join(work, "series")
        os.makedirs(files)
        os.makedirs(series)
        subprocess.run([ours, "generate", files, "128", "128", "2000"], check=True, stdout=subprocess.DEVNULL)
        subprocess.run([ours, "generate", series, "512", "512", "300"], check=True, stdout=subprocess.DEVNULL)
        ours_db = os.path.join(work, "ours.sql")
        plain_db = os.path.join(work, "plain.sql")

        def fresh(path):
            return lambda: os.path.exists(path) and os.remove(path)

        cases = [
            ("import 2000 files", "import", [ours, "import", files, ours_db], [python, script, files, plain_db],
             fresh(ours_db), fresh(plain_db)),
            ("load 300 slices", "load", [ours, "load", series], [plain, "load", series], None, None),
        ]
        print("%-18s %8s %8s %6s %8s %8s %6s %8s %8s %6s" % ("case", "ours s", "plain s", "time", "ours w", "plain w",
                                                             "work", "oursMiB", "plainMiB", "memory"))
        for name, key, ours_command, plain_command, ours_before, plain_before in cases:
            # Warm the file cache.
            measure(ours_command, key, ours_before)
            measure(plain_command, key, plain_before)
            ours_runs, plain_runs = alternated(args.runs, lambda: measure(ours_command, key, ours_before),
                                               lambda: measure(plain_command, key, plain_before))
            o = medians(ours_runs)
            p = medians(plain_runs)
            row = (o[0] / p[0], o[2] / p[2], o[1] / p[1])
            results.append((name, row))
            print("%-18s %8.3f %8.3f %6.2f %8.3f %8.3f %6.2f %8.1f %8.1f %6.2f" % (
                name, o[0], p[0], row[0], o[2], p[2], row[1], o[1] / 1024.0, p[1] / 1024.0, row[2]), flush=True)
        print("ratios ours/plain: " + "; ".join("%s: time %.2f, work %.2f, memory %.2f" % ((name,) + row)
                                                for name, row in results))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
