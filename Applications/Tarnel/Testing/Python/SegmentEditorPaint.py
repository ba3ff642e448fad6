"""Run by the program test: a user's first segmentation. Selects the Segment
Editor module through the module selector, adds a segment, picks Paint and
drags across the red slice view with the left button, then presses Undo.
Checks that the segment holds voxels under the stroke after the drag and
none after Undo, that Erase and Scissors take voxels out, then that the Segmentations panel's Edit opens another
segmentation in the editor. Writes painted.png (the window after the stroke) and
done.txt into the folder named by TARNEL_PROGRAM_TEST_OUTPUT. A failed
check raises, which ends the run with status 1."""
import math
import os

import tarnel
import tarnel.util
import vtk
from PyQt5 import QtCore, QtWidgets
from vtk.util import numpy_support
from programtest import childOfClass as child, mouse, settle, start

output, scene, window = start()
# The module selector's menu holds the module's action, as the user sees it.
selector = child("qTarnelModuleSelectorToolBar", kind=QtWidgets.QToolBar)
menu = child("qTarnelModulesMenu", kind=QtWidgets.QMenu)
actions = [a for a in menu.findChildren(QtWidgets.QAction) if a.text() == "Segment Editor"]
actions = actions or [a for a in window.findChildren(QtWidgets.QAction) if a.objectName() == "actionSegmentEditor"]
assert actions, "no Segment Editor action in the module selector"
actions[0].trigger()
settle(50)
panel = child("qTarnelSegmentEditorModuleWidget", "SegmentEditorModuleWidget")
assert panel.isVisible()
editor = child("qKSDLSegmentEditorWidget")

child("QPushButton", "AddSegmentButton", QtWidgets.QPushButton).click()
settle()
segmentations = scene.GetNodesByClass("vtkKSDLSegmentationNode")
assert segmentations.GetNumberOfItems() == 1, segmentations.GetNumberOfItems()
segmentationNode = segmentations.GetItemAsObject(0)
segmentation = segmentationNode.GetSegmentation()
assert segmentation.GetNumberOfSegments() == 1
segment = segmentation.GetNthSegment(0)

paint = child("QToolButton", "Paint", QtWidgets.QToolButton)
paint.click()
settle()
assert paint.isChecked()

# The red view's render widget receives the mouse as the window system
# delivers it.
redWidget = child("qKSDLSliceWidget", "qKSDLSliceWidgetRed")
view = [w for w in redWidget.findChildren(QtWidgets.QWidget) if w.objectName() == "VTKWidget"][0]
centre = QtCore.QPoint(view.width() // 2, view.height() // 2)
stroke = [centre + QtCore.QPoint(4 * i - 60, i - 15) for i in range(31)]


def send(kind, pos, buttons):
    mouse(view, kind, pos, QtCore.Qt.LeftButton, buttons)


def drag(points):
    send(QtCore.QEvent.MouseMove, points[0], QtCore.Qt.NoButton)
    send(QtCore.QEvent.MouseButtonPress, points[0], QtCore.Qt.LeftButton)
    for point in points[1:]:
        send(QtCore.QEvent.MouseMove, point, QtCore.Qt.LeftButton)
        settle(2)
    send(QtCore.QEvent.MouseButtonRelease, points[-1], QtCore.Qt.NoButton)
    settle(30)


drag(stroke)
assert window.grab().save(os.path.join(output, "painted.png"))


def labelmapVoxels():
    labelmap = segment.GetRepresentation("Binary labelmap")
    if labelmap is None or labelmap.GetPointData().GetScalars() is None:
        return labelmap, None
    values = numpy_support.vtk_to_numpy(labelmap.GetPointData().GetScalars())
    return labelmap, values == segment.GetLabelValue()


labelmap, painted = labelmapVoxels()
assert painted is not None and painted.sum() > 0, "nothing painted"

# The voxels under the stroke's points (display to slice-node XY, y up) are
# in the segment.
sliceNode = scene.GetNodeByID("vtkKSDLSliceNodeRed")


def underStroke(points):
    """How many of the points lie on voxels of the segment."""
    labelmap, painted = labelmapVoxels()
    if painted is None:
        return 0
    xyToRas = sliceNode.GetXYToRAS()
    worldToImage = vtk.vtkMatrix4x4()
    labelmap.GetWorldToImageMatrix(worldToImage)
    extent = labelmap.GetExtent()
    dims = [extent[1] - extent[0] + 1, extent[3] - extent[2] + 1, extent[5] - extent[4] + 1]
    under = 0
    for point in points:
        xy = (point.x(), view.height() - 1 - point.y(), 0.0, 1.0)
        ras = xyToRas.MultiplyPoint(xy)
        ijk = [int(round(v)) for v in worldToImage.MultiplyPoint(ras)[:3]]
        offset = [ijk[a] - extent[2 * a] for a in range(3)]
        assert all(0 <= offset[a] < dims[a] for a in range(3)), (ijk, extent)
        index = offset[0] + dims[0] * (offset[1] + dims[1] * offset[2])
        under += 1 if painted[index] else 0
    return under


checked = stroke[5:-5:5]
assert underStroke(checked) == len(checked), "stroke points painted: %d of %d" % (underStroke(checked), len(checked))

undo = child("QToolButton", "UndoButton", QtWidgets.QToolButton)
assert undo.isEnabled()
undo.click()
settle(20)
labelmap, painted = labelmapVoxels()
assert painted is None or painted.sum() == 0, "undo left %d voxels" % painted.sum()

# Paint again; Erase along the stroke's first half takes those voxels out
# and leaves the rest.
paint.click()
settle()
drag(stroke)
painted = labelmapVoxels()[1].sum()
erase = child("QToolButton", "Erase", QtWidgets.QToolButton)
erase.click()
settle()
assert erase.isChecked()
drag(stroke[:15])
assert underStroke(stroke[2:10:2]) == 0, "erased stroke points still in the segment"
assert underStroke(stroke[22:-3:3]) == len(stroke[22:-3:3]), "Erase took points it did not cross"
erased = labelmapVoxels()[1].sum()
assert 0 < erased < painted, (erased, painted)

# Scissors (erase inside, free form) around the rest of the stroke: nothing
# is left inside the outline.
scissors = child("QToolButton", "Scissors", QtWidgets.QToolButton)
scissors.click()
settle()
assert scissors.isChecked()
middle = stroke[23]
outline = [middle + QtCore.QPoint(int(45 * math.cos(t * math.pi / 12)), int(25 * math.sin(t * math.pi / 12)))
           for t in range(25)]
drag(outline)
assert underStroke(stroke[22:-3:3]) == 0, "Scissors left points inside the outline"
cut = labelmapVoxels()[1]
assert cut is None or cut.sum() < erased, (cut.sum(), erased)
# The Segmentations panel's Edit opens another segmentation in this editor.
other = scene.AddNewNodeByClass("vtkKSDLSegmentationNode", "Other")
other.CreateDefaultDisplayNodes()
other.GetSegmentation().AddEmptySegment("other")
tarnel.util.selectModule("Segmentations")
settle()
tarnel.modules.segmentations.widgetRepresentation().selectSegmentationNode(other)
settle()
child("QToolButton", "toolButton_Edit", QtWidgets.QToolButton).click()
settle(40)
editorPanel = tarnel.modules.segmenteditor.widgetRepresentation()
assert editorPanel.isEntered
assert editorPanel.editor().segmentationNode().GetID() == other.GetID(), editorPanel.editor().segmentationNode().GetName()

with open(os.path.join(output, "done.txt"), "w") as f:
    f.write("painted and undone\n")
