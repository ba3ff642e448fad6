#!/usr/bin/python3.11
"""A scene of many nodes made by a script, saved to a data folder and loaded
again: the program against the plain numpy, json and VTK writers and readers
a user would call for the same data.

For each count (250, 500, 1,000 and 2,000 nodes by default) the program,
with its main window and views shown, runs a script that makes that many
nodes, the kinds taken in turn (a 16 x 16 x 16 short volume, a sphere model
of 482 points, a point list of 5 points, a linear transform; --kinds picks
others), draws the views once, and saves the scene with its data into a new
folder (the application logic's data-folder save, as Save Data's data
bundle does). A second run loads that folder's scene file into an empty
program and draws its views. The plain side makes the same data with numpy
and VTK in a python3 process and writes it into a folder (numpy arrays for
the volumes, legacy VTK polydata for the models, JSON for the point lists
and the matrices, a JSON list of the files); another process reads it all
back.

Each process is timed whole (start-up included) and its peak memory taken;
the program also prints the time of its create, save and load steps. One
line per count and step with the median times, ratio ours / plain and the
peak memory ratio; then the growth exponent of each step from the smallest
to the largest count (linear: 1). The last line is the largest save and
load time ratio.

Usage (under a display, e.g. xvfb-run -a -s "-screen 0 1600x1000x24"):
  bench_scenescale.py [--build-dir DIR] [--runs N] [--counts N ...]
                      [--kinds volume,model,markups,transform]
"""
import argparse
import math
import os
import shutil
import sys
import tempfile

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "Benchmarks"))
from benchmark_process import alternated, medians, printed_value, run_measured  # noqa: E402

MAKE = r"""
import time
import numpy
import tarnel
import vtk
from PyQt5 import QtWidgets
from vtk.util import numpy_support

app = tarnel.app
scene = app.ksdlScene()
qapp = QtWidgets.QApplication.instance()
count, kinds, folder = {count}, {kinds!r}, {folder!r}


def settle():
    for _ in range(5):
        qapp.processEvents()


settle()
start = time.monotonic()
for i in range(count):
    kind = kinds[i % len(kinds)]
    if kind == "volume":
        image = vtk.vtkImageData()
        image.SetDimensions(16, 16, 16)
        image.AllocateScalars(vtk.VTK_SHORT, 1)
        numpy_support.vtk_to_numpy(image.GetPointData().GetScalars())[:] = numpy.arange(4096) % 97 + i
        node = scene.AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Volume %d" % i)
        node.SetOrigin(i, 0, 0)
        node.SetAndObserveImageData(image)
        node.CreateDefaultDisplayNodes()
    elif kind == "model":
        sphere = vtk.vtkSphereSource()
        sphere.SetCenter(i, 0, 0)
        sphere.SetThetaResolution(24)
        sphere.SetPhiResolution(22)
        sphere.Update()
        node = scene.AddNewNodeByClass("vtkKSDLModelNode", "Model %d" % i)
        node.SetAndObservePolyData(sphere.GetOutput())
        node.CreateDefaultDisplayNodes()
    elif kind == "markups":
        node = scene.AddNewNodeByClass("vtkKSDLMarkupsFiducialNode", "Points %d" % i)
        for k in range(5):
            node.AddControlPoint(i, k, 0.5 * k)
        node.CreateDefaultDisplayNodes()
    else:
        node = scene.AddNewNodeByClass("vtkKSDLLinearTransformNode", "Transform %d" % i)
        matrix = vtk.vtkMatrix4x4()
        matrix.SetElement(0, 3, i)
        node.SetMatrixTransformToParent(matrix)
settle()
print("create: %.4f" % (time.monotonic() - start), flush=True)
start = time.monotonic()
saved = app.applicationLogic().SaveSceneToTarnelDataBundleDirectory(folder)
print("save: %.4f" % (time.monotonic() - start), flush=True)
print("saved: %d" % int(bool(saved)), flush=True)
app.exit(0)
"""

LOAD = r"""
import time
import tarnel
from PyQt5 import QtWidgets

app = tarnel.app
qapp = QtWidgets.QApplication.instance()


def counted():
    # The program's own nodes (the slice planes' models) are left out.
    return sum(sum(1 for i in range(scene.GetNumberOfNodesByClass(name))
                   if not scene.GetNthNodeByClass(i, name).GetHideFromEditors())
               for name in ("vtkKSDLScalarVolumeNode", "vtkKSDLModelNode", "vtkKSDLMarkupsFiducialNode",
                            "vtkKSDLLinearTransformNode"))


scene = app.ksdlScene()
for _ in range(5):
    qapp.processEvents()
start = time.monotonic()
tarnel.util.loadScene({sceneFile!r}, {{"clear": True}})
for _ in range(5):
    qapp.processEvents()
print("load: %.4f" % (time.monotonic() - start), flush=True)
print("nodes: %d" % counted(), flush=True)
app.exit(0)
"""

