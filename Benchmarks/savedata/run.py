#!/usr/bin/python3.11
"""The Save Data dialog with 250, 500, 1,000 and 2,000 models, against the
plain Qt save dialog a user would write for the same nodes (SaveDialogPlain,
built from this folder: a table of one row of items per node, the same seven
columns). Two cases, one ratio each: the dialog's opening ("open"), and,
in the opened dialog, ticking "Show options" and scrolling to the last row
("show options"; the baseline shows its four other columns, sized to their
contents, and scrolls to its last row), drawn after each step.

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
OPTIONS = globals().get("OPTIONS", False)
app.userSettings().setValue("ioManager/SaveDataDialogShowOptions", False)
seen = {}
def shown():
    dialog = qapp.activeModalWidget()
    qapp.processEvents()
    seen["time"] = time.perf_counter()
    table = dialog.findChild(QtWidgets.QTableWidget, "FileWidget")
    seen["rows"] = table.rowCount()
    if OPTIONS:
        start = time.perf_counter()
        dialog.findChild(QtWidgets.QCheckBox, "ShowMoreCheckBox").setChecked(True)
        qapp.processEvents()
        table.scrollToBottom()
        qapp.processEvents()
        seen["options"] = time.perf_counter() - start
        seen["widgets"] = sum(1 for row in range(table.rowCount()) if table.cellWidget(row, 3) is not None)
    dialog.reject()
QtCore.QTimer.singleShot(0, shown)
start = time.perf_counter()
app.ioManager().openSaveDataDialog()
assert seen["rows"] == N + 1, seen
if OPTIONS:
    print("options widgets at the end: %d" % seen["widgets"], flush=True)
    print("ours: %.4f s" % seen["options"], flush=True)
else:
    print("ours: %.4f s" % (seen["time"] - start), flush=True)
os._exit(0)
'''

plain = built_baseline(build, "SaveDialogPlain")
ours = program_script_command(program, OURS, "savedata-")
compare_over_counts("open", "models", "s", COUNTS, ours, lambda count: [plain, str(count)])
ours_options = program_script_command(program, "OPTIONS = True\n" + OURS, "savedata-options-")
compare_over_counts("show options", "models", "s", COUNTS, ours_options, lambda count: [plain, str(count), "options"])
