#!/usr/bin/python3.11
"""Runs the registration tool's B-spline stage against the same registration
written with the image toolkit's own framework.

The pair is made from the toolkit examples' T1 head, smoothed and
resampled onto a 181 x 217 x 181 grid (the size of a 1 mm brain volume),
and a copy of it deformed by a known smooth B-spline deformation
(Benchmarks/registration/MakeBSplinePair.cxx). The tool runs as a user runs
it from a shell (TarnelCLIHost, the tool library and its arguments: start-up,
checks and written outputs included) with only its B-spline stage, the
default grid (14, 10, 12), Mattes mutual information with 50 bins and the
default sampling; the plain program
(Benchmarks/registration/PlainBSplineRegistration.cxx) uses the toolkit's
Mattes metric, the same grid, sampling, seed and optimiser settings. Both
run alternately, several times each, at each thread count.

For every thread count it prints the median wall time and peak memory of
both sides, their ratios (ours / plain), and the mean and largest error of
each side's deformation against the known one (mm, over the head's voxels);
then whether two runs of the tool with the same thread count wrote the same
transform. The last line names the worst time and memory ratios.

No other registration program is on this machine: the baseline is the
plain toolkit program a user would write for the same grid and metric.

Notes (why the B-spline stage stops, and how close it gets). Every stage
of the tool prints its optimiser's stop condition. At the defaults the
B-spline stage of this pair ends with "Function tolerance reached after 4
iterations": the cost (Mattes mutual information, -1.083 at the start,
-1.152 at the end) fell by 0.3 % in the last iteration, under the
relative reduction of 0.444 % that the default cost function convergence
factor (2e13 times the machine precision) allows. That is the criterion
the tool's description gives for that parameter, not a fault: the plain
toolkit program, whose metric and optimiser settings are the same, stops
after the same iterations at the same transform (0.214 mm mean, 0.678 mm
largest error over the head). The gradient is not mis-scaled: the tool's
metric derivative equals the toolkit's (the registration tests), and the
projected gradient tolerance is not what stops it. Running longer does
not help at the default sampling (0.2 % of the voxels, about 14,000
samples, drawn once for about 10,000 parameters of the 14 x 10 x 12
grid): a factor of 1e12 stops after 22 iterations at 0.253/0.876 mm and
1e9 after 91 iterations at 0.500/2.949 mm, the metric improving on its
fixed samples while the deformation between them drifts from the truth.
A registration program that draws new samples at every iteration (and
refines the grid over a pyramid) gets closer with the same spacing; the
tool keeps its specified defaults. A user who wants more accuracy raises
the sampling percentage together with a smaller factor: 2 % of the voxels
and 1e11 stop after 19 iterations at 0.094/0.387 mm (38 s with 15
threads on a loaded machine), 5 % and 1e11 after 24 at 0.075/0.268 mm;
2 % at the default factor still stops after 4 (0.192/0.678 mm).

Usage: bench_bspline.py [--build-dir DIR] [--runs N] [--threads 1,4,8] [--jobs N]
"""
import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "Benchmarks"))
sys.path.insert(0, HERE)
from benchmark_process import median_runs, ratios  # noqa: E402
from bench_registration import build  # noqa: E402

HEAD = "/usr/share/doc/insighttoolkit5-examples/examples/Data/KmeansTest_T1UCharRaw.nii.gz"
SAMPLING = "0.002"
ITERATIONS = "1500"
MESH = ("14", "10", "12")


def error(folder, truth, found, fixed):
    result = subprocess.run([os.path.join(folder, "TransformError"), truth, found, fixed, "composed"], check=True,
                            capture_output=True, text=True)
    return tuple(float(value) for value in result.stdout.split())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--threads", default="1,4,8")
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()

    folder = build(args.build_dir, args.jobs)
    host = os.path.join(args.build_dir, "bin", "TarnelCLIHost")
    tool = os.path.join(args.build_dir, "lib", "Tarnel-5.12", "cli-modules", "libGANTROFitLib.so")
    plain = os.path.join(folder, "PlainBSplineRegistration")

    work = tempfile.mkdtemp(prefix="bench-bspline-")
    try:
        subprocess.run([os.path.join(folder, "MakeBSplinePair"), HEAD, work], check=True, stdout=subprocess.DEVNULL)
        fixed = os.path.join(work, "bspline_fixed.nrrd")
        moving = os.path.join(work, "bspline_moving.nrrd")
        truth = os.path.join(work, "bspline_truth.h5")
        print("%-8s %7s %7s %6s %8s %8s %6s %13s %13s" % (
            "threads", "ours s", "plain s", "time", "ours MiB", "plainMiB", "memory", "ours mm", "plain mm"))
        rows = []
        repeatable = []
        for threads in [int(value) for value in args.threads.split(",")]:
            environment = dict(os.environ, ITK_GLOBAL_DEFAULT_NUMBER_OF_THREADS=str(threads))
            # Text transform files: the repeated runs compare their parameters (HDF5
            # files differ in their metadata).
            ours_out = os.path.join(work, "ours_%d.txt" % threads)
            plain_out = os.path.join(work, "plain_%d.h5" % threads)
            ours_command = [host, tool, "--fixedVolume", fixed, "--movingVolume", moving, "--useBSpline",
                            "--bsplineTransform", ours_out, "--samplingPercentage", SAMPLING,
                            "--numberOfIterations", ITERATIONS, "--splineGridSize", ",".join(MESH),
                            "--numberOfThreads", str(threads)]
            plain_command = [plain, fixed, moving, plain_out, SAMPLING, ITERATIONS] + list(MESH)
            ours, theirs = median_runs(args.runs, [ours_command, plain_command], environment)
            ours_error = error(folder, truth, ours_out, fixed)
            plain_error = error(folder, truth, plain_out, fixed)
            time_ratio, _, memory_ratio = ratios(ours, theirs)
            rows.append((threads, time_ratio, memory_ratio))
            print("%-8d %7.2f %7.2f %6.3f %8.1f %8.1f %6.3f %6.3f/%6.3f %6.3f/%6.3f" % (
                threads, ours.seconds, theirs.seconds, time_ratio, ours.peak_mib, theirs.peak_mib, memory_ratio,
                ours_error[0], ours_error[1], plain_error[0], plain_error[1]), flush=True)
            again = os.path.join(work, "again_%d.txt" % threads)
            median_runs(1, [[again if word == ours_out else word for word in ours_command]], environment)
            repeatable.append("%d: %s" % (threads, "same" if filecmp.cmp(ours_out, again, shallow=False)
                                          else "different"))
        print("repeated run of the tool writes the same transform (threads): " + ", ".join(repeatable))
        worst_time = max(rows, key=lambda row: row[1])
        worst_memory = max(rows, key=lambda row: row[2])
        print("ratio: worst time %.3f (%d threads), worst memory %.3f (%d threads)" % (
            worst_time[1], worst_time[0], worst_memory[2], worst_memory[0]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
