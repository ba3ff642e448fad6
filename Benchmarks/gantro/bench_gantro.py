#!/usr/bin/python3.11
"""Runs the registration suite's resample and resize tools against plain
image-toolkit programs.

Each case runs one tool as a user runs it from a shell (TarnelCLIHost, the
tool library and its arguments: start-up included) and the plain program a
user would write for the same job with the toolkit alone (Benchmarks/gantro/
Plain*.cxx: one read, the transform file reader, one resample filter, one
write), alternating, several times each, on the real-size volumes of the
tool benchmark (Benchmarks/cli/BenchmarkVolumes: 301 x 370 x 316 voxels
made from the toolkit examples' T1 head): unsigned 8-bit NIfTI, signed
16-bit raw NRRD and float gzip NRRD inputs, uncompressed NIfTI output on
both sides.

For every case it prints the median wall time, processor time and peak
memory of both sides and their ratios (ours / plain). The binary case sets
the tool's signed-distance resampling of a mask against the nearest-neighbour
resampling a user would otherwise write: its ratio is the price of masks that
keep their shape. The last line names the worst time and memory ratios.

Usage: bench_gantro.py [--build-dir DIR] [--runs N] [--threads N] [--jobs N]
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

AFFINE = """#Insight Transform File V1.0
#Transform 0
Transform: AffineTransform_double_3_3
Parameters: 0.99 0.08 0.01 -0.07 1.01 0.02 0.0 -0.03 0.98 4.0 -6.0 3.0
FixedParameters: 150 185 158
"""


def build(build_dir, jobs):
    subprocess.run(["ninja", "-C", build_dir, "-j", str(jobs), "TarnelCLIHost", "GANTROResampleCli",
                    "GANTROResizeCli"], check=True, stdout=subprocess.DEVNULL)
    folders = {}
    for name in ("cli", "gantro"):
        folder = os.path.join(build_dir, "%s-plain" % name)
        subprocess.run(["cmake", "-S", os.path.join(SOURCE, "Benchmarks", name), "-B", folder, "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=Release"], check=True, stdout=subprocess.DEVNULL)
        folders[name] = folder
    subprocess.run(["ninja", "-C", folders["cli"], "-j", str(jobs), "BenchmarkVolumes", "PlainEmpty"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["ninja", "-C", folders["gantro"], "-j", str(jobs)], check=True, stdout=subprocess.DEVNULL)
    return folders


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--threads", type=int, default=4)
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()

    folders = build(args.build_dir, args.jobs)
    host = os.path.join(args.build_dir, "bin", "TarnelCLIHost")
    modules = os.path.join(args.build_dir, "lib", "Tarnel-5.12", "cli-modules")
    resample = os.path.join(modules, "libGANTROResampleLib.so")
    resize = os.path.join(modules, "libGANTROResizeLib.so")
    plain_resample = os.path.join(folders["gantro"], "PlainResampleTransform")
    environment = dict(os.environ, ITK_GLOBAL_DEFAULT_NUMBER_OF_THREADS=str(args.threads))
    threads = ["--numberOfThreads", str(args.threads)]

    work = tempfile.mkdtemp(prefix="bench-gantro-")
    try:
        subprocess.run([os.path.join(folders["cli"], "BenchmarkVolumes"), work], check=True)
        transform = os.path.join(work, "affine.txt")
        with open(transform, "w", encoding="ascii") as f:
            f.write(AFFINE)
        out = os.path.join(work, "out.nii")

        def volume(name):
            return os.path.join(work, name)

        cases = [("start-up --xml", [host, resample, "--xml"], [os.path.join(folders["cli"], "PlainEmpty")])]
        for label, name in (("u8 nii", "t1_u8.nii"), ("i16 raw nrrd", "t1_i16.nrrd"), ("f32 gzip nrrd", "t1_f32.nrrd")):
            cases.append(("resample affine linear %s" % label,
                          [host, resample, "--inputVolume", volume(name), "--outputVolume", out, "--warpTransform",
                           transform] + threads,
                          [plain_resample, volume(name), transform, out, "linear", "double"]))
        cases.append(("resample affine linear u8 to uchar",
                      [host, resample, "--inputVolume", volume("t1_u8.nii"), "--outputVolume", out,
                       "--warpTransform", transform, "--pixelType", "uchar"] + threads,
                      [plain_resample, volume("t1_u8.nii"), transform, out, "linear", "uchar"]))
        cases.append(("resample mask: distance map vs nearest",
                      [host, resample, "--inputVolume", volume("mask_u8.nii"), "--outputVolume", out,
                       "--warpTransform", transform, "--pixelType", "binary"] + threads,
                      [plain_resample, volume("mask_u8.nii"), transform, out, "nearest", "uchar"]))
        cases.append(("resize i16 raw nrrd by 2",
                      [host, resize, "--inputVolume", volume("t1_i16.nrrd"), "--outputVolume", out,
                       "--pixelType", "short"],
                      [os.path.join(folders["gantro"], "PlainResize"), volume("t1_i16.nrrd"), out, "2"]))

        print("%-42s %7s %7s %6s %6s %8s %8s %6s" % (
            "case", "ours s", "plain s", "time", "cpu", "ours MiB", "plainMiB", "memory"))
        rows = []
        for name, ours_command, plain_command in cases:
            ours, plain = median_runs(args.runs, [ours_command, plain_command], environment)
            time_ratio, cpu_ratio, memory_ratio = ratios(ours, plain)
            rows.append((name, time_ratio, cpu_ratio, memory_ratio))
            print("%-42s %7.3f %7.3f %6.3f %6.3f %8.1f %8.1f %6.3f" % (
                name, ours.seconds, plain.seconds, time_ratio, cpu_ratio, ours.peak_mib, plain.peak_mib, memory_ratio),
                flush=True)
        worst_time = max(rows, key=lambda row: row[1])
        worst_memory = max(rows, key=lambda row: row[3])
        print("ratio: worst time %.3f (%s), worst memory %.3f (%s)" % (
            worst_time[1], worst_time[0], worst_memory[3], worst_memory[0]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
