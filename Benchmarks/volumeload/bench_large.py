#!/usr/bin/python3.11
"""A large volume (1 GiB of 16-bit voxels by default) loaded and saved by the
scene library against nibabel.

It writes a test volume of size^3 16-bit voxels as NIfTI (.nii, and .nii.gz
with --gzip), then runs VolumeLoadScene (volume, storage and display nodes in
a scene, the volume written back by its storage node) and nibabel_volume.py
(nibabel's load of the voxels into memory, nibabel's save), each as a process
of its own, in turn, several times, all pinned to the same cores. One line a
measure and case, the medians of both sides and the ratio ours / nibabel:
  load                the seconds of the load inside the process;
  load, whole run     the whole process (start-up included) that loads;
  load, peak memory   its peak resident memory, also as a multiple of the data;
  save                the seconds of the save (ours: into a folder beside
                      the target, synced to disk and renamed into place;
                      nibabel: straight into the target).

Usage: bench_large.py [--build-dir DIR] [--size N] [--runs N] [--cores N]
                      [--gzip] [--folder DIR]
The build folder is configured with -DTARNEL_BUILD_BENCHMARKS=ON and the two
programs built by the script. Needs python3-nibabel.

Measured at 812^3 (1.07 GB), 5 runs, pinned to three cores, with other
builds running beside it: load 0.66 s against 0.98 s (0.68), whole run 0.61,
peak memory 1051 MiB against 1066 MiB (1.03 and 1.04 times the data); save
2.81 s against 1.56 s (1.81). The voxels are written from the volume's array
in one call without a copy (0.6 s), sent to the disk as they are written;
the rest is the kernel's: the sync before the rename into place waits about
0.9 s for the disk, and the rename frees the replaced file's blocks (about
0.5 s; nibabel's truncation of its old file does the same).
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

NIBABEL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "nibabel_volume.py")


def build(build_dir):
    subprocess.run(["cmake", "-DTARNEL_BUILD_BENCHMARKS=ON", build_dir], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["ninja", "-C", build_dir, "-j", "4", "VolumeLoadScene", "VolumeLoadPlain"],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(build_dir, "bin", "VolumeLoadScene"), os.path.join(build_dir, "bin", "VolumeLoadPlain")


def measured(command, key):
    """Wall time (s), peak memory (KiB) and the seconds the program printed for key."""
    run = run_measured(command)
    return run.seconds, run.peak_kib, printed_value(run.output, key, command)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--size", type=int, default=812, help="edge of the test volume (812: 1.07 GB)")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--cores", type=int, default=3, help="cores both sides are pinned to")
    parser.add_argument("--gzip", action="store_true", help="also the gzip-compressed file")
    parser.add_argument("--folder", default=None, help="where the files go (default: a temporary folder)")
    args = parser.parse_args()

    scene, plain = build(os.path.abspath(args.build_dir))
    cores = sorted(os.sched_getaffinity(0))[-args.cores:]
    os.sched_setaffinity(0, cores)  # the programs inherit it
    work = tempfile.mkdtemp(prefix="bench-large-", dir=args.folder)
    data_kib = args.size ** 3 * 2 / 1024.0
    python = sys.executable
    try:
        print("%.2f GB of 16-bit voxels (%d^3), pinned to cores %s, %d runs" %
              (data_kib * 1024 / 1e9, args.size, cores, args.runs))
        print("%-8s %-20s %10s %10s %7s" % ("case", "measure", "ours", "nibabel", "ratio"))
        for suffix in [".nii"] + ([".nii.gz"] if args.gzip else []):
            path = os.path.join(work, "large" + suffix)
            ours_out = os.path.join(work, "saved-ours" + suffix)
            plain_out = os.path.join(work, "saved-nibabel" + suffix)
            subprocess.run([plain, "generate", path, "int16", str(args.size)], check=True)
            measured([python, NIBABEL, path], "load")  # the file in the cache for both
            ours, base = alternated(args.runs, lambda: measured([scene, path], "load"),
                                    lambda: measured([python, NIBABEL, path], "load"))
            ours, base = medians(ours), medians(base)
            rows = [("load", ours[2], base[2], "%.3f s"), ("load, whole run", ours[0], base[0], "%.3f s"),
                    ("load, peak memory", ours[1] / 1024.0, base[1] / 1024.0, "%.0f MiB")]
            save_ours, save_base = alternated(
                args.runs, lambda: measured([scene, path, "1", "save", ours_out], "save"),
                lambda: measured([python, NIBABEL, path, "save", plain_out], "save"))
            rows.append(("save", medians(save_ours)[2], medians(save_base)[2], "%.3f s"))
            for name, mine, theirs, unit in rows:
                print("%-8s %-20s %10s %10s %7.2f" % (suffix, name, unit % mine, unit % theirs, mine / theirs),
                      flush=True)
            print("%-8s %-20s %10.2f %10.2f" % (suffix, "peak / data", ours[1] / data_kib, base[1] / data_kib))
            for name in (path, ours_out, plain_out):
                os.remove(name)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
