"""Run by the program test: a user places a markups type that a module adds
(the example module's "Test Line") and shows direction markers. Presses the
markups tool bar's "Test Line" button and clicks two points into the red
slice view; checks a test line with those two points was made (named from
its prefix, measured, listed in the Markups panel with its options section
shown) and that the example's classes reach Python through tarnel. Then
turns on the line's direction markers in the panel's display section and
checks the slice view shows them: beside the line, at the wide end of a
marker, the line's colour shows. Before that, checks the test line's middle
point is drawn half-way between the clicks. Writes testline.png and done.txt into the
folder named by TARNEL_PROGRAM_TEST_OUTPUT. A failed check raises, which
ends the run with status 1."""
import math
import os

import tarnel
from PyQt5 import QtCore, QtWidgets
from programtest import childOfClass, mouse, settle, start

output, scene, window = start()
assert scene.GetNodesByClass("vtkKSDLScalarVolumeNode").GetNumberOfItems() == 1, "the volume is not loaded"

# The example's classes are in the package.
assert tarnel.vtkKSDLMarkupsTestLineNode and tarnel.vtkTarnelTemplateKeyLogic and tarnel.vtkTarnelTestLineWidget

# The Markups panel is open while the user places (the views keep their size).
tarnel.util.selectModule("Markups")
settle()
toolBar = [t for t in window.findChildren(QtWidgets.QToolBar) if t.objectName() == "MarkupsToolBar"][0]
toolBar.setVisible(True)
settle()
button = [b for b in toolBar.findChildren(QtWidgets.QPushButton) if b.objectName() == "CreateTestLinePushButton"]
assert button, "no Test Line button on the markups tool bar"
button[0].click()
settle()

redWidget = childOfClass("qKSDLSliceWidget", "qKSDLSliceWidgetRed")
view = [w for w in redWidget.findChildren(QtWidgets.QWidget) if w.objectName() == "VTKWidget"][0]


def click(pos):
    mouse(view, QtCore.QEvent.MouseMove, pos, QtCore.Qt.NoButton, QtCore.Qt.NoButton)
    settle(2)
    mouse(view, QtCore.QEvent.MouseButtonPress, pos, QtCore.Qt.LeftButton, QtCore.Qt.LeftButton)
    mouse(view, QtCore.QEvent.MouseButtonRelease, pos, QtCore.Qt.LeftButton, QtCore.Qt.NoButton)
    settle(5)


