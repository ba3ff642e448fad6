#!/usr/bin/python3.11
"""Runs the registration tool against the same stages written with the
image toolkit's own registration framework.

The pairs are made from the toolkit examples' T1 head (128 x 128 x 62
voxels of 2 x 2 x 3 mm, smoothed with sigma 1.5 mm): a copy moved by a known
rigid motion (4 degrees and 6.2 mm), registered with a rigid stage, and a
copy moved by that motion with a small scale and shear, registered with a
rigid then an affine stage. Each case runs the tool as a user runs it from a
shell (TarnelCLIHost, the tool library and its arguments: start-up, the
tool's checks and its written outputs included) and the plain program
(Benchmarks/registration/PlainRegistration.cxx: the same metric, sampling,
optimisers and settings), alternating, several times each, with the same
thread count.

For every case it prints the median wall time, processor time and peak
memory of both sides, their ratios (ours / plain), and the final error of
each side against the known motion (the largest distance over the corners
of a box of +-40 mm around the head's centre, in mm). The last line names
the worst time and memory ratios.

Usage: bench_registration.py [--build-dir DIR] [--runs N] [--threads N] [--jobs N]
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
MINIMUM_STEP = "0.0001"
MAXIMUM_STEP = "0.1"
ITERATIONS = "1500"


def build(build_dir, jobs):
    subprocess.run(["ninja", "-C", build_dir, "-j", str(jobs), "TarnelCLIHost", "GANTROFitCli"], check=True,
                   stdout=subprocess.DEVNULL)
    folder = os.path.join(build_dir, "registration-plain")
    subprocess.run(["cmake", "-S", HERE, "-B", folder, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["ninja", "-C", folder, "-j", str(jobs)], check=True, stdout=subprocess.DEVNULL)
    return folder


def error(folder, truth, found, fixed):
    result = subprocess.run([os.path.join(folder, "TransformError"), truth, found, fixed], check=True,
                            capture_output=True, text=True)
    return float(result.stdout.strip())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--threads", type=int, default=4)
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()

    folder = build(args.build_dir, args.jobs)
    host = os.path.join(args.build_dir, "bin", "TarnelCLIHost")
    tool = os.path.join(args.build_dir, "lib", "Tarnel-5.12", "cli-modules", "libGANTROFitLib.so")
    plain = os.path.join(folder, "PlainRegistration")
    environment = dict(os.environ, ITK_GLOBAL_DEFAULT_NUMBER_OF_THREADS=str(args.threads))

    work = tempfile.mkdtemp(prefix="bench-registration-")
    try:
        subprocess.run([os.path.join(folder, "MakeRegistrationPair"), HEAD, work], check=True,
                       stdout=subprocess.DEVNULL)
        fixed = os.path.join(work, "fixed.nrrd")
        cases = []
        for name, stages, phases, sampling in (("rigid", "rigid", ["--useRigid"], "0.1"),
                                               ("rigid + affine", "affine", ["--useRigid", "--useAffine"], "0.05")):
            moving = os.path.join(work, "%s_moving.nrrd" % stages)
            ours_out = os.path.join(work, "ours_%s.h5" % stages)
            plain_out = os.path.join(work, "plain_%s.h5" % stages)
            ours_command = [host, tool, "--fixedVolume", fixed, "--movingVolume", moving] + phases + [
                "--linearTransform", ours_out, "--samplingPercentage", sampling, "--minimumStepLength",
                MINIMUM_STEP, "--maximumStepLength", MAXIMUM_STEP, "--numberOfIterations", ITERATIONS,
                "--numberOfThreads", str(args.threads)]
            plain_command = [plain, fixed, moving, plain_out, stages, sampling, MINIMUM_STEP, MAXIMUM_STEP,
                             ITERATIONS]
            cases.append((name, stages, ours_command, ours_out, plain_command, plain_out))

        print("%-16s %7s %7s %6s %6s %8s %8s %6s %9s %9s" % (
            "case", "ours s", "plain s", "time", "cpu", "ours MiB", "plainMiB", "memory", "ours mm", "plain mm"))
        rows = []
        for name, stages, ours_command, ours_out, plain_command, plain_out in cases:
            ours, theirs = median_runs(args.runs, [ours_command, plain_command], environment)
            truth = os.path.join(work, "%s_truth.h5" % stages)
            ours_error = error(folder, truth, ours_out, fixed)
            plain_error = error(folder, truth, plain_out, fixed)
            time_ratio, cpu_ratio, memory_ratio = ratios(ours, theirs)
            rows.append((name, time_ratio, cpu_ratio, memory_ratio))
            print("%-16s %7.3f %7.3f %6.3f %6.3f %8.1f %8.1f %6.3f %9.4f %9.4f" % (
                name, ours.seconds, theirs.seconds, time_ratio, cpu_ratio, ours.peak_mib, theirs.peak_mib, memory_ratio,
                ours_error, plain_error), flush=True)
        worst_time = max(rows, key=lambda row: row[1])
        worst_memory = max(rows, key=lambda row: row[3])
        print("ratio: worst time %.3f (%s), worst memory %.3f (%s)" % (
            worst_time[1], worst_time[0], worst_memory[3], worst_memory[0]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
