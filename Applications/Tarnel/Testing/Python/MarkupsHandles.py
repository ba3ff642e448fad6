"""Run by the program test with a real volume on the command line: a user
moves a line markup with its interaction handles. Presses the markups tool
bar's "Line" button and clicks two points into the red slice view; in the
Markups panel ticks the handles' "Visibility:" box; the handles appear in
the slice and 3D views. Dragging the tip of the line's first axis arrow in
the red slice view moves both points along that axis by the distance
dragged; dragging the centre grip in the 3D view moves the line in the
plane of the view, the points keeping their distance. Writes
markupshandles.png (the window after the drags, for a look) and done.txt
into the folder named by TARNEL_PROGRAM_TEST_OUTPUT. A failed check raises (status
1)."""
import math
import os

import PythonQt
import tarnel
import tarnel.util
import vtk
from PyQt5 import QtCore, QtWidgets
from programtest import childOfClass, drag, mouse, settle, start, toWidget

output, scene, window = start()
app = tarnel.app
settle(30)
assert scene.GetNodesByClass("vtkKSDLScalarVolumeNode").GetNumberOfItems() == 1, "the volume is not loaded"

# The handle kinds of the markups widgets.
TRANSLATION = 6

tarnel.util.selectModule("Markups")
settle()
toolBar = [t for t in window.findChildren(QtWidgets.QToolBar) if t.objectName() == "MarkupsToolBar"][0]
toolBar.setVisible(True)
settle()
button = [b for b in toolBar.findChildren(QtWidgets.QPushButton) if b.objectName() == "CreateLinePushButton"]
assert button, "no Line button on the markups tool bar"
button[0].click()
settle()

layoutManager = app.layoutManager()
redWidget = layoutManager.sliceWidget("Red")
redView = [w for w in childOfClass("qKSDLSliceWidget", "qKSDLSliceWidgetRed").findChildren(QtWidgets.QWidget)
           if w.objectName() == "VTKWidget"][0]


def click(view, pos):
    mouse(view, QtCore.QEvent.MouseMove, pos, QtCore.Qt.NoButton, QtCore.Qt.NoButton)
    settle(2)
    mouse(view, QtCore.QEvent.MouseButtonPress, pos, QtCore.Qt.LeftButton, QtCore.Qt.LeftButton)
    mouse(view, QtCore.QEvent.MouseButtonRelease, pos, QtCore.Qt.LeftButton, QtCore.Qt.NoButton)
    settle(5)


