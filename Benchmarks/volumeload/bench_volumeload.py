#!/usr/bin/python3.11
"""Volume loading: the scene library against a plain image-toolkit read.

For every input kind a user meets (NIfTI .nii and .nii.gz, raw and gzip
NRRD; uint8, int16 and float voxels) it writes a test volume, then runs
VolumeLoadScene (volume, storage and display nodes in a scene) and
VolumeLoadPlain (one ImageFileReader of the file's voxel type), each as a
process of its own, alternating, several times. Three measures per case:
  one load per process     wall time and peak memory of the whole process,
                           start-up included, as a user runs a script;
  five loads per process   the same with five loads of the file;
  steady state             the time of one load inside a running process.
Each line gives the medians of both sides and the ratios ours / plain; the
last line gives the largest ratio of each measure and its case (one ratio
per case, never a sum over cases).

Usage: bench_volumeload.py [--build-dir DIR] [--size N] [--runs N] [--jobs N]
The build folder must be configured with -DTARNEL_BUILD_BENCHMARKS=ON (the
script turns it on and builds the two programs).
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
FORMATS = [("nii", ".nii"), ("nii.gz", ".nii.gz"), ("nrrd raw", ".nrrd"), ("nrrd gzip", "-gzip.nrrd")]
TYPES = ["uint8", "int16", "float"]


def build(build_dir, jobs):
    subprocess.run(["cmake", "-DTARNEL_BUILD_BENCHMARKS=ON", build_dir], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["ninja", "-C", build_dir, "-j", str(jobs), "VolumeLoadScene", "VolumeLoadPlain"],
                   check=True, stdout=subprocess.DEVNULL)
    bin_dir = os.path.join(build_dir, "bin")
    return os.path.join(bin_dir, "VolumeLoadScene"), os.path.join(bin_dir, "VolumeLoadPlain")


def measure(command):
    """Wall time (s), peak resident memory (KiB) and the load time the program printed."""
    run = run_measured(command)
    return run.seconds, run.peak_kib, printed_value(run.output, "load", command)


def median_pair(ours, plain, runs):
    ours_runs, plain_runs = alternated(runs, lambda: measure(ours), lambda: measure(plain))
    return {"ours": medians(ours_runs), "plain": medians(plain_runs)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--size", type=int, default=256, help="edge of the test volumes (voxels)")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()

    scene, plain = build(os.path.abspath(args.build_dir), args.jobs)
    work = tempfile.mkdtemp(prefix="bench-volumeload-")
    worst = {}
    try:
        print("%-16s %-14s %8s %8s %6s %8s %8s %6s" % ("case", "measure", "ours s", "plain s", "time",
                                                     "ours MiB", "plainMiB", "memory"))
        for voxel in TYPES:
            for label, suffix in FORMATS:
                path = os.path.join(work, voxel + suffix)
                subprocess.run([plain, "generate", path, voxel, str(args.size)], check=True)
                case = "%s %s" % (voxel, label)
                # Warm the file cache so that both sides read from memory.
                measure([plain, "read", path, voxel])
                one = median_pair([scene, path], [plain, "read", path, voxel], args.runs)
                five = median_pair([scene, path, "5"], [plain, "read", path, voxel, "5"], args.runs)
                rows = [
                    ("1 per process", one["ours"][0], one["plain"][0], one["ours"][1], one["plain"][1]),
                    ("5 per process", five["ours"][0], five["plain"][0], five["ours"][1], five["plain"][1]),
                    ("steady state", five["ours"][2] / 5, five["plain"][2] / 5, None, None),
                ]
                for measure_name, ours_time, plain_time, ours_mem, plain_mem in rows:
                    time_ratio = ours_time / plain_time
                    line = "%-16s %-14s %8.3f %8.3f %6.2f" % (case, measure_name, ours_time, plain_time, time_ratio)
                    keys = [(measure_name + " time", time_ratio)]
                    if ours_mem is not None:
                        memory_ratio = ours_mem / plain_mem
                        line += " %8.1f %8.1f %6.2f" % (ours_mem / 1024.0, plain_mem / 1024.0, memory_ratio)
                        keys.append((measure_name + " memory", memory_ratio))
                    print(line, flush=True)
                    for key, ratio in keys:
                        if key not in worst or ratio > worst[key][0]:
                            worst[key] = (ratio, case)
                os.remove(path)
        print("largest ratios: " + "; ".join("%s %.2f (%s)" % (key, ratio, case)
                                             for key, (ratio, case) in worst.items()))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