PLAIN = r"""
import json
import os
import sys
import time
import numpy
import vtk
from vtk.util import numpy_support

step, count, kinds, folder = sys.argv[1], int(sys.argv[2]), sys.argv[3].split(","), sys.argv[4]
if step == "save":
    start = time.monotonic()
    nodes = []
    for i in range(count):
        kind = kinds[i % len(kinds)]
        if kind == "volume":
            voxels = (numpy.arange(4096, dtype=numpy.int16) % 97 + i).reshape(16, 16, 16)
            nodes.append((kind, "Volume %d.npy" % i, voxels))
        elif kind == "model":
            sphere = vtk.vtkSphereSource()
            sphere.SetCenter(i, 0, 0)
            sphere.SetThetaResolution(24)
            sphere.SetPhiResolution(22)
            sphere.Update()
            nodes.append((kind, "Model %d.vtk" % i, sphere.GetOutput()))
        elif kind == "markups":
            nodes.append((kind, "Points %d.json" % i, [[i, k, 0.5 * k] for k in range(5)]))
        else:
            matrix = numpy.eye(4)
            matrix[0, 3] = i
            nodes.append((kind, "Transform %d.json" % i, matrix.tolist()))
    created = time.monotonic() - start
    start = time.monotonic()
    os.makedirs(os.path.join(folder, "Data"))
    for kind, name, data in nodes:
        path = os.path.join(folder, "Data", name)
        if kind == "volume":
            numpy.save(path, data)
        elif kind == "model":
            writer = vtk.vtkPolyDataWriter()
            writer.SetInputData(data)
            writer.SetFileName(path)
            writer.Write()
        else:
            with open(path, "w") as f:
                json.dump(data, f)
    with open(os.path.join(folder, "scene.json"), "w") as f:
        json.dump([[kind, name] for kind, name, _ in nodes], f)
    print("create: %.4f" % created, flush=True)
    print("save: %.4f" % (time.monotonic() - start), flush=True)
    print("saved: 1", flush=True)
else:
    start = time.monotonic()
    with open(os.path.join(folder, "scene.json")) as f:
        listed = json.load(f)
    loaded = []
    for kind, name in listed:
        path = os.path.join(folder, "Data", name)
        if kind == "volume":
            loaded.append(numpy.load(path))
        elif kind == "model":
            reader = vtk.vtkPolyDataReader()
            reader.SetFileName(path)
            reader.Update()
            loaded.append(reader.GetOutput())
        else:
            with open(path) as f:
                loaded.append(json.load(f))
    print("load: %.4f" % (time.monotonic() - start), flush=True)
    print("nodes: %d" % len(loaded), flush=True)
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--counts", type=int, nargs="+", default=[250, 500, 1000, 2000])
    parser.add_argument("--kinds", default="volume,model,markups,transform")
    args = parser.parse_args()
    program = os.path.join(os.path.abspath(args.build_dir), "bin", "Tarnel")
    if not os.access(program, os.X_OK):
        sys.exit("%s not found: build first" % program)
    kinds = args.kinds.split(",")
    results = {}
    with tempfile.TemporaryDirectory() as work:
        plain = os.path.join(work, "plain.py")
        with open(plain, "w") as f:
            f.write(PLAIN)
        counter = [0]

        def script(text, **values):
            counter[0] += 1
            path = os.path.join(work, "script%d.py" % counter[0])
            with open(path, "w") as f:
                f.write(text.format(**values))
            return [program, "--disable-settings", "--no-splash", "--python-script", path]

        def values(run, command, keys):
            return tuple(printed_value(run.output, key, command) for key in keys) + (run.seconds,
                                                                                     run.peak_kib / 1024.0)

        for count in args.counts:
            def ours():
                counter[0] += 1
                folder = os.path.join(work, "ours%d" % counter[0])
                command = script(MAKE, count=count, kinds=kinds, folder=folder)
                made = values(run_measured(command), command, ("create", "save", "saved"))
                command = script(LOAD, sceneFile=os.path.join(folder, os.path.basename(folder) + ".ksdl"))
                loaded = values(run_measured(command), command, ("load", "nodes"))
                shutil.rmtree(folder)
                if made[2] != 1 or loaded[1] != count:
                    raise SystemExit("ours: saved %d, loaded %d nodes of %d" % (made[2], loaded[1], count))
                return made[:2] + made[3:] + (loaded[0],) + loaded[2:]

            def theirs():
                counter[0] += 1
                folder = os.path.join(work, "plain%d" % counter[0])
                command = ["/usr/bin/python3.11", plain, "save", str(count), ",".join(kinds), folder]
                made = values(run_measured(command), command, ("create", "save", "saved"))
                command = ["/usr/bin/python3.11", plain, "load", str(count), ",".join(kinds), folder]
                loaded = values(run_measured(command), command, ("load", "nodes"))
                shutil.rmtree(folder)
                return made[:2] + made[3:] + (loaded[0],) + loaded[2:]

            mine, other = alternated(args.runs, ours, theirs)
            results[count] = (medians(mine), medians(other))
            # create, save, make process s, make MiB, load, load process s, load MiB
            o, p = results[count]
            print("%5d nodes: create %.3f s / %.3f s = %.2f; save %.3f s / %.3f s = %.2f; "
                  "make-and-save process %.2f s / %.2f s = %.2f, peak %.0f MiB / %.0f MiB = %.2f" % (
                      count, o[0], p[0], o[0] / p[0], o[1], p[1], o[1] / p[1], o[2], p[2], o[2] / p[2], o[3],
                      p[3], o[3] / p[3]), flush=True)
            print("%5d nodes: load %.3f s / %.3f s = %.2f; load process %.2f s / %.2f s = %.2f, "
                  "peak %.0f MiB / %.0f MiB = %.2f" % (
                      count, o[4], p[4], o[4] / p[4], o[5], p[5], o[5] / p[5], o[6], p[6], o[6] / p[6]), flush=True)
    small, large = min(args.counts), max(args.counts)
    if small != large:
        scale = math.log(large / small)
        for index, step in ((0, "create"), (1, "save"), (4, "load")):
            print("growth of %s from %d to %d nodes: exponent %.2f ours, %.2f plain" % (
                step, small, large, math.log(results[large][0][index] / results[small][0][index]) / scale,
                math.log(results[large][1][index] / results[small][1][index]) / scale))
    print("%.2f" % max(max(o[1] / p[1], o[4] / p[4]) for o, p in results.values()))


if __name__ == "__main__":
    main()
