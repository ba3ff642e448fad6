"""Run by bench_edit.py inside the program (its main window shown, the
four-view layout): adds the control points of a helix one by one to a point
list, then moves each one by one, then saves the list as a .mrk.json file.
After each phase the four views are drawn (what is pending is drawn then);
with MARKUPS_EACH=1 in the environment they are drawn after each point, as
when a user places and moves points one by one, and no file is saved.
Prints the time of each phase; the count comes from the environment
(MARKUPS_POINTS), the file name from MARKUPS_OUTPUT."""
import os
import sys
import time

import tarnel
from PyQt5 import QtWidgets

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from edit_points import draw_views, position  # noqa: E402

count = int(os.environ["MARKUPS_POINTS"])
each = os.environ.get("MARKUPS_EACH") == "1"
output = os.environ["MARKUPS_OUTPUT"]
app = tarnel.app
qapp = QtWidgets.QApplication.instance()
window = app.mainWindow()
window.resize(1400, 900)
window.show()
layout = app.layoutManager()


def draw():
    draw_views(qapp, layout)


draw()
scene = app.ksdlScene()
node = scene.AddNewNodeByClass("vtkKSDLMarkupsFiducialNode")
node.CreateDefaultDisplayNodes()
draw()

start = time.perf_counter()
for i in range(count):
    node.AddControlPoint(*position(i, count, 0.0))
    if each:
        draw()
draw()
added = time.perf_counter()
for i in range(count):
    node.SetNthControlPointPosition(i, *position(i, count, 1.0))
    if each:
        draw()
draw()
moved = time.perf_counter()
if each:
    print("add: %.4f s" % (added - start))
    print("move: %.4f s" % (moved - added))
    sys.stdout.flush()
    os._exit(0)
storage = tarnel.vtkKSDLMarkupsJsonStorageNode()
storage.SetFileName(output)
if not storage.WriteData(node):
    raise SystemExit("the point list was not saved")
saved = time.perf_counter()
print("add: %.4f s" % (added - start))
print("move: %.4f s" % (moved - added))
print("save: %.4f s" % (saved - moved))
sys.stdout.flush()
os._exit(0)
