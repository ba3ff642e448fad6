"""Run by bench_tree.py inside the program (main window shown, 1400 x 900,
the Data module open): makes a DICOM-like hierarchy of TREE_ITEMS items
(patients, each with three studies of 32 series; every series is a 16^3
volume shown in the slice views, every eighth series a point list of 5
points instead when TREE_MARKUPS=1), then times, each drawn (the pending
events handled, which draws the window):
  rename-script  a series node renamed by node.SetName (the mean of 20)
  rename-editor  a series renamed through the tree's editor: the editor
                 opened on its name cell, the text typed, Return pressed
                 (the mean of 10)
  expand-all     the tree collapsed, then expanded through its scene menu
                 ("Expand tree to level..." 4), as a user does
  window-repaint the text of a label in the main window's status bar set
                 (the mean of 20): what any change drawn in that window costs
and counts the compositions of the main window with its OpenGL views that
the script renames bring (rename-compositions, per rename).
With TREE_OWN_WINDOW=1 the tree is moved into a window of its own (400 x
800, beside the main window) first: what the tree itself costs, without the
main window's views. Every repaint of a window that holds OpenGL views has
Qt compose the whole window again with them, which under software OpenGL
costs milliseconds whatever changed; the module panel has a window of its
own, whose repaints need no such composition.
Prints "<case>: <ms> ms"."""
import os
import sys
import time

import numpy
import tarnel
import vtk
from PyQt5 import QtCore, QtGui, QtWidgets
from vtk.util import numpy_support

count = int(os.environ.get("TREE_ITEMS", "2000"))
markups = os.environ.get("TREE_MARKUPS") == "1"
app = tarnel.app
qapp = QtWidgets.QApplication.instance()
window = app.mainWindow()  # the PyQt5 object
window.resize(1400, 900)
window.show()
scene = app.ksdlScene()


def settle():
    for _ in range(3):
        qapp.processEvents()


tarnel.util.selectModule("Data")
settle()
shNode = tarnel.vtkKSDLSubjectHierarchyNode.GetSubjectHierarchyNode(scene)
image = vtk.vtkImageData()
image.SetDimensions(16, 16, 16)
image.AllocateScalars(vtk.VTK_SHORT, 1)
numpy_support.vtk_to_numpy(image.GetPointData().GetScalars())[:] = numpy.arange(4096) % 97
made = 0
series_nodes = []
patient = 0
while made < count:
    patientItem = shNode.CreateHierarchyItem(shNode.GetSceneItemID(), "Patient %d" % patient, "Patient")
    made += 1
    for study in range(3):
        if made >= count:
            break
        studyItem = shNode.CreateHierarchyItem(patientItem, "Study %d" % study, "Study")
        made += 1
        for series in range(32):
            if made >= count:
                break
            name = "Series %d of study %d" % (series, study)
            if markups and series % 8 == 7:
                node = scene.AddNewNodeByClass("vtkKSDLMarkupsFiducialNode", name)
                for k in range(5):
                    node.AddControlPoint(series, k, 0.5 * k)
            else:
                node = scene.AddNewNodeByClass("vtkKSDLScalarVolumeNode", name)
                node.SetOrigin(series, study, patient)
                node.SetAndObserveImageData(image)
            node.CreateDefaultDisplayNodes()
            shNode.SetItemParent(shNode.GetItemByDataNode(node), studyItem)
            series_nodes.append(node)
            made += 1
    patient += 1
settle()

tree = window.findChild(QtWidgets.QTreeView, "SubjectHierarchyTreeView")
if tree is None:
    raise SystemExit("no subject hierarchy tree in the Data module")
if os.environ.get("TREE_OWN_WINDOW") == "1":
    own = QtWidgets.QWidget()
    own.resize(400, 800)
    QtWidgets.QVBoxLayout(own).addWidget(tree)
    own.show()
tree.expandToDepth(4)
settle()
assert shNode.GetNumberOfItems() == count + 1, shNode.GetNumberOfItems()


