#!/usr/bin/python3.11
"""Runs the model maker against the same surfaces made with VTK alone.

Cases (--case, default both):
  ellipsoids  a 256 x 256 x 256 unsigned 8-bit label map (raw NRRD) with ten
              labels: ellipsoids of different sizes and a thick shell around
              them, against PlainModelMaker (PlainModelMaker.cxx:
              vtkDiscreteFlyingEdges3D of all labels at once, windowed-sinc
              smoothing, per label threshold, decimation, normals, one file);
  parcels     an atlas-like 181 x 217 x 181 signed 16-bit label map (the grid
              of a 1 mm brain atlas) whose brain-shaped ellipsoid is cut into
              116 parcels, against PlainModelMakerPerLabel
              (PlainModelMakerPerLabel.cxx: per label, discrete flying edges of
              that label, decimation, windowed-sinc smoothing, normals, one
              file), the program a user writes for an atlas.
--labels FILE adds a case of a label map of one's own (a real atlas, for
instance), measured like parcels.

The model maker runs as TarnelCLIHost with the tool library (every label,
padding, windowed-sinc smoothing, decimation, normals, one file per label and
the scene file). It also syncs each model file and its folder to disk before
the file takes its name, which the plain programs do not; it does so on a
thread of its own while the next label's surface is made (on this machine's
disk 234 syncs, about 0.3 s of the parcels case, were waited for on the main
thread before). The two sides run alternately, several times each; for each
case the median wall time, processor time and peak memory are printed with
their ratios (ours / plain), then a line "<case> time ratio: R".

Usage: bench_modelmaker.py [--build-dir DIR] [--runs N] [--jobs N] [--size N]
                           [--case ellipsoids|parcels] [--labels FILE]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile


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
    subprocess.run(["ninja", "-C", plain_dir, "-j", str(jobs), "PlainModelMaker", "PlainModelMakerPerLabel"],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(plain_dir, "PlainModelMaker"), os.path.join(plain_dir, "PlainModelMakerPerLabel")


def write_labels(path, n):
    """Ten labels: nine ellipsoids and a shell around the middle."""
    import numpy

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


def write_parcels(path, count=116, size=(181, 217, 181)):
    """An atlas-like label map: an ellipsoid filling most of the grid, cut
    into count parcels (each voxel takes the label of its nearest of count
    seeds inside the ellipsoid), signed 16-bit as atlases are stored."""
    import numpy

    nx, ny, nz = size
    rng = numpy.random.default_rng(116)
    radii = numpy.array([0.42 * nx, 0.45 * ny, 0.40 * nz])
    centre = numpy.array([nx, ny, nz]) / 2.0
    seeds = []
    while len(seeds) < count:
        p = rng.uniform(-1, 1, 3)
        if (p ** 2).sum() <= 0.8:
            seeds.append(centre + p * radii)
    seeds = numpy.array(seeds, numpy.float32)
    labels = numpy.zeros((nz, ny, nx), numpy.int16)
    y, x = numpy.mgrid[0:ny, 0:nx].astype(numpy.float32)
    for k in range(nz):
        inside = ((x - centre[0]) / radii[0]) ** 2 + ((y - centre[1]) / radii[1]) ** 2 + \
            ((k - centre[2]) / radii[2]) ** 2 <= 1
        if not inside.any():
            continue
        px, py = x[inside], y[inside]
        d = (px[:, None] - seeds[None, :, 0]) ** 2 + (py[:, None] - seeds[None, :, 1]) ** 2 + \
            (k - seeds[None, :, 2]) ** 2
        slice_labels = labels[k]
        slice_labels[inside] = numpy.argmin(d, axis=1) + 1
    with open(path, "wb") as f:
        f.write(("NRRD0004\ntype: short\ndimension: 3\nspace: left-posterior-superior\n"
                 "sizes: %d %d %d\nspace directions: (1,0,0) (0,1,0) (0,0,1)\n"
                 "kinds: domain domain domain\nendian: little\nencoding: raw\n"
                 "space origin: (0,0,0)\n\n" % (nx, ny, nz)).encode())
        f.write(labels.astype("<i2").tobytes())


def label_count(path):
    """The number of labels other than 0 in a raw NRRD label map."""
    import numpy

    data = open(path, "rb").read()
    header, _, body = data.partition(b"\n\n")
    kind = dict(line.split(": ", 1) for line in header.decode().splitlines()[1:] if ": " in line)["type"]
    dtype = {"unsigned char": "u1", "uchar": "u1", "short": "<i2", "unsigned short": "<u2", "int": "<i4"}[kind]
    values = numpy.unique(numpy.frombuffer(body, dtype))
    return int((values != 0).sum())


def run_case(name, labels, plain, host, tool, work, runs):
    """Runs both sides alternately runs times on labels and prints the case's
    medians and ratios."""
    # Counted in a process of its own, like the label maps are made.
    expected = int(subprocess.run([sys.executable, os.path.abspath(__file__), "--count-labels", labels], check=True,
                                  capture_output=True, text=True).stdout)
    ours_runs, plain_runs = [], []
    for run in range(runs):
        ours_dir = os.path.join(work, "%s-ours%d" % (name, run))
        plain_dir = os.path.join(work, "%s-plain%d" % (name, run))
        os.makedirs(ours_dir)
        os.makedirs(plain_dir)
        ours_runs.append(run_measured([host, tool, "--generateAll", "--pad", "--smooth", "10",
                                       "--decimate", "0.25", "--pointnormals", "--splitnormals",
                                       "--modelSceneFile", os.path.join(ours_dir, "models.ksdl"), labels]))
        plain_runs.append(run_measured([plain, labels, plain_dir, "10", "0.25"]))
        for side, folder in (("the model maker", ours_dir), ("the plain program", plain_dir)):
            made = len([f for f in os.listdir(folder) if f.endswith(".vtk")])
            if made != expected:
                raise SystemExit("%s made %d models instead of %d" % (side, made, expected))
        shutil.rmtree(ours_dir)
        shutil.rmtree(plain_dir)
    ours, base = median_run(ours_runs), median_run(plain_runs)
    title = "%s, %d labels" % (name, expected)
    print("%-44s %8s %8s %7s" % ("case", "ours", "plain", "ratio"))
    print("%-44s %7.2fs %7.2fs %7.2f" % (title + ": time", ours.seconds, base.seconds, ours.seconds / base.seconds))
    print("%-44s %7.2fs %7.2fs %7.2f" % (title + ": process time", ours.cpu_seconds, base.cpu_seconds,
                                          ours.cpu_seconds / base.cpu_seconds))
    print("%-44s %6.0fMB %6.0fMB %7.2f" % (title + ": memory", ours.peak_mib, base.peak_mib,
                                          ours.peak_mib / base.peak_mib))
    print("%s time ratio: %.2f" % (name, ours.seconds / base.seconds))
    sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--size", type=int, default=256)
    parser.add_argument("--case", choices=("ellipsoids", "parcels"))
    parser.add_argument("--labels", help="a label map of one's own (raw NRRD) as one more case")
    parser.add_argument("--write-labels", help=argparse.SUPPRESS)
    parser.add_argument("--write-parcels", help=argparse.SUPPRESS)
    parser.add_argument("--count-labels", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.write_labels:
        write_labels(args.write_labels, args.size)
        return
    if args.write_parcels:
        write_parcels(args.write_parcels)
        return
    if args.count_labels:
        print(label_count(args.count_labels))
        return
    plain_joint, plain_per_label = build(args.build_dir, args.jobs)
    host = os.path.join(args.build_dir, "bin", "TarnelCLIHost")
    tool = os.path.join(args.build_dir, "lib", "Tarnel-5.12", "cli-modules", "libModelMakerLib.so")

    work = tempfile.mkdtemp(prefix="bench_modelmaker_")
    try:
        # The label maps are made in processes of their own: a child's peak
        # memory counts what its parent held when it was started.
        if args.case in (None, "ellipsoids"):
            labels = os.path.join(work, "labels.nrrd")
            subprocess.run([sys.executable, os.path.abspath(__file__), "--size", str(args.size),
                            "--write-labels", labels], check=True)
            run_case("%d^3 ellipsoids" % args.size, labels, plain_joint, host, tool, work, args.runs)
        if args.case in (None, "parcels"):
            parcels = os.path.join(work, "parcels.nrrd")
            subprocess.run([sys.executable, os.path.abspath(__file__), "--write-parcels", parcels], check=True)
            run_case("atlas-like parcels", parcels, plain_per_label, host, tool, work, args.runs)
        if args.labels:
            run_case(os.path.basename(args.labels), os.path.abspath(args.labels), plain_per_label, host, tool, work,
                     args.runs)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
