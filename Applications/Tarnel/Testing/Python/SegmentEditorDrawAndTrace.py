"""Run by the program test: outlining and tracing with the mouse. Opens the
Segment Editor, checks its fourteen effect buttons in their order, adds a
segment, picks Draw, clicks the corners of an outline in the red slice view
and double-clicks; then picks Level tracing, moves the pointer over the
volume and clicks. Checks the voxels each leaves in the segment against what
the outline and the intensities under the pointer give, and that Undo takes
each out again. Writes drawn.png and done.txt into the folder named by
TARNEL_PROGRAM_TEST_OUTPUT. A failed check raises, which ends the run with
status 1."""
import os

import numpy
import tarnel
import tarnel.util
import vtk
from PyQt5 import QtCore, QtWidgets
from vtk.util import numpy_support
from programtest import child, childOfClass, mouse, settle, start

output, scene, window = start()

tarnel.util.selectModule("SegmentEditor")
settle(50)
editor = tarnel.modules.segmenteditor.widgetRepresentation().editor()
order = ["Threshold", "Paint", "Draw", "Erase", "Level tracing", "Grow from seeds", "Fill between slices", "Margin",
         "Hollow", "Smoothing", "Scissors", "Islands", "Logical operators", "Mask volume"]
buttons = [b for b in editor.findChildren(QtWidgets.QToolButton) if b.objectName() in order and b.isVisible()]
# The buttons as the user sees them: row by row, left to right.
buttons.sort(key=lambda b: (b.mapToGlobal(QtCore.QPoint(0, 0)).y(), b.mapToGlobal(QtCore.QPoint(0, 0)).x()))
assert [b.objectName() for b in buttons] == order, [b.objectName() for b in buttons]

child(QtWidgets.QPushButton, "AddSegmentButton").click()
settle()
segmentationNode = scene.GetFirstNodeByClass("vtkKSDLSegmentationNode")
segment = segmentationNode.GetSegmentation().GetNthSegment(0)
volume = scene.GetFirstNodeByClass("vtkKSDLScalarVolumeNode")
sliceNode = scene.GetNodeByID("vtkKSDLSliceNodeRed")
redWidget = childOfClass("qKSDLSliceWidget", "qKSDLSliceWidgetRed")
view = child(QtWidgets.QWidget, "VTKWidget", parent=redWidget)


def segmentVoxels():
    """The segment's voxels as a set of volume indices (i, j, k)."""
    labelmap = segment.GetRepresentation("Binary labelmap")
    if labelmap is None or labelmap.GetPointData().GetScalars() is None:
        return set()
    extent = labelmap.GetExtent()
    values = numpy_support.vtk_to_numpy(labelmap.GetPointData().GetScalars()).reshape(
        extent[5] - extent[4] + 1, extent[3] - extent[2] + 1, extent[1] - extent[0] + 1)
    toWorld = vtk.vtkMatrix4x4()
    labelmap.GetImageToWorldMatrix(toWorld)
    rasToIjk = vtk.vtkMatrix4x4()
    volume.GetRASToIJKMatrix(rasToIjk)
    result = set()
    for k, j, i in zip(*numpy.nonzero(values == segment.GetLabelValue())):
        ras = toWorld.MultiplyPoint((i + extent[0], j + extent[2], k + extent[4], 1.0))
        result.add(tuple(int(round(v)) for v in rasToIjk.MultiplyPoint(ras)[:3]))
    return result


def viewToIjk(point):
    """The volume index (floats) under a view pixel (widget coordinates)."""
    ras = sliceNode.GetXYToRAS().MultiplyPoint((point.x(), view.height() - 1 - point.y(), 0.0, 1.0))
    rasToIjk = vtk.vtkMatrix4x4()
    volume.GetRASToIJKMatrix(rasToIjk)
    return rasToIjk.MultiplyPoint(ras)[:3]


