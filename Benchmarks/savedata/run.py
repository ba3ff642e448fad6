#!/usr/bin/python3.11
"""The Save Data dialog's opening with 250, 500, 1,000 and 2,000 models,
against the plain Qt save dialog a user would write for the same nodes
(SaveDialogPlain, built from this folder: a table of one row of items per
node, the same seven columns).

Ours: the program with N small models in its scene (made in one batch) and
the dialog opened as File > Save opens it; the time from the call until the
dialog is shown and has handled what was pending (drawn), as a user waits
for it. Each side runs as a process of its own, the two in turn, three times
over; the best run of each side is kept. Prints per count the ratio of the
times, of the whole process (start-up included) and of the peak memory, then
the growth exponent of both sides from 250 to 2,000 models (linear: 1).
Usage: run.py <build dir> [Tarnel program]   (needs a display: xvfb-run -a;
the script configures the build folder with -DTARNEL_BUILD_BENCHMARKS=ON and
builds the baseline; a second argument measures another build's program)"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from benchmark_process import built_baseline, built_program, compare_over_counts, program_script_command  # noqa: E402

program = sys.argv[2] if len(sys.argv) > 2 else built_program("Tarnel")
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
COUNTS = (250, 500, 1000, 2000)

OURS = '''
import os, sys, time
import tarnel, vtk
from PyQt5 import QtCore, QtWidgets
qapp = QtWidgets.QApplication.instance()
N = int(sys.argv[-1])
app = tarnel.app
scene = app.ksdlScene()
app.mainWindow().resize(1400, 900)
for _ in range(5):
    qapp.processEvents()
scene.StartState(scene.BatchProcessState)
for i in range(N):
    sphere = vtk.vtkSphereSource()
    sphere.SetThetaResolution(4)
    sphere.SetPhiResolution(3)
    sphere.Update()
    model = scene.AddNewNodeByClass("vtkKSDLModelNode", "model_%d" % i)
    model.SetAndObservePolyData(sphere.GetOutput())
scene.EndState(scene.BatchProcessState)
for _ in range(5):
    qapp.processEvents()
seen = {}
def shown():
    dialog = qapp.activeModalWidget()
    qapp.processEvents()
    seen["time"] = time.perf_counter()
    seen["rows"] = dialog.findChild(QtWidgets.QTableWidget, "FileWidget").rowCount()
    dialog.reject()
QtCore.QTimer.singleShot(0, shown)
start = time.perf_counter()
app.ioManager().openSaveDataDialog()
assert seen["rows"] == N + 1, seen
print("ours: %.4f s" % (seen["time"] - start), flush=True)
os._exit(0)
'''

plain = built_baseline(build, "SaveDialogPlain")
ours = program_script_command(program, OURS, "savedata-")
compare_over_counts("open", "models", "s", COUNTS, ours, lambda count: [plain, str(count)])
