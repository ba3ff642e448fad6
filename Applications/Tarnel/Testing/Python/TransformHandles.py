"""Run by the program test with a real volume on the command line: a user
moves a volume with the interaction handles of its transform. The volume is
put under a new linear transform centred on it; in the Transforms panel the
user opens the "Display" section and ticks the interaction's visibility;
the handles appear in the slice and 3D views. Dragging the tip of the R
arrow in the red slice view moves the transform along R by the distance
dragged; dragging the grip of a ring in the 3D view turns it about the
centre of transformation, which stays where it was. Writes handles.png (the
window after the drags) and done.txt into the folder named by
TARNEL_PROGRAM_TEST_OUTPUT. A failed check raises (status 1)."""
import math
import os

import PythonQt
import tarnel
import tarnel.util
import vtk
from PyQt5 import QtCore, QtWidgets
from programtest import drag, mouse, settle, start, toWidget

output, scene, window = start()
app = tarnel.app
settle(30)

volume = scene.GetFirstNodeByClass("vtkKSDLScalarVolumeNode")
assert volume is not None, "the volume is not loaded"
transform = scene.AddNewNodeByClass("vtkKSDLLinearTransformNode", "Moved")
volume.SetAndObserveTransformNodeID(transform.GetID())
bounds = [0.0] * 6
volume.GetRASBounds(bounds)
centre = [(bounds[2 * i] + bounds[2 * i + 1]) / 2.0 for i in range(3)]
transform.SetCenterOfTransformation(centre)
app.openNodeModule(transform)
settle(30)


def widget(kind, name):
    found = [w for w in window.findChildren(kind) if w.objectName() == name and w.isVisible()]
    assert found, name
    return found[0]


# The "Display" section makes the display node; the interaction's
# visibility box shows the handles.
widget(QtWidgets.QAbstractButton, "DisplayCollapsibleButton").click()
settle(20)
box = widget(QtWidgets.QCheckBox, "InteractionVisibleCheckBox")
assert not box.isChecked()
box.click()
settle(30)
display = transform.GetDisplayNode()
assert display is not None and display.IsA("vtkKSDLTransformDisplayNode")
assert display.GetEditorVisibility()

layoutManager = app.layoutManager()


def vtkWidgetOf(viewWidget):
    viewWidget = PythonQt.toPyQt(viewWidget)
    return [w for w in viewWidget.findChildren(QtWidgets.QWidget) if w.objectName() == "VTKWidget"][0]


def handlesManager(view):
    """The view's manager of the transform handles."""
    managers = vtk.vtkCollection()
    view.getDisplayableManagers(managers)
    found = [managers.GetItemAsObject(i) for i in range(managers.GetNumberOfItems())
             if managers.GetItemAsObject(i).IsA("vtkKSDLLinearTransformsDisplayableManager")]
    assert len(found) == 1, len(found)
    return found[0]


def grip(manager, kind, component):
    position = [0.0, 0.0]
    assert manager.GetHandleDisplayPosition(display.GetID(), kind, component, position), (kind, component)
    return position


def matrix():
    m = vtk.vtkMatrix4x4()
    transform.GetMatrixTransformToParent(m)
    return m


# The handle kinds of the manager.
TRANSLATION, ROTATION = 6, 5

