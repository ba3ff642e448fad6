"""Run by the main window's program test, with a volume on the command line:
a node renamed from a script while the Data module shows it in its tree is
drawn once, the tree's row alone: one pass that paints and flushes the main
window, one paint of the tree's viewport over the renamed row, no view
rendered and no composition of the main window with its views (the module
panel has a window of its own), and the screen shows the new name as the
tree drew it. A failed check raises, which ends the run with status 1;
"rename repaint ok" is printed at the end."""
import collections

import tarnel
import tarnel.util
import vtk
from PyQt5 import QtCore, QtWidgets
from programtest import child, settle

app = tarnel.app
qapp = QtWidgets.QApplication.instance()
scene = app.ksdlScene()
window = app.mainWindow()
window.resize(1400, 900)
settle()
tarnel.util.selectModule("Data")
settle(milliseconds=200)

# A patient with a study of series, each a volume of its own.
shNode = tarnel.vtkKSDLSubjectHierarchyNode.GetSubjectHierarchyNode(scene)
patient = shNode.CreateHierarchyItem(shNode.GetSceneItemID(), "Patient", "Patient")
study = shNode.CreateHierarchyItem(patient, "Study", "Study")
image = vtk.vtkImageData()
image.SetDimensions(4, 4, 4)
image.AllocateScalars(vtk.VTK_SHORT, 1)
series = []
for number in range(12):
    node = scene.AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Series %d" % number)
    node.SetAndObserveImageData(image)
    node.CreateDefaultDisplayNodes()
    shNode.SetItemParent(shNode.GetItemByDataNode(node), study)
    series.append(node)
tree = child(QtWidgets.QTreeView, "SubjectHierarchyTreeView", visible=True)
tree.expandAll()
settle(milliseconds=300)


class Counter(QtCore.QObject):
    """The paints of the main window's widgets, with the painted regions in
    the tree viewport's coordinates, and the main window's update requests."""

    def __init__(self):
        super().__init__()
        self.paints = collections.Counter()
        self.region = QtCore.QRect()
        self.updates = 0

    def eventFilter(self, receiver, event):
        if event.type() == QtCore.QEvent.Paint and isinstance(receiver, QtWidgets.QWidget) \
                and receiver.window() is window:
            self.paints[receiver.metaObject().className() + " " + receiver.objectName()] += 1
            rect = event.region().boundingRect().translated(receiver.mapTo(tree.viewport(), QtCore.QPoint()))
            self.region = self.region.united(rect)
        elif event.type() == QtCore.QEvent.UpdateRequest and receiver is window:
            self.updates += 1
        return False


views = [view for view in window.findChildren(QtWidgets.QOpenGLWidget) if view.isVisible()]
assert len(views) >= 4, len(views)
compositions = []
views[0].aboutToCompose.connect(lambda: compositions.append(1))
renders = []
layout = app.layoutManager()
renderWindows = [layout.sliceWidget(name).sliceView().renderWindow() for name in ("Red", "Yellow", "Green")]
renderWindows.append(layout.threeDWidget(0).threeDView().renderWindow())
for renderWindow in renderWindows:
    renderWindow.AddObserver("StartEvent", lambda *unused: renders.append(1))

node = series[3]
proxy = tree.model()


def row(name):
    found = proxy.match(proxy.index(0, 0), QtCore.Qt.DisplayRole, name, 1,
                        QtCore.Qt.MatchRecursive | QtCore.Qt.MatchExactly)
    assert len(found) == 1, name
    return found[0]


index = row("Series 3")
rowRect = tree.visualRect(index)
assert tree.viewport().rect().contains(rowRect), "the renamed series is not in the viewport"
counter = Counter()
qapp.installEventFilter(counter)


def cleared():
    counter.paints.clear()
    counter.region = QtCore.QRect()
    counter.updates = 0
    del compositions[:]
    del renders[:]


# Wait until the window is quiet (nothing painted or rendered for a while: a
# loaded machine may still be drawing the first frames).
quiet = 0
for _ in range(100):
    cleared()
    settle(milliseconds=100)
    quiet = quiet + 1 if not counter.paints and not counter.updates and not compositions and not renders else 0
    if quiet >= 3:
        break
cleared()
node.SetName("Renamed series")
settle(milliseconds=500)
qapp.removeEventFilter(counter)

assert tree.visualRect(row("Renamed series")).top() == rowRect.top()
assert counter.updates == 1, counter.updates
assert dict(counter.paints) == {"QWidget qt_scrollarea_viewport": 1}, dict(counter.paints)
assert counter.region.top() == rowRect.top() and counter.region.height() == rowRect.height(), \
    (counter.region, rowRect)
assert not compositions, "the main window was composed with its views %d times" % len(compositions)
assert not renders, "%d views rendered" % len(renders)

# What the screen shows of the row is what the tree drew.
shown = rowRect.adjusted(0, 0, 0, 0)
shown.setLeft(0)
shown.setRight(tree.viewport().width() - 1)
origin = tree.viewport().mapToGlobal(shown.topLeft())
onScreen = qapp.primaryScreen().grabWindow(0, origin.x(), origin.y(), shown.width(), shown.height()).toImage()
drawn = tree.viewport().grab(shown).toImage()
assert onScreen.convertToFormat(drawn.format()) == drawn, "the screen does not show the renamed row"
print("rename repaint ok", flush=True)
