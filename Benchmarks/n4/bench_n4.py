#!/usr/bin/python3.11
"""Runs the N4 bias-field correction tool against the toolkit's N4 filter
called directly.

Each case runs the tool as a user runs it from a shell (TarnelCLIHost, the
tool library and its arguments: start-up included) and the plain program a
user would write with the toolkit alone (Benchmarks/n4/PlainN4.cxx: a float
read, an Otsu mask, the shrink, the N4 filter with the tool's default
settings, the field rebuilt at full resolution, the division, one write),
alternating, several times each, on the same volume: the toolkit examples'
T1 head (128 x 128 x 62), as it is and enlarged twice along each axis,
multiplied by a known smooth bias field (Benchmarks/n4/N4BenchmarkVolume).
Both write an uncompressed NIfTI volume.

The plain program registers the same image and transform formats as the
tool's process (ITKFactoryRegistrar, loaded with every tool), as the other
tool benchmarks' plain programs do. Registered with NRRD, NIfTI and
MetaImage only, as it was at first, it peaked at 36.5 MiB on the head
shrunk 4 times against 56.0 MiB with the tool's formats (the tool 50.5
MiB): the formats' libraries and their start-up take about 20 MiB in any
process that loads them.

For every case it prints the median wall time, processor time and peak
memory of both sides and their ratios (ours / plain); the last line names
the worst time and memory ratios.

Usage: bench_n4.py [--build-dir DIR] [--runs N] [--threads N] [--jobs N]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "Benchmarks"))
from benchmark_process import median_runs, ratios  # noqa: E402

HEAD = "/usr/share/doc/insighttoolkit5-examples/examples/Data/KmeansTest_T1UCharRaw.nii.gz"


def build(build_dir, jobs):
    subprocess.run(["ninja", "-C", build_dir, "-j", str(jobs), "TarnelCLIHost", "N4ITKBiasFieldCorrectionCli"],
                   check=True, stdout=subprocess.DEVNULL)
    folder = os.path.join(build_dir, "n4-plain")
    subprocess.run(["cmake", "-S", HERE, "-B", folder, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["ninja", "-C", folder, "-j", str(jobs)], check=True, stdout=subprocess.DEVNULL)
    return folder


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--threads", type=int, default=4)
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()

    folder = build(args.build_dir, args.jobs)
    host = os.path.join(args.build_dir, "bin", "TarnelCLIHost")
    tool = os.path.join(args.build_dir, "lib", "Tarnel-5.12", "cli-modules", "libN4ITKBiasFieldCorrectionLib.so")
    plain = os.path.join(folder, "PlainN4")
    environment = dict(os.environ, ITK_GLOBAL_DEFAULT_NUMBER_OF_THREADS=str(args.threads))

    work = tempfile.mkdtemp(prefix="bench-n4-")
    try:
        volumes = {}
        for label, factor in (("head", 1), ("head x2", 2)):
            path = os.path.join(work, "biased%d.nii" % factor)
            subprocess.run([os.path.join(folder, "N4BenchmarkVolume"), HEAD, path, str(factor)], check=True)
            volumes[label] = path
        out = os.path.join(work, "out.nii")
        cases = []
        for label, shrink, iterations in (("head", 1, "50,40,30"), ("head", 2, "50,40,30"), ("head", 4, "50,40,30"),
                                          ("head x2", 4, "50,40,30")):
            name = "%s shrink %d iterations %s" % (label, shrink, iterations)
            cases.append((name,
                          [host, tool, volumes[label], out, "--shrinkfactor", str(shrink), "--iterations", iterations],
                          [plain, volumes[label], out, str(shrink), iterations]))

        print("%-40s %7s %7s %6s %6s %8s %8s %6s" % (
            "case", "ours s", "plain s", "time", "cpu", "ours MiB", "plainMiB", "memory"))
        rows = []
        for name, ours_command, plain_command in cases:
            ours, theirs = median_runs(args.runs, [ours_command, plain_command], environment)
            time_ratio, cpu_ratio, memory_ratio = ratios(ours, theirs)
            rows.append((name, time_ratio, cpu_ratio, memory_ratio))
            print("%-40s %7.3f %7.3f %6.3f %6.3f %8.1f %8.1f %6.3f" % (
                name, ours.seconds, theirs.seconds, time_ratio, cpu_ratio, ours.peak_mib, theirs.peak_mib,
                memory_ratio), flush=True)
        worst_time = max(rows, key=lambda row: row[1])
        worst_memory = max(rows, key=lambda row: row[3])
        print("ratio: worst time %.3f (%s), worst memory %.3f (%s)" % (
            worst_time[1], worst_time[0], worst_memory[3], worst_memory[0]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