def drawn():
    """Handles the pending events: the update requests they make draw the
    window (one pass handles what the next has posted)."""
    settle()


# A series near the top, which the tree shows.
node = series_nodes[1]
drawn()
renames = int(os.environ.get("TREE_RENAMES", "20"))
compositions = []
views = [view for view in window.findChildren(QtWidgets.QOpenGLWidget) if view.isVisible()]
if views:
    views[0].aboutToCompose.connect(lambda: compositions.append(1))
start = time.perf_counter()
for i in range(renames):
    node.SetName("Renamed %d" % i)
    drawn()
print("rename-script: %.3f ms" % (1000 * (time.perf_counter() - start) / renames), flush=True)
print("rename-compositions: %.2f per rename" % (len(compositions) / renames), flush=True)

proxy = tree.model()
found = proxy.match(proxy.index(0, 0), QtCore.Qt.DisplayRole, "Renamed %d" % (renames - 1), 1,
                    QtCore.Qt.MatchRecursive | QtCore.Qt.MatchExactly)
assert len(found) == 1, "the renamed series is not in the tree"
index = found[0]
edits = 10
total = 0.0
for i in range(edits):
    tree.setCurrentIndex(index)
    tree.edit(index)
    settle()
    editors = [e for e in tree.viewport().findChildren(QtWidgets.QLineEdit) if e.isVisible()]
    if len(editors) != 1:
        raise SystemExit("the tree's editor did not open")
    editor = editors[0]
    editor.setText("Edited %d" % i)
    start = time.perf_counter()
    qapp.sendEvent(editor, QtGui.QKeyEvent(QtCore.QEvent.KeyPress, QtCore.Qt.Key_Return, QtCore.Qt.NoModifier))
    drawn()
    total += time.perf_counter() - start
    assert node.GetName() == "Edited %d" % i, node.GetName()
    index = proxy.match(proxy.index(0, 0), QtCore.Qt.DisplayRole, "Edited %d" % i, 1,
                        QtCore.Qt.MatchRecursive | QtCore.Qt.MatchExactly)[0]
print("rename-editor: %.3f ms" % (1000 * total / edits), flush=True)

tree.collapseAll()
drawn()
scene_menu = tree.findChild(QtWidgets.QMenu, "sceneMenuTreeView")
timer_result = {}


def choose_depth():
    """While the scene menu is open: its "Expand tree to level..." entry,
    level 4."""
    for action in scene_menu.actions():
        if action.isVisible() and action.menu() and action.text().startswith("Expand tree to level"):
            for depth in action.menu().actions():
                if depth.text() == "4":
                    scene_menu.close()
                    start = time.perf_counter()
                    depth.trigger()
                    drawn()
                    timer_result["ms"] = 1000 * (time.perf_counter() - start)
                    return
    scene_menu.close()


QtCore.QTimer.singleShot(300, choose_depth)
# A right click below the last row opens the scene menu.
viewport = tree.viewport()
point = QtCore.QPoint(viewport.width() // 2, viewport.height() - 5)
qapp.sendEvent(viewport, QtGui.QContextMenuEvent(QtGui.QContextMenuEvent.Mouse, point, viewport.mapToGlobal(point)))
settle()
if "ms" not in timer_result:
    raise SystemExit("the scene menu offered no expand entry")
shown = 0
row = tree.indexAt(QtCore.QPoint(5, 5))
while row.isValid():
    shown += 1
    row = tree.indexBelow(row)
print("expand-all: %.3f ms (%d rows)" % (timer_result["ms"], shown), flush=True)

label = QtWidgets.QLabel("-", window.statusBar())
label.show()
drawn()
repaints = 20
start = time.perf_counter()
for i in range(repaints):
    label.setText("%d" % i)
    drawn()
print("window-repaint: %.3f ms" % (1000 * (time.perf_counter() - start) / repaints), flush=True)
sys.stdout.flush()
os._exit(0)
