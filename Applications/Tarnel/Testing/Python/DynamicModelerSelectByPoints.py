"""Run by the program test: a user selects the part of a brain surface near a
point with the Dynamic Modeler's "Select by points". The model maker makes
the surface of the skull-stripped head of the command line; a point list with
one point on it is picked in the panel rows, the parameter editors set 20 mm
along the surface, and Apply fills a copy of the surface with a 0/1
"Selection" array and a model of the selected faces. Checks that the
selection lies within 20 mm of the point (a distance along the surface is at
least the straight one), that the straight-line mode selects exactly the
points within 20 mm and more than the geodesic one, and that with continuous
update switched on at the Apply button moving the point moves the selection.
Writes selectbypoints.png (the geodesic selection) and done.txt into the folder named by
TARNEL_PROGRAM_TEST_OUTPUT. A failed check raises, which ends the run with
status 1."""
import math
import os

import tarnel
import tarnel.util
from PyQt5 import QtCore, QtWidgets
from programtest import brainSurface, child, pickNode, settle, start

output, scene, window = start()
app = tarnel.app

head = scene.GetFirstNodeByClass("vtkKSDLScalarVolumeNode")
assert head is not None, "the volume of the command line is not loaded"
brain = brainSurface(head)
surface = brain.GetPolyData()
count = surface.GetNumberOfPoints()
# The point: the surface point of largest x (the brain's left side).
first = max(range(count), key=lambda i: surface.GetPoint(i)[0])
position = surface.GetPoint(first)
points = scene.AddNewNodeByClass("vtkKSDLMarkupsFiducialNode", "near here")
points.AddControlPoint(*position)
points.CreateDefaultDisplayNodes()

layout = app.layoutManager()
layout.setLayout(4)  # the 3D view alone
tarnel.util.selectModule("DynamicModeler")
settle()
panel = tarnel.modules.dynamicmodeler.widgetRepresentation()


def widget(kind, name):
    return child(kind, name, parent=panel)


def pick(name, node):
    pickNode(panel, name, node)


def selection():
    array = scalarsModel.GetPolyData().GetPointData().GetArray("Selection")
    assert array is not None and array.GetNumberOfTuples() == count, array
    return [i for i in range(count) if array.GetValue(i) == 1]


def distance(p, q):
    return math.sqrt(sum((a - b) ** 2 for a, b in zip(p, q)))


widget(QtWidgets.QPushButton, "SelectbypointsToolButton").click()
settle()
scalarsModel = scene.AddNewNodeByClass("vtkKSDLModelNode", "brain with selection")
facesModel = scene.AddNewNodeByClass("vtkKSDLModelNode", "selected faces")
pick("SelectByPoints.InputModel_0", brain)
pick("SelectByPoints.InputFiducial_0", points)
pick("SelectByPoints.SelectionScalarsModel", scalarsModel)
pick("SelectByPoints.SelectedFacesModel", facesModel)
widget(QtWidgets.QWidget, "SelectionDistance").setValue(20.0)
algorithm = widget(QtWidgets.QComboBox, "SelectionAlgorithm")
assert [algorithm.itemText(i) for i in range(algorithm.count())] == ["SphereRadius", "GeodesicDistance"]
algorithm.setCurrentIndex(algorithm.findText("GeodesicDistance"))
settle()
apply = widget(QtWidgets.QWidget, "ApplyButton")
assert apply.isEnabled()
apply.click()
settle()

geodesic = selection()
print("geodesic selection: %d of %d points" % (len(geodesic), count))
assert first in geodesic
assert 10 < len(geodesic) < count / 2, len(geodesic)
for i in geodesic:
    assert distance(surface.GetPoint(i), position) < 20.0 + 1e-6, (i, surface.GetPoint(i))
faces = facesModel.GetPolyData()
assert faces is not None and faces.GetNumberOfCells() > 0, "no selected faces"
for i in range(faces.GetNumberOfPoints()):
    assert distance(faces.GetPoint(i), position) < 20.0 + 1e-6, faces.GetPoint(i)
display = scalarsModel.GetDisplayNode()
assert display.GetActiveScalarName() == "Selection" and display.GetScalarVisibility()
# The surface faint, the selected faces red.
brain.GetDisplayNode().SetOpacity(0.35)
scalarsModel.GetDisplayNode().SetVisibility(False)
facesModel.GetDisplayNode().SetColor(1.0, 0.1, 0.1)
threeD = layout.threeDWidget(0).threeDView()
threeD.resetCamera()
settle()
threeD.forceRender()
assert window.grab().save(os.path.join(output, "selectbypoints.png"))

# Straight-line distance: exactly the points within 20 mm, a superset.
algorithm.setCurrentIndex(algorithm.findText("SphereRadius"))
settle()
apply.click()
settle()
straight = selection()
expected = [i for i in range(count) if distance(surface.GetPoint(i), position) <= 20.0]
print("straight-line selection: %d points" % len(straight))
assert straight == expected, (len(straight), len(expected))
assert set(geodesic) <= set(straight) and len(straight) > len(geodesic)

# Continuous update from the check box of the Apply button: the point moves
# to the other side, the selected faces follow.
algorithm.setCurrentIndex(algorithm.findText("GeodesicDistance"))
apply.setProperty("checkState", QtCore.Qt.Checked)
settle()
other = min(range(count), key=lambda i: surface.GetPoint(i)[0])
moved = surface.GetPoint(other)
points.SetNthControlPointPosition(0, *moved)
settle()
faces = facesModel.GetPolyData()
assert faces.GetNumberOfCells() > 0
for i in range(faces.GetNumberOfPoints()):
    assert distance(faces.GetPoint(i), moved) < 20.0 + 1e-6, faces.GetPoint(i)
print("after the move: %d faces near %s" % (faces.GetNumberOfCells(), moved))


with open(os.path.join(output, "done.txt"), "w") as f:
    f.write("selected\n")
app.quit()
