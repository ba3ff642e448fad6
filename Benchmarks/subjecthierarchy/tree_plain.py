"""Run by bench_tree.py: the plain peer of tree_in_program.py. A PyQt5
window of 1400 x 900 with a QTreeView over a QStandardItemModel of the same
tree (TREE_ITEMS items, six cells a row: name with an icon, description, eye
icon, colour, transform icon, ID), expanded; then the same cases, each drawn
(the pending events handled, which draws the window):
  rename-script  one series item's text set (the mean of 20)
  rename-editor  the series renamed through the view's editor: opened on its
                 cell, the text typed, Return pressed (the mean of 10)
  expand-all     the tree collapsed, then expanded to level 4
Prints "<case>: <ms> ms"."""
import os
import sys
import time

from PyQt5 import QtCore, QtGui, QtWidgets

count = int(os.environ.get("TREE_ITEMS", "2000"))
qapp = QtWidgets.QApplication(sys.argv)
window = QtWidgets.QMainWindow()
window.resize(1400, 900)
splitter = QtWidgets.QSplitter()
view = QtWidgets.QTreeView()
splitter.addWidget(view)
splitter.addWidget(QtWidgets.QLabel("views"))
splitter.setSizes([400, 1000])
window.setCentralWidget(splitter)
window.show()


def settle():
    for _ in range(3):
        qapp.processEvents()


pixmap = QtGui.QPixmap(16, 16)
pixmap.fill(QtCore.Qt.gray)
icon = QtGui.QIcon(pixmap)
model = QtGui.QStandardItemModel()
model.setColumnCount(6)


def row(name, node_id=""):
    return [QtGui.QStandardItem(icon, name), QtGui.QStandardItem(""), QtGui.QStandardItem(icon, ""),
            QtGui.QStandardItem(""), QtGui.QStandardItem(icon, ""), QtGui.QStandardItem(node_id)]


made = 0
patient = 0
series_items = []
root = model.invisibleRootItem()
scene_row = row("Scene")
root.appendRow(scene_row)
while made < count:
    patient_row = row("Patient %d" % patient)
    scene_row[0].appendRow(patient_row)
    made += 1
    for study in range(3):
        if made >= count:
            break
        study_row = row("Study %d" % study)
        patient_row[0].appendRow(study_row)
        made += 1
        for series in range(32):
            if made >= count:
                break
            series_row = row("Series %d of study %d" % (series, study), "vtkKSDLScalarVolumeNode%d" % made)
            study_row[0].appendRow(series_row)
            series_items.append(series_row[0])
            made += 1
    patient += 1
view.setModel(model)
view.expandToDepth(4)
settle()


def drawn():
    """Handles the pending events: the update requests they make draw the
    window (one pass handles what the next has posted)."""
    settle()


item = series_items[1]
drawn()
renames = 20
start = time.perf_counter()
for i in range(renames):
    item.setText("Renamed %d" % i)
    drawn()
print("rename-script: %.3f ms" % (1000 * (time.perf_counter() - start) / renames), flush=True)

edits = 10
total = 0.0
for i in range(edits):
    index = item.index()
    view.setCurrentIndex(index)
    view.edit(index)
    settle()
    editors = [e for e in view.viewport().findChildren(QtWidgets.QLineEdit) if e.isVisible()]
    if len(editors) != 1:
        raise SystemExit("the view's editor did not open")
    editors[0].setText("Edited %d" % i)
    start = time.perf_counter()
    qapp.sendEvent(editors[0], QtGui.QKeyEvent(QtCore.QEvent.KeyPress, QtCore.Qt.Key_Return, QtCore.Qt.NoModifier))
    drawn()
    total += time.perf_counter() - start
    assert item.text() == "Edited %d" % i, item.text()
print("rename-editor: %.3f ms" % (1000 * total / edits), flush=True)

view.collapseAll()
drawn()
start = time.perf_counter()
view.expandToDepth(4)
drawn()
print("expand-all: %.3f ms" % (1000 * (time.perf_counter() - start)), flush=True)
sys.stdout.flush()
os._exit(0)
