#!/usr/bin/python3.11
"""Runs the model maker against the same surfaces made with VTK alone.

The input is a 256 x 256 x 256 unsigned 8-bit label map (raw NRRD) with ten
labels: ellipsoids of different sizes and a thick shell around them. The
model maker (TarnelCLIHost, the tool library, every label, padding,
windowed-sinc smoothing, decimation, one file per label and the scene file)
and PlainModelMaker (Benchmarks/modelmaker/PlainModelMaker.cxx:
vtkDiscreteFlyingEdges3D, windowed-sinc smoothing, per label threshold,
decimation, normals and one file) run alternately, several times each. For
both sides the median wall time and peak memory are printed with their
ratios (ours / plain); the last line is the time ratio.

Usage: bench_modelmaker.py [--build-dir DIR] [--runs N] [--jobs N] [--size N]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

import numpy

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from benchmark_process import median_run, run_measured  # noqa: E402

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def build(build_dir, jobs):
    if not os.path.exists(os.path.join(build_dir, "build.ninja")):
        subprocess.run(["cmake", "-S", SOURCE, "-B", build_dir, "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=Release", "-DPython3_EXECUTABLE=/usr/bin/python3.11"],
                       check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["ninja", "-C", build_dir, "-j", str(jobs), "TarnelCLIHost", "ModelMakerCli"],
                   check=True, stdout=subprocess.DEVNULL)
    plain_dir = os.path.join(build_dir, "modelmaker-plain")
    subprocess.run(["cmake", "-S", os.path.join(SOURCE, "Benchmarks", "modelmaker"), "-B", plain_dir,
                    "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["ninja", "-C", plain_dir, "-j", str(jobs), "PlainModelMaker"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(plain_dir, "PlainModelMaker")


def write_labels(path, n):
    """Ten labels: nine ellipsoids and a shell around the middle."""
    z, y, x = numpy.mgrid[0:n, 0:n, 0:n].astype(numpy.float32) / n
    labels = numpy.zeros((n, n, n), numpy.uint8)
    r = numpy.sqrt((x - 0.5) ** 2 + (y - 0.5) ** 2 + (z - 0.5) ** 2)
    labels[(r > 0.40) & (r < 0.46)] = 10
    rng = numpy.random.default_rng(7)
    for label in range(1, 10):
        c = rng.uniform(0.25, 0.75, 3)
        a = rng.uniform(0.05, 0.14, 3)
        inside = ((x - c[0]) / a[0]) ** 2 + ((y - c[1]) / a[1]) ** 2 + ((z - c[2]) / a[2]) ** 2 <= 1
        labels[inside] = label
    with open(path, "wb") as f:
        f.write(("NRRD0004\ntype: unsigned char\ndimension: 3\nspace: left-posterior-superior\n"
                 "sizes: %d %d %d\nspace directions: (1,0,0) (0,1,0) (0,0,1)\n"
                 "kinds: domain domain domain\nendian: little\nencoding: raw\n"
                 "space origin: (0,0,0)\n\n" % (n, n, n)).encode())
        f.write(labels.tobytes())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--size", type=int, default=256)
    parser.add_argument("--write-labels", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.write_labels:
        write_labels(args.write_labels, args.size)
        return
    plain = build(args.build_dir, args.jobs)
    host = os.path.join(args.build_dir, "bin", "TarnelCLIHost")
    tool = os.path.join(args.build_dir, "lib", "Tarnel-5.12", "cli-modules", "libModelMakerLib.so")

    work = tempfile.mkdtemp(prefix="bench_modelmaker_")
    try:
        labels = os.path.join(work, "labels.nrrd")
        # Made in a process of its own: a child's peak memory counts what its
        # parent held when it was started.
        subprocess.run([sys.executable, os.path.abspath(__file__), "--size", str(args.size),
                        "--write-labels", labels], check=True)
        ours_runs, plain_runs = [], []
        for run in range(args.runs):
            ours_dir = os.path.join(work, "ours%d" % run)
            plain_dir = os.path.join(work, "plain%d" % run)
            os.makedirs(ours_dir)
            os.makedirs(plain_dir)
            ours_runs.append(run_measured([host, tool, "--generateAll", "--pad", "--smooth", "10",
                                           "--decimate", "0.25", "--pointnormals", "--splitnormals",
                                           "--modelSceneFile", os.path.join(ours_dir, "models.ksdl"), labels]))
            plain_runs.append(run_measured([plain, labels, plain_dir, "10", "0.25"]))
            made = len([f for f in os.listdir(ours_dir) if f.endswith(".vtk")])
            if made != 10:
                raise SystemExit("the model maker made %d models instead of 10" % made)
        ours, base = median_run(ours_runs), median_run(plain_runs)
        ours_t, plain_t = ours.seconds, base.seconds
        ours_m, plain_m = ours.peak_mib, base.peak_mib
        print("%-28s %8s %8s %7s" % ("case", "ours", "plain", "ratio"))
        print("%-28s %7.2fs %7.2fs %7.2f" % ("%d^3, 10 labels: time" % args.size, ours_t, plain_t, ours_t / plain_t))
        print("%-28s %6.0fMB %6.0fMB %7.2f" % ("%d^3, 10 labels: memory" % args.size, ours_m, plain_m,
                                              ours_m / plain_m))
        print("time ratio: %.2f" % (ours_t / plain_t))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
