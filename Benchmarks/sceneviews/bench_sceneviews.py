#!/usr/bin/python3.11
"""Saving scene views: the time the Save Data dialog takes to save a scene
with two scene views of a four-view layout, against the simplest program a
user would write with plain VTK to keep two views of a volume, and against
the same scene saved without them.

Each side runs the program as a user has it: a T1 MRI loaded, the Compare
layout with five viewers shown once and the Four-Up layout back (a session
leaves the views it showed behind), then, for "with", two scene views
captured with a screenshot of the layout at two window/level settings. The
Save Data dialog saves the modified data and the scene into a new folder,
through its own Save; the time from Save to its end is measured inside the
program, and the files written are counted.

The plain program (python3 with VTK) reads the same volume, shows its middle
slice in a window of the size of the program's screenshots, and keeps each
of two window/level settings as a PNG image of the window and a JSON file
of the setting: the time of those writes is its save.

Prints the median save time and file count of each side and, per measure,
the ratio ours / plain: the save, the whole process (start-up included) and
its peak memory; then the extra time the scene views take over the scene
saved without them (aim: at most 1 s); last, the save ratio ours / plain.

Usage (under a display, e.g. xvfb-run -a -s "-screen 0 1600x1000x24"):
  bench_sceneviews.py [--build-dir DIR] [--runs N] [--volume FILE]
"""
import argparse
import os
import sys
import tempfile

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "Benchmarks"))
from benchmark_process import alternated, medians, printed_value, run_measured  # noqa: E402

VOLUME = "/usr/share/doc/insighttoolkit5-examples/examples/Data/KmeansTest_T1UCharRaw.nii.gz"

SCRIPT = r"""
import os
import time
import numpy
import tarnel
import vtk
from PyQt5 import QtCore, QtGui, QtWidgets
from vtk.util import numpy_support

app = tarnel.app
scene = app.ksdlScene()
layout = app.layoutManager()
qapp = QtWidgets.QApplication.instance()


def settle(count=30):
    for _ in range(count):
        qapp.processEvents()


if not app.ioManager().loadNodes("VolumeFile", {{"fileName": {volume!r}}}):
    raise SystemExit("volume not loaded")
layoutNode = scene.GetFirstNodeByClass("vtkKSDLLayoutNode")
layoutNode.SetNumberOfCompareViewRows(5)
layout.setLayout(12)
settle()
layout.setLayout(3)
settle()

if {sceneViews}:
    logic = app.moduleLogic("SceneViews")
    display = scene.GetFirstNodeByClass("vtkKSDLScalarVolumeDisplayNode")
    display.SetAutoWindowLevel(0)
    for name, window in (("Wide", 255), ("Narrow", 80)):
        display.SetWindowLevel(window, 100)
        settle()
        grabbed = app.mainWindow().centralWidget().grab().toImage().convertToFormat(QtGui.QImage.Format_RGB888)
        width, height = grabbed.width(), grabbed.height()
        bits = grabbed.constBits()
        bits.setsize(grabbed.byteCount())
        rows = numpy.frombuffer(bits, numpy.uint8).reshape(height, grabbed.bytesPerLine())[:, :width * 3]
        pixels = numpy.ascontiguousarray(rows[::-1]).reshape(-1, 3)
        image = vtk.vtkImageData()
        image.SetDimensions(width, height, 1)
        image.GetPointData().SetScalars(numpy_support.numpy_to_vtk(pixels, deep=1))
        if not logic.CreateSceneView(name, "", 4, image):
            raise SystemExit("scene view not captured")
    print("shot: %d %d" % (width, height), flush=True)

folder = {folder!r}
state = {{}}


def save():
    dialog = QtWidgets.QApplication.activeModalWidget()
    if dialog is None:
        QtCore.QTimer.singleShot(10, save)
        return
    QtCore.QMetaObject.invokeMethod(dialog, "setDirectory", QtCore.Q_ARG(str, folder))
    start = time.monotonic()
    dialog.accept()
    state["seconds"] = time.monotonic() - start


QtCore.QTimer.singleShot(0, save)
saved = app.ioManager().openSaveDataDialog()
files = [name for name in os.listdir(folder) if os.path.isfile(os.path.join(folder, name))]
print("saved: %d" % int(bool(saved)), flush=True)
print("save: %.4f" % state["seconds"], flush=True)
print("files: %d" % len(files), flush=True)
app.exit(0)
"""