# Red slice view: the handles are there; drag the R arrow's tip 40 pixels
# further along the arrow.
redWidget = layoutManager.sliceWidget("Red")
redManager = handlesManager(redWidget.sliceView())
assert redManager.GetNumberOfEditors() == 1
redView = vtkWidgetOf(redWidget)
tip = grip(redManager, TRANSLATION, 0)
middle = grip(redManager, TRANSLATION, 3)
length = math.hypot(tip[0] - middle[0], tip[1] - middle[1])
assert length > 10, length
direction = [(tip[0] - middle[0]) / length, (tip[1] - middle[1]) / length]
start = [tip[0] - 2 * direction[0], tip[1] - 2 * direction[1]]
end = [start[0] + 40 * direction[0], start[1] + 40 * direction[1]]
before = matrix()
drag(redView, toWidget(redView, start), toWidget(redView, end))
after = matrix()
moved = [after.GetElement(i, 3) - before.GetElement(i, 3) for i in range(3)]
sliceNode = redWidget.ksdlSliceNode()
pixel = math.sqrt(sum(sliceNode.GetXYToRAS().GetElement(i, 0) ** 2 for i in range(3)))
# Along R only, by the 40 pixels dragged (whole pixels: within one).
assert abs(moved[1]) < 1e-6 and abs(moved[2]) < 1e-6, moved
assert abs(abs(moved[0]) - 40 * pixel) <= 1.01 * pixel, (moved, 40 * pixel)
tipAfter = grip(redManager, TRANSLATION, 0)
assert math.hypot(tipAfter[0] - (tip[0] + 40 * direction[0]), tipAfter[1] - (tip[1] + 40 * direction[1])) < 1.5

# 3D view: turn the ring about the axis that faces the camera most, a
# quarter of the way round the centre.
threeD = layoutManager.threeDWidget(0)
threeDView = threeD.threeDView()
manager3D = handlesManager(threeDView)
assert manager3D.GetNumberOfEditors() == 1
view3D = vtkWidgetOf(threeD)
camera = threeDView.renderWindow().GetRenderers().GetFirstRenderer().GetActiveCamera()
facing = max(range(3), key=lambda a: abs(camera.GetDirectionOfProjection()[a]))
ring = grip(manager3D, ROTATION, facing)
toWorld = vtk.vtkMatrix4x4()
transform.GetMatrixTransformToWorld(toWorld)
worldCentreBefore = toWorld.MultiplyPoint(centre + [1.0])[:3]
renderer = threeDView.renderWindow().GetRenderers().GetFirstRenderer()
renderer.SetWorldPoint(worldCentreBefore[0], worldCentreBefore[1], worldCentreBefore[2], 1.0)
renderer.WorldToDisplay()
pivot = renderer.GetDisplayPoint()[:2]
radius = math.hypot(ring[0] - pivot[0], ring[1] - pivot[1])
angle = math.atan2(ring[1] - pivot[1], ring[0] - pivot[0])
path = [[pivot[0] + radius * math.cos(angle + t * math.pi / 2 / 12), pivot[1] + radius * math.sin(angle + t * math.pi / 2 / 12)]
        for t in range(13)]
before = matrix()
start = toWidget(view3D, path[0])
mouse(view3D, QtCore.QEvent.MouseMove, start, QtCore.Qt.NoButton, QtCore.Qt.NoButton)
settle(3)
mouse(view3D, QtCore.QEvent.MouseButtonPress, start, QtCore.Qt.LeftButton, QtCore.Qt.LeftButton)
for p in path[1:]:
    mouse(view3D, QtCore.QEvent.MouseMove, toWidget(view3D, p), QtCore.Qt.NoButton, QtCore.Qt.LeftButton)
    settle(2)
mouse(view3D, QtCore.QEvent.MouseButtonRelease, toWidget(view3D, path[-1]), QtCore.Qt.LeftButton, QtCore.Qt.NoButton)
settle(20)
after = matrix()
rotation = [[after.GetElement(i, j) for j in range(3)] for i in range(3)]
# A real turn (the drag went a quarter of the way round), still a rotation.
turned = math.degrees(math.acos(max(-1.0, min(1.0, (sum(rotation[i][i] for i in range(3)) - 1.0) / 2.0))))
assert turned > 30.0, turned
assert abs(after.Determinant() - 1.0) < 1e-9, after.Determinant()
# About the centre of transformation: it stays where it was.
transform.GetMatrixTransformToWorld(toWorld)
worldCentreAfter = toWorld.MultiplyPoint(centre + [1.0])[:3]
assert math.dist(worldCentreBefore, worldCentreAfter) < 1e-6, (worldCentreBefore, worldCentreAfter)

settle(30)
assert window.grab().save(os.path.join(output, "handles.png"))
with open(os.path.join(output, "done.txt"), "w") as done:
    done.write("moved %.3f mm, turned %.1f degrees\n" % (moved[0], turned))