centre = QtCore.QPoint(view.width() // 2, view.height() // 2)
first = centre + QtCore.QPoint(-90, 0)
second = centre + QtCore.QPoint(90, 0)
click(first)
click(second)
lines = scene.GetNodesByClass("vtkKSDLMarkupsTestLineNode")
assert lines.GetNumberOfItems() == 1, lines.GetNumberOfItems()
line = lines.GetItemAsObject(0)
assert line.GetName().startswith("TL"), line.GetName()
assert line.GetNumberOfDefinedControlPoints() == 2, line.GetNumberOfDefinedControlPoints()
a, b = [0.0, 0.0, 0.0], [0.0, 0.0, 0.0]
line.GetNthControlPointPositionWorld(0, a)
line.GetNthControlPointPositionWorld(1, b)
length = line.GetMeasurement("length").GetValue()
assert abs(length - math.dist(a, b)) < 1e-6, (length, a, b)

# The Markups panel shows the type's options section for it.
sections = [w for w in window.findChildren(QtWidgets.QWidget) if w.objectName() == "lineTestCollapsibleButton"]
assert any(s.isVisible() for s in sections), "no Test Line Settings section in the Markups panel"

# The test line's representation draws its middle point in the slice view,
# half-way between the clicks, in the colour of the active control points.
line.GetMarkupsDisplayNode().SetActiveColor(1.0, 0.0, 1.0)
settle(10)
shot = view.grab().toImage()
ratio = shot.width() / view.width()
middle = [shot.pixelColor(round((centre.x() + dx) * ratio), round((centre.y() + dy) * ratio))
          for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
assert any(c.red() > 200 and c.green() < 80 and c.blue() > 200 for c in middle), \
    "no middle point in the slice view: %s" % [c.name() for c in middle]

# The 3D view draws the test line too, with its middle point's sphere: the
# points' colour shows around the end points and around the middle of the
# line, far more there than a quarter along it, where only the line is.
displayNode = line.GetMarkupsDisplayNode()
displayNode.SetSelectedColor(0.0, 1.0, 0.0)
displayNode.SetPropertiesLabelVisibility(False)
displayNode.SetPointLabelsVisibility(False)
threeD = tarnel.app.layoutManager().threeDWidget(0).threeDView()
threeD.resetFocalPoint()
settle(10)
threeD.forceRender()
settle(10)
renderer = threeD.renderWindow().GetRenderers().GetFirstRenderer()
shot3D = threeD.grab().toImage()
shot3D.save(os.path.join(output, "testline3d.png"))


def greenAround(world, half=7):
    renderer.SetWorldPoint(world[0], world[1], world[2], 1.0)
    renderer.WorldToDisplay()
    dx, dy, _ = renderer.GetDisplayPoint()
    # Display coordinates count up from the bottom, image rows down from the top.
    x, y = dx, shot3D.height() - 1 - dy
    count = 0
    for i in range(-half, half + 1):
        for j in range(-half, half + 1):
            c = shot3D.pixelColor(round(x + i), round(y + j))
            if c.green() > 120 and c.red() < 90 and c.blue() < 90:
                count += 1
    return count


middlePoint = [(a[i] + b[i]) / 2 for i in range(3)]
quarterPoint = [a[i] + (b[i] - a[i]) / 4 for i in range(3)]
atEnd, atMiddle, atQuarter = greenAround(a), greenAround(middlePoint), greenAround(quarterPoint)
assert atEnd > 10, "the test line's points are not drawn in the 3D view (%d)" % atEnd
assert atMiddle > 10 and atMiddle > 2 * atQuarter, \
    "no middle point in the 3D view (%d around the middle, %d along the line)" % (atMiddle, atQuarter)

# Direction markers: the user opens the display section's "Direction Markers"
# group and checks "Show Direction Markers:".
box = [w for w in window.findChildren(QtWidgets.QCheckBox) if w.objectName() == "LineDirectionVisibilityCheckBox"][0]
parent = box.parentWidget()
while parent is not None:
    if parent.property("collapsed") is True:
        parent.setProperty("collapsed", False)
    if isinstance(parent, QtWidgets.QGroupBox) and parent.isCheckable() and not parent.isChecked():
        parent.setChecked(True)
    parent = parent.parentWidget()
settle()
assert box.isVisible(), "the direction markers check box is not shown"
display = line.GetMarkupsDisplayNode()
display.SetSelectedColor(1.0, 1.0, 0.0)
display.SetPropertiesLabelVisibility(False)
display.SetPointLabelsVisibility(False)
box.click()
settle(30)
assert display.GetLineDirectionVisibility(), "the check box did not show the markers"

image = view.grab().toImage()
window.grab().save(os.path.join(output, "testline.png"))


# The grabbed image may be scaled from the widget's pixels.
scale = image.width() / view.width()


def yellow(x, y):
    c = image.pixelColor(round(x), round(y))
    return c.red() > 180 and c.green() > 180 and c.blue() < 100


def thickness(x, y):
    """Rows of yellow pixels in column x around row y."""
    if not yellow(x, y):
        return 0
    top = bottom = y
    while yellow(x, top - 1) and y - top < 30:
        top -= 1
    while yellow(x, bottom + 1) and bottom - y < 30:
        bottom += 1
    return bottom - top + 1


# The line runs along the row of the clicks; markers are thicker than the
# line (looked for away from the end points' glyphs and the middle point's).
y = round(first.y() * scale)
line = min(thickness(x, y) for x in range(round((centre.x() + 20) * scale), round((centre.x() + 30) * scale)))
assert line > 0, "the line is not drawn"
columns = [x for x in range(round((first.x() + 20) * scale), round((second.x() - 20) * scale))
           if abs(x - centre.x() * scale) > 15]
thickest = max(thickness(x, y) for x in columns)
assert thickest >= line + 4, "no direction marker thicker than the line (%d, the line %d)" % (thickest, line)
with open(os.path.join(output, "done.txt"), "w") as done:
    done.write("done\n")