PLAIN = r"""
import json
import os
import sys
import time
import vtk

volume, folder, width, height = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
reader = vtk.vtkNIFTIImageReader()
reader.SetFileName(volume)
reader.Update()
mapper = vtk.vtkImageSliceMapper()
mapper.SetInputConnection(reader.GetOutputPort())
mapper.SetOrientationToZ()
mapper.SetSliceNumber((mapper.GetSliceNumberMinValue() + mapper.GetSliceNumberMaxValue()) // 2)
image = vtk.vtkImageSlice()
image.SetMapper(mapper)
renderer = vtk.vtkRenderer()
renderer.AddViewProp(image)
renderer.ResetCamera()
window = vtk.vtkRenderWindow()
window.SetSize(width, height)
window.AddRenderer(renderer)
window.Render()
seconds = 0.0
for name, level in (("Wide", 255), ("Narrow", 80)):
    image.GetProperty().SetColorWindow(level)
    image.GetProperty().SetColorLevel(100)
    window.Render()
    start = time.monotonic()
    grab = vtk.vtkWindowToImageFilter()
    grab.SetInput(window)
    png = vtk.vtkPNGWriter()
    png.SetInputConnection(grab.GetOutputPort())
    png.SetFileName(os.path.join(folder, name + ".png"))
    png.Write()
    with open(os.path.join(folder, name + ".json"), "w") as f:
        json.dump({"volume": volume, "window": level, "level": 100}, f)
    seconds += time.monotonic() - start
print("saved: 1", flush=True)
print("save: %.4f" % seconds, flush=True)
print("files: %d" % len(os.listdir(folder)), flush=True)
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--volume", default=VOLUME)
    args = parser.parse_args()
    program = os.path.join(os.path.abspath(args.build_dir), "bin", "Tarnel")
    if not os.access(program, os.X_OK):
        sys.exit("%s not found: build first" % program)
    with tempfile.TemporaryDirectory() as work:
        counter = [0]
        shot = []  # the size of the program's screenshots, for the plain window
        plain = os.path.join(work, "plain.py")
        with open(plain, "w") as f:
            f.write(PLAIN)

        def side(sceneViews):
            def measure():
                counter[0] += 1
                folder = os.path.join(work, "saved%d" % counter[0])
                os.mkdir(folder)
                script = os.path.join(work, "save%d.py" % counter[0])
                with open(script, "w") as f:
                    f.write(SCRIPT.format(volume=args.volume, sceneViews=sceneViews, folder=folder))
                command = [program, "--disable-settings", "--no-splash", "--python-script", script]
                run = run_measured(command)
                if sceneViews and not shot:
                    shot.extend(line.split()[1:3] for line in run.output.splitlines() if line.startswith("shot: "))
                return saved(run, command)
            return measure

        def saved(run, command):
            if printed_value(run.output, "saved", command) != 1:
                raise SystemExit("the save did not end well:\n" + run.output)
            return (printed_value(run.output, "save", command), printed_value(run.output, "files", command),
                    run.seconds, run.peak_kib / 1024.0)

        def plainSide():
            counter[0] += 1
            folder = os.path.join(work, "plain%d" % counter[0])
            os.mkdir(folder)
            command = ["/usr/bin/python3.11", plain, args.volume, folder] + shot[0]
            return saved(run_measured(command), command)

        with_views, plainRuns, without = alternated(args.runs, side(True), plainSide, side(False))
    ours = medians(with_views)
    other = medians(plainRuns)
    base = medians(without)
    print("save with two scene views:    %.3f s, %d files" % (ours[0], ours[1]))
    print("plain VTK, two views kept:    %.3f s, %d files" % (other[0], other[1]))
    print("save without scene views:     %.3f s, %d files" % (base[0], base[1]))
    print("save: %.3f s / %.3f s = %.2f" % (ours[0], other[0], ours[0] / other[0]))
    print("process: %.2f s / %.2f s = %.2f (start-up included)" % (ours[2], other[2], ours[2] / other[2]))
    print("memory: %.0f MiB / %.0f MiB = %.2f (peak)" % (ours[3], other[3], ours[3] / other[3]))
    print("the scene views add:          %.3f s (aim: at most 1 s)" % (ours[0] - base[0]))
    print("%.2f" % (ours[0] / other[0]))


if __name__ == "__main__":
    main()
