"""Run by the program test: a user measures a distance on a loaded volume.
Shows the markups tool bar, presses its line button and clicks two points
into the red slice view; checks the points lie where the view's
XY-to-RAS matrix puts those pixels (within half a pixel), that the Markups
panel's table lists them and its measurements show the line's length. Then
drags the second point with the mouse (the table and the length follow),
locks the line (a drag no longer moves it), saves it as a .mrk.json file
and reads it back. Writes placed.png (the window after the clicks),
dragged.png (after the drag) and done.txt into the folder named by
TARNEL_PROGRAM_TEST_OUTPUT. A failed check raises, which ends the run with
status 1."""
import math
import os
import re

import tarnel
import vtk
from PyQt5 import QtCore, QtWidgets
from programtest import childOfClass as child, mouse, settle, start

output, scene, window = start()
app = tarnel.app
assert scene.GetNodesByClass("vtkKSDLScalarVolumeNode").GetNumberOfItems() == 1, "the volume is not loaded"

# The tool bar's line button makes a line and starts placing it.
toolBar = [t for t in window.findChildren(QtWidgets.QToolBar) if t.objectName() == "MarkupsToolBar"]
assert toolBar, "no markups tool bar in the main window"
toolBar = toolBar[0]
toolBar.setVisible(True)
settle()
lineButton = [b for b in toolBar.findChildren(QtWidgets.QPushButton) if b.objectName() == "CreateLinePushButton"]
assert lineButton, "no line button on the markups tool bar"
lineButton[0].click()
settle()
lines = scene.GetNodesByClass("vtkKSDLMarkupsLineNode")
assert lines.GetNumberOfItems() == 1, lines.GetNumberOfItems()
line = lines.GetItemAsObject(0)
interaction = scene.GetNodeByID("vtkKSDLInteractionNodeSingleton")
assert interaction.GetCurrentInteractionMode() == interaction.Place, interaction.GetCurrentInteractionMode()

redWidget = child("qKSDLSliceWidget", "qKSDLSliceWidgetRed")
view = [w for w in redWidget.findChildren(QtWidgets.QWidget) if w.objectName() == "VTKWidget"][0]
sliceNode = scene.GetNodeByID("vtkKSDLSliceNodeRed")


def send(kind, pos, button, buttons):
    mouse(view, kind, pos, button, buttons)


def click(pos):
    send(QtCore.QEvent.MouseMove, pos, QtCore.Qt.NoButton, QtCore.Qt.NoButton)
    settle(2)
    send(QtCore.QEvent.MouseButtonPress, pos, QtCore.Qt.LeftButton, QtCore.Qt.LeftButton)
    send(QtCore.QEvent.MouseButtonRelease, pos, QtCore.Qt.LeftButton, QtCore.Qt.NoButton)
    settle(5)


def drag(start, end, steps=10):
    send(QtCore.QEvent.MouseMove, start, QtCore.Qt.NoButton, QtCore.Qt.NoButton)
    settle(3)
    send(QtCore.QEvent.MouseButtonPress, start, QtCore.Qt.LeftButton, QtCore.Qt.LeftButton)
    for i in range(1, steps + 1):
        pos = start + (end - start) * (i / steps)
        send(QtCore.QEvent.MouseMove, pos, QtCore.Qt.NoButton, QtCore.Qt.LeftButton)
        settle(2)
    send(QtCore.QEvent.MouseButtonRelease, end, QtCore.Qt.LeftButton, QtCore.Qt.NoButton)
    settle(10)


def ras(pos):
    """World position of the pixel pos of the red view (slice XY has y up)."""
    xy = (pos.x(), view.height() - 1 - pos.y(), 0.0, 1.0)
    return sliceNode.GetXYToRAS().MultiplyPoint(xy)[:3]


def pixel(world):
    """The pixel of the red view that shows the world position."""
    rasToXY = vtk.vtkMatrix4x4()
    rasToXY.DeepCopy(sliceNode.GetXYToRAS())
    rasToXY.Invert()
    xy = rasToXY.MultiplyPoint((world[0], world[1], world[2], 1.0))
    return QtCore.QPoint(round(xy[0]), view.height() - 1 - round(xy[1]))


