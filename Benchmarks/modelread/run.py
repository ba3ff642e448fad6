#!/usr/bin/python3.11
"""A model of about 2 M triangles read from PLY (binary and text), STL and
legacy VTK files: the model storage node (the program's model reading, every
check included) against VTK's own reader of each format, each in a process
of its own, alternating. Prints per file the best of five runs of each side
(read time, whole-process time with start-up, peak memory), the ratios ours /
VTK, and checks that both read the same numbers of points and triangles; the
last line is the largest read-time ratio.
Usage: run.py <build dir>   (configured with -DTARNEL_BUILD_BENCHMARKS=ON)"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from benchmark_process import built_program, fastest_printed  # noqa: E402

program = built_program("ModelReadBenchmark")

MAKE = r"""
import sys
import vtk
folder = sys.argv[1]
sphere = vtk.vtkSphereSource()
sphere.SetThetaResolution(1000)
sphere.SetPhiResolution(1001)
sphere.Update()
mesh = sphere.GetOutput()
for name, writer, binary in (("model.ply", vtk.vtkPLYWriter(), True), ("text.ply", vtk.vtkPLYWriter(), False),
                             ("model.stl", vtk.vtkSTLWriter(), True), ("model.vtk", vtk.vtkPolyDataWriter(), True)):
    writer.SetInputData(mesh)
    writer.SetFileName(folder + "/" + name)
    if binary:
        writer.SetFileTypeToBinary()
    else:
        writer.SetFileTypeToASCII()
    writer.Write()
print(mesh.GetNumberOfPolys())
"""


def best(side, path):
    (ms, kib, points, triangles), run = fastest_printed(
        [program, side, path], r"%s \S+: ([0-9.]+) ms ([0-9]+) KiB ([0-9]+) ([0-9]+)" % side, runs=5)
    return float(ms), int(kib), int(points), int(triangles), run.seconds


with tempfile.TemporaryDirectory() as folder:
    triangles = subprocess.run(["/usr/bin/python3.11", "-c", MAKE, folder], check=True, capture_output=True,
                               text=True).stdout.split()[-1]
    print("%s triangles" % triangles)
    worst = 0.0
    for name in ("model.ply", "text.ply", "model.stl", "model.vtk"):
        path = os.path.join(folder, name)
        ours = best("ours", path)
        theirs = best("vtk", path)
        same = "same mesh" if ours[2:4] == theirs[2:4] else "DIFFERENT MESH %s / %s" % (ours[2:4], theirs[2:4])
        ratio = ours[0] / theirs[0]
        worst = max(worst, ratio)
        print("%s: read %.0f ms / %.0f ms = %.2f; process %.2f s / %.2f s = %.2f; peak %.0f MiB / %.0f MiB = %.2f; %s"
              % (name, ours[0], theirs[0], ratio, ours[4], theirs[4], ours[4] / theirs[4], ours[1] / 1024.0,
                 theirs[1] / 1024.0, ours[1] / theirs[1], same))
    print("%.2f" % worst)
