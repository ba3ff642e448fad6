"""Run by the program test with a real volume on the command line: the
slice views as a user drives them with the mouse and keys. Shift+move puts
the crosshair under the mouse and the other slices jump there; the slice
intersection button draws the other views' lines; the data probe shows the
position and the voxel under the mouse; the toolkit's own keys do nothing.
A failed check raises (status 1); "views ok" is printed at the end."""
import os

import tarnel
from PyQt5 import QtCore, QtGui, QtWidgets
from vtkmodules.util import numpy_support
from vtkmodules.vtkCommonMath import vtkMatrix4x4
from programtest import settle

app = tarnel.app
qapp = QtWidgets.QApplication.instance()
scene = app.ksdlScene()
output = os.environ["TARNEL_PROGRAM_TEST_OUTPUT"]


window = app.mainWindow()
settle(30)
volume = scene.GetNodesByClass("vtkKSDLScalarVolumeNode").GetItemAsObject(0)
assert volume is not None


def renderWidget(name):
    slice = [w for w in window.findChildren(QtWidgets.QWidget) if w.objectName() == "qKSDLSliceWidget" + name][0]
    return [w for w in slice.findChildren(QtWidgets.QWidget)
            if w.metaObject().className() == "ctkVTKOpenGLNativeWidget"][0]


def move(widget, position, modifiers=QtCore.Qt.NoModifier):
    point = QtCore.QPointF(position)
    qapp.sendEvent(widget, QtGui.QEnterEvent(point, point, QtCore.QPointF(widget.mapToGlobal(position))))
    event = QtGui.QMouseEvent(QtCore.QEvent.MouseMove, point, QtCore.Qt.NoButton, QtCore.Qt.NoButton, modifiers)
    qapp.sendEvent(widget, event)
    settle(30)


def rasAt(sliceNode, widget, position):
    """RAS under a widget position: VTK counts rows from the bottom, in device pixels."""
    ratio = widget.devicePixelRatioF()
    x = position.x() * ratio
    y = (widget.height() - 1 - position.y()) * ratio
    xyToRAS = sliceNode.GetXYToRAS()
    return [xyToRAS.GetElement(i, 0) * x + xyToRAS.GetElement(i, 1) * y + xyToRAS.GetElement(i, 3) for i in range(3)]


red = scene.GetNodeByID("vtkKSDLSliceNodeRed")
yellow = scene.GetNodeByID("vtkKSDLSliceNodeYellow")
green = scene.GetNodeByID("vtkKSDLSliceNodeGreen")
crosshair = scene.GetNodeByID("vtkKSDLCrosshairNodedefault")
redWidget = renderWidget("Red")
target = QtCore.QPoint(redWidget.width() // 3, redWidget.height() // 3)

# Shift+move: the crosshair under the mouse, the other slices through it.
expected = rasAt(red, redWidget, target)
move(redWidget, target, QtCore.Qt.ShiftModifier)
position = crosshair.GetCrosshairRAS()
assert all(abs(position[i] - expected[i]) < 1.0 for i in range(3)), (position, expected)
assert abs(yellow.GetSliceOffset() - expected[0]) < 1.0, (yellow.GetSliceOffset(), expected)
assert abs(green.GetSliceOffset() - expected[1]) < 1.0, (green.GetSliceOffset(), expected)

# The data probe: position and voxel under the mouse, against the volume's
# own voxels.
probeAt = QtCore.QPoint(redWidget.width() // 2, redWidget.height() // 2)
move(redWidget, probeAt)
ras = rasAt(red, redWidget, probeAt)
matrix = vtkMatrix4x4()
volume.GetRASToIJKMatrix(matrix)
ijk = [int(round(sum(matrix.GetElement(i, j) * (ras + [1.0])[j] for j in range(4)))) for i in range(3)]
dims = volume.GetImageData().GetDimensions()
voxels = numpy_support.vtk_to_numpy(volume.GetImageData().GetPointData().GetScalars()).reshape(dims[2], dims[1], dims[0])
value = int(voxels[ijk[2], ijk[1], ijk[0]])
probe = window.findChild(QtWidgets.QWidget, "DataProbeInfoWidget")
assert probe is not None, "no data probe in the main window"
texts = [label.text() for label in probe.findChildren(QtWidgets.QLabel) if label.text()]
assert texts[0].startswith("Red  (") and "Axial" in texts[0], texts
assert volume.GetName() in texts, texts
assert "(%d, %d, %d)" % tuple(ijk) in texts, (texts, ijk)
assert str(value) in texts, (texts, value)
with open(os.path.join(output, "probe.txt"), "w") as f:
    f.write("\n".join(texts) + "\n")

# Slice intersections: the tool bar's button draws the yellow and green
# lines in the red view.
toolbar = window.findChild(QtWidgets.QToolBar, "ViewersToolBar")
toggle = [a for a in toolbar.findChildren(QtWidgets.QAction) if a.text() == "Slice intersections" and a.isCheckable()][0]
before = redWidget.grab().toImage()
toggle.trigger()
settle(50)
after = redWidget.grab().toImage()
after.save(os.path.join(output, "intersections.png"))


def colored(image, test):
    count = 0
    for y in range(image.height()):
        for x in range(image.width()):
            if test(QtGui.QColor(image.pixel(x, y))):
                count += 1
    return count


isYellow = lambda c: c.red() > 180 and c.green() > 180 and c.blue() < 90
isGreen = lambda c: c.green() > 150 and c.red() < 120 and c.blue() < 120
assert colored(after, isYellow) > colored(before, isYellow) + 20, "no yellow intersection line"
assert colored(after, isGreen) > colored(before, isGreen) + 20, "no green intersection line"

# The toolkit's own keys (stereo on "3", wireframe, ...) change nothing.
before = redWidget.grab().toImage()
for key, text in ((QtCore.Qt.Key_3, "3"), (QtCore.Qt.Key_W, "w"), (QtCore.Qt.Key_P, "p")):
    qapp.sendEvent(redWidget, QtGui.QKeyEvent(QtCore.QEvent.KeyPress, key, QtCore.Qt.NoModifier, text))
    qapp.sendEvent(redWidget, QtGui.QKeyEvent(QtCore.QEvent.KeyRelease, key, QtCore.Qt.NoModifier, text))
settle(50)
after = redWidget.grab().toImage()
assert colored(after, lambda c: c.red() > 150 and c.blue() > 150 and c.green() < 80) == 0, "magenta after keys"
print("views ok")