def point(n):
    p = [0.0, 0.0, 0.0]
    line.GetNthControlPointPositionWorld(n, p)
    return p


def pixelsApart(a, b):
    """Distance of two world positions in pixels of the red view."""
    spacing = sliceNode.GetXYToRAS().MultiplyPoint((1.0, 0.0, 0.0, 0.0))[:3]
    return math.dist(a, b) / math.sqrt(sum(v * v for v in spacing))


centre = QtCore.QPoint(view.width() // 2, view.height() // 2)
first = centre + QtCore.QPoint(-70, 20)
second = centre + QtCore.QPoint(60, -40)
click(first)
click(second)
assert line.GetNumberOfControlPoints() == 2, line.GetNumberOfControlPoints()
for n, pos in enumerate((first, second)):
    apart = pixelsApart(point(n), ras(pos))
    assert apart <= 0.5, "point %d is %.2f pixels off the click" % (n, apart)
# A line of two points is complete: placing ends.
assert interaction.GetCurrentInteractionMode() != interaction.Place
settle(20)
assert window.grab().save(os.path.join(output, "placed.png"))

# The Markups panel lists the points and the length.
tarnel.util.selectModule("Markups")
settle(30)
table = child("QTableWidget", "activeMarkupTableWidget", QtWidgets.QTableWidget)
assert table.rowCount() == 2, table.rowCount()
measurements = child("QLabel", "measurementsLabel", QtWidgets.QLabel)


def tableRow(n):
    """The R, A, S cells of row n as numbers (the last three columns that hold numbers)."""
    numbers = []
    for column in range(table.columnCount()):
        item = table.item(n, column)
        try:
            numbers.append(float(item.text()))
        except (AttributeError, ValueError):
            pass
    return numbers[-3:]


def shownLength():
    """The length the panel shows, and the last digit's worth."""
    text = measurements.text()
    found = re.search(r"length: *(-?[0-9]+)(?:\.([0-9]+))?", text)
    assert found, text
    decimals = len(found.group(2) or "")
    return float(found.group(0).split(":")[1]), 0.5 * 10 ** -decimals + 1e-9


for n in range(2):
    cells = tableRow(n)
    assert len(cells) == 3 and math.dist(cells, point(n)) < 0.03, (cells, point(n))
length = math.dist(point(0), point(1))
shown, tolerance = shownLength()
assert abs(shown - length) <= tolerance, (shown, length)

# A drag of the second point moves it; the table and the length follow
# (the panel took room from the views: the point is found where it is now).
second = pixel(point(1))
target = second + QtCore.QPoint(30, 30)
drag(second, target)
apart = pixelsApart(point(1), ras(target))
assert apart <= 0.5, "the dragged point is %.2f pixels off the mouse" % apart
assert math.dist(tableRow(1), point(1)) < 0.03, (tableRow(1), point(1))
moved = math.dist(point(0), point(1))
assert abs(moved - length) > 1.0, (moved, length)
shown, tolerance = shownLength()
assert abs(shown - moved) <= tolerance, (shown, moved)
assert window.grab().save(os.path.join(output, "dragged.png"))

# A locked line stays where it is.
line.SetLocked(True)
settle()
before = point(1)
drag(target, target + QtCore.QPoint(-40, 25))
assert math.dist(point(1), before) < 1e-9, (point(1), before)

# Saved and read back as a user's file.
path = os.path.join(output, "distance.mrk.json")
assert app.ioManager().saveNodes("MarkupsFile", {"nodeID": line.GetID(), "fileName": path})
saved = [point(0), point(1)]
loaded = vtk.vtkCollection()
assert app.ioManager().loadNodes("MarkupsFile", {"fileName": path}, loaded)
assert loaded.GetNumberOfItems() == 1, loaded.GetNumberOfItems()
copy = loaded.GetItemAsObject(0)
assert copy.GetClassName() == "vtkKSDLMarkupsLineNode", copy.GetClassName()
for n in range(2):
    p = [0.0, 0.0, 0.0]
    copy.GetNthControlPointPositionWorld(n, p)
    assert math.dist(p, saved[n]) < 1e-3, (p, saved[n])
assert copy.GetLocked()
with open(os.path.join(output, "done.txt"), "w") as f:
    f.write("placed, dragged, locked, saved and read\n")
