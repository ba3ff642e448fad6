#!/usr/bin/python3.11
"""Runs the scalar resampling through a transform against a plain
image-toolkit program.

The tool (ResampleScalarVectorDWIVolume, in process: TarnelCLIHost loads the
tool library and calls its entry point, start-up included) resamples a
256 x 256 x 256 float NRRD volume through a rigid transform file with
linear interpolation onto the input's grid; the plain program
(Benchmarks/resample/PlainResampleRigid.cxx) is what a user writes with the
toolkit alone: reader, transform file reader, ResampleImageFilter, writer,
built with the same image and transform formats as a tool's process has.
Both run alternately in the same run, several times each, with the same
number of toolkit threads. The tool writes into a temporary folder and
renames the checked file over the output; the plain program is also timed
doing that rename (its "safe" column), to show what the tool's own code
costs.

Prints the median wall time, processor time and peak memory of both sides
and their ratios (ours / plain); aims: time and memory ratios at most 1.1.

Usage: bench_resample.py [--build-dir DIR] [--runs N] [--threads N] [--jobs N] [--size N]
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
from benchmark_process import alternated, median_run, ratios, run_measured, run_measured_replacing  # noqa: E402

RIGID = """#Insight Transform File V1.0
#Transform 0
Transform: Euler3DTransform_double_3_3
Parameters: 0.12 -0.05 0.2 3.5 -2.0 1.25
FixedParameters: 127.5 127.5 127.5 0
"""


def build(build_dir, jobs):
    subprocess.run(["ninja", "-C", build_dir, "-j", str(jobs), "TarnelCLIHost", "ResampleScalarVectorDWIVolumeCli"],
                   check=True, stdout=subprocess.DEVNULL)
    folder = os.path.join(build_dir, "resample-plain")
    subprocess.run(["cmake", "-S", HERE, "-B", folder, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["ninja", "-C", folder, "-j", str(jobs)], check=True, stdout=subprocess.DEVNULL)
    return folder


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--threads", type=int, default=4)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--size", type=int, default=256)
    args = parser.parse_args()

    folder = build(args.build_dir, args.jobs)
    host = os.path.join(args.build_dir, "bin", "TarnelCLIHost")
    tool = os.path.join(args.build_dir, "lib", "Tarnel-5.12", "cli-modules", "libResampleScalarVectorDWIVolumeLib.so")
    plain = os.path.join(folder, "PlainResampleRigid")
    environment = dict(os.environ, ITK_GLOBAL_DEFAULT_NUMBER_OF_THREADS=str(args.threads))

    work = tempfile.mkdtemp(prefix="bench-resample-")
    try:
        volume = os.path.join(work, "volume.nrrd")
        subprocess.run([os.path.join(folder, "MakeResampleVolume"), volume, str(args.size)], check=True)
        transform = os.path.join(work, "rigid.tfm")
        with open(transform, "w", encoding="ascii") as f:
            f.write(RIGID)
        out = os.path.join(work, "out.nrrd")
        ours_command = [host, tool, "-f", transform, "-i", "linear", "-n", str(args.threads), volume, out]
        plain_command = [plain, volume, transform, out]

        ours, direct, safe = (median_run(runs) for runs in alternated(
            args.runs, lambda: run_measured(ours_command, environment),
            lambda: run_measured(plain_command, environment),
            lambda: run_measured_replacing(plain_command, out, environment)))
        print("%-40s %7s %7s %7s %6s %6s %6s %8s %8s %6s" % (
            "case", "ours s", "plain s", "safe s", "time", "t safe", "cpu", "ours MiB", "plainMiB", "memory"))
        name = "rigid linear f32 %d^3" % args.size
        time_ratio, cpu_ratio, memory_ratio = ratios(ours, direct)
        print("%-40s %7.3f %7.3f %7.3f %6.3f %6.3f %6.3f %8.1f %8.1f %6.3f" % (
            name, ours.seconds, direct.seconds, safe.seconds, time_ratio, ours.seconds / safe.seconds, cpu_ratio,
            ours.peak_mib, direct.peak_mib, memory_ratio))
        print("ratio: time %.3f (%.3f against the plain program writing safely), memory %.3f" % (
            time_ratio, ours.seconds / safe.seconds, memory_ratio))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