centre = QtCore.QPoint(redView.width() // 2, redView.height() // 2)
click(redView, centre + QtCore.QPoint(-60, 20))
click(redView, centre + QtCore.QPoint(60, 20))
lines = scene.GetNodesByClass("vtkKSDLMarkupsLineNode")
assert lines.GetNumberOfItems() == 1, lines.GetNumberOfItems()
line = lines.GetItemAsObject(0)
assert line.GetNumberOfDefinedControlPoints() == 2, line.GetNumberOfDefinedControlPoints()
display = line.GetMarkupsDisplayNode()
assert not display.GetHandlesInteractive()
# Placing is over: the mouse now picks and drags.
interaction = scene.GetNodeByID("vtkKSDLInteractionNodeSingleton")
interaction.SetCurrentInteractionMode(interaction.ViewTransform)
settle(10)

# The Markups panel's handles section: the user ticks "Visibility:".
box = [w for w in window.findChildren(QtWidgets.QCheckBox) if w.objectName() == "overallVisibilityCheckBox"]
assert box, "no handles visibility box in the Markups panel"
box = box[0]
parent = box.parentWidget()
while parent is not None:
    if parent.property("collapsed") is True:
        parent.setProperty("collapsed", False)
    parent = parent.parentWidget()
settle()
assert box.isVisible(), "the handles visibility box is not shown"
box.click()
settle(30)
assert display.GetHandlesInteractive(), "the box did not turn the handles on"


def markupsWidget(view):
    """The widget that draws the line in view, from the view's markups manager."""
    managers = vtk.vtkCollection()
    view.getDisplayableManagers(managers)
    found = [managers.GetItemAsObject(i) for i in range(managers.GetNumberOfItems())
             if managers.GetItemAsObject(i).IsA("vtkKSDLMarkupsDisplayableManager")]
    assert len(found) == 1, len(found)
    widget = found[0].GetWidget(display)
    assert widget is not None, "no markups widget for the line"
    return widget


def grip(widget, kind, component):
    """Display position of a drawn handle's grip."""
    world = [0.0, 0.0, 0.0]
    assert widget.GetInteractionWidget().GetHandlePosition(kind, component, world), (kind, component)
    position = [0.0, 0.0]
    widget.WorldToDisplay(world, position)
    return position


def points():
    result = []
    for n in range(2):
        p = [0.0, 0.0, 0.0]
        line.GetNthControlPointPositionWorld(n, p)
        result.append(p)
    return result


# Red slice view: the handles are drawn over the line; drag the tip of the
# first axis arrow 40 pixels further along the arrow.
red = markupsWidget(redWidget.sliceView())
assert red.GetInteractionWidget().GetNumberOfHandles() > 0, "no handles in the red slice view"
tip = grip(red, TRANSLATION, 0)
middle = grip(red, TRANSLATION, 3)
length = math.hypot(tip[0] - middle[0], tip[1] - middle[1])
assert length > 10, length
direction = [(tip[0] - middle[0]) / length, (tip[1] - middle[1]) / length]
start = [tip[0] - 2 * direction[0], tip[1] - 2 * direction[1]]
end = [start[0] + 40 * direction[0], start[1] + 40 * direction[1]]
before = points()
drag(redView, toWidget(redView, start), toWidget(redView, end))
after = points()
moves = [[after[n][i] - before[n][i] for i in range(3)] for n in range(2)]
# Both points by the same vector, along the line (the first axis of a line).
assert math.dist(moves[0], moves[1]) < 1e-6, moves
axis = [before[1][i] - before[0][i] for i in range(3)]
axisLength = math.sqrt(sum(a * a for a in axis))
along = sum(moves[0][i] * axis[i] for i in range(3)) / axisLength
across = math.sqrt(max(0.0, sum(m * m for m in moves[0]) - along * along))
sliceNode = redWidget.ksdlSliceNode()
pixel = math.sqrt(sum(sliceNode.GetXYToRAS().GetElement(i, 0) ** 2 for i in range(3)))
assert across < 1e-6, (moves[0], along)
assert abs(abs(along) - 40 * pixel) <= 1.01 * pixel, (along, 40 * pixel)
tipAfter = grip(red, TRANSLATION, 0)
assert math.hypot(tipAfter[0] - (tip[0] + 40 * direction[0]), tipAfter[1] - (tip[1] + 40 * direction[1])) < 1.5

# 3D view: drag the centre grip 30 pixels to the right and 20 up; the line
# moves in the plane of the view and keeps its length.
threeD = layoutManager.threeDWidget(0)
threeDView = threeD.threeDView()
threeDView.resetFocalPoint()
settle(10)
threeDView.forceRender()
settle(10)
view3D = [w for w in PythonQt.toPyQt(threeD).findChildren(QtWidgets.QWidget) if w.objectName() == "VTKWidget"][0]
widget3D = markupsWidget(threeDView)
assert widget3D.GetInteractionWidget().GetNumberOfHandles() > 0, "no handles in the 3D view"
grip3D = grip(widget3D, TRANSLATION, 3)
before = points()
drag(view3D, toWidget(view3D, grip3D), toWidget(view3D, [grip3D[0] + 30, grip3D[1] + 20]))
after = points()
moved = [after[0][i] - before[0][i] for i in range(3)]
assert math.dist([after[1][i] - before[1][i] for i in range(3)], moved) < 1e-6, "the line changed its shape"
assert math.sqrt(sum(m * m for m in moved)) > 1.0, moved
camera = threeDView.renderWindow().GetRenderers().GetFirstRenderer().GetActiveCamera()
projection = camera.GetDirectionOfProjection()
assert abs(sum(moved[i] * projection[i] for i in range(3))) < 1e-6 * max(1.0, math.sqrt(sum(m * m for m in moved))), \
    "the line left the plane of the view"
gripAfter = grip(widget3D, TRANSLATION, 3)
assert math.hypot(gripAfter[0] - grip3D[0] - 30, gripAfter[1] - grip3D[1] - 20) < 2.0, (grip3D, gripAfter)

settle(30)
assert window.grab().save(os.path.join(output, "markupshandles.png"))
with open(os.path.join(output, "done.txt"), "w") as done:
    done.write("moved %.3f mm along the line, %.3f mm in 3D\n" % (along, math.sqrt(sum(m * m for m in moved))))