def click(point, double=False):
    mouse(view, QtCore.QEvent.MouseMove, point, QtCore.Qt.NoButton, QtCore.Qt.NoButton)
    mouse(view, QtCore.QEvent.MouseButtonPress, point, QtCore.Qt.LeftButton, QtCore.Qt.LeftButton)
    mouse(view, QtCore.QEvent.MouseButtonRelease, point, QtCore.Qt.LeftButton, QtCore.Qt.NoButton)
    if double:
        mouse(view, QtCore.QEvent.MouseButtonDblClick, point, QtCore.Qt.LeftButton, QtCore.Qt.LeftButton)
        mouse(view, QtCore.QEvent.MouseButtonRelease, point, QtCore.Qt.LeftButton, QtCore.Qt.NoButton)
    settle(5)


def undo():
    child(QtWidgets.QToolButton, "UndoButton").click()
    settle(20)


# Draw: five corners, the last double-clicked.
draw = child(QtWidgets.QToolButton, "Draw")
draw.click()
settle()
assert editor.activeEffect().name == "Draw"
centre = QtCore.QPoint(view.width() // 2, view.height() // 2)
corners = [centre + QtCore.QPoint(dx, dy) for dx, dy in ((-60, -40), (50, -50), (70, 30), (0, 10), (-40, 60))]
for corner in corners[:-1]:
    click(corner)
click(corners[-1], double=True)
settle(30)
assert window.grab().save(os.path.join(output, "drawn.png"))
drawn = segmentVoxels()
# Every voxel centre of the slice inside the outline, by the even-odd rule
# (in the volume's index axes across the view; the third is the slice's).
polygon = [viewToIjk(c) for c in corners]
across = min(range(3), key=lambda a: max(p[a] for p in polygon) - min(p[a] for p in polygon))
u, v = [a for a in range(3) if a != across]
sliceIndex = int(round(polygon[0][across]))
expected = set()
for j in range(int(min(p[v] for p in polygon)) - 1, int(max(p[v] for p in polygon)) + 2):
    for i in range(int(min(p[u] for p in polygon)) - 1, int(max(p[u] for p in polygon)) + 2):
        inside = False
        for a in range(len(polygon)):
            xa, ya, xb, yb = polygon[a][u], polygon[a][v], polygon[a - 1][u], polygon[a - 1][v]
            if (ya > j) != (yb > j) and i < (xb - xa) * (j - ya) / (yb - ya) + xa:
                inside = not inside
        if inside:
            voxel = [0, 0, 0]
            voxel[u], voxel[v], voxel[across] = i, j, sliceIndex
            expected.add(tuple(voxel))
assert len(expected) > 100, len(expected)
assert drawn == expected, (len(drawn), len(expected), len(drawn ^ expected))
undo()
assert segmentVoxels() == set(), len(segmentVoxels())

# Level tracing: the pointer's intensity level, connected in the slice.
trace = child(QtWidgets.QToolButton, "Level tracing")
trace.click()
settle()
assert editor.activeEffect().name == "Level tracing"
point = centre + QtCore.QPoint(-10, 5)
mouse(view, QtCore.QEvent.MouseMove, point, QtCore.Qt.NoButton, QtCore.Qt.NoButton)
settle(10)
click(point)
traced = segmentVoxels()
image = volume.GetImageData()
dims = image.GetDimensions()
voxels = numpy_support.vtk_to_numpy(image.GetPointData().GetScalars()).reshape(dims[2], dims[1], dims[0])
seed = tuple(int(round(c)) for c in viewToIjk(point))
level = voxels[seed[2], seed[1], seed[0]]
region, front = {seed}, [seed]
while front:
    voxel = front.pop()
    for axis in (u, v):
        for step in (-1, 1):
            n = list(voxel)
            n[axis] += step
            n = tuple(n)
            if 0 <= n[axis] < dims[axis] and n not in region and voxels[n[2], n[1], n[0]] >= level:
                region.add(n)
                front.append(n)
assert traced == region, (len(traced), len(region), len(traced ^ region))
undo()
assert segmentVoxels() == set(), len(segmentVoxels())

with open(os.path.join(output, "done.txt"), "w") as f:
    f.write("drawn, traced and undone\n")
