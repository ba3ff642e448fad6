"""Run by bench_lists.py inside the program (its main window shown, the
four-view layout): makes MARKUPS_LISTS point lists of 5 points each (from the
environment), lying in the axial slice, draws the four views, and prints the
time the lists took to make and draw and the process's resident memory after
the draw (KiB, from /proc)."""
import os
import sys
import time

import tarnel
from PyQt5 import QtWidgets

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from edit_points import draw_views, resident_kib  # noqa: E402

lists = int(os.environ["MARKUPS_LISTS"])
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
before = resident_kib()
start = time.perf_counter()
for l in range(lists):
    node = scene.AddNewNodeByClass("vtkKSDLMarkupsFiducialNode")
    node.CreateDefaultDisplayNodes()
    for i in range(5):
        node.AddControlPoint(-40.0 + 20.0 * i, -40.0 + 80.0 * l / max(1, lists), 0.0)
draw()
elapsed = time.perf_counter() - start
print("lists: %.4f s" % elapsed)
print("resident: %d KiB" % (resident_kib() - before))
sys.stdout.flush()
os._exit(0)
