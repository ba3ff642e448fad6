"""Run by the program test: a sphere whose points carry an elevation array
(0 at the bottom, 1 at the top) is coloured by that array with the rainbow
table, as a user asks for it, with no range given: the 3D view shows the
whole table from the bottom to the top (not one colour). Writes scalars.png
and done.txt into the folder named by TARNEL_PROGRAM_TEST_OUTPUT. A failed
check raises, which ends the run with status 1."""
import colorsys
import os

import tarnel
import vtk
from PyQt5 import QtWidgets
from programtest import settle

output = os.environ["TARNEL_PROGRAM_TEST_OUTPUT"]
app = tarnel.app
scene = app.ksdlScene()

sphere = vtk.vtkSphereSource()
sphere.SetRadius(50)
sphere.SetThetaResolution(48)
sphere.SetPhiResolution(48)
elevation = vtk.vtkElevationFilter()
elevation.SetInputConnection(sphere.GetOutputPort())
elevation.SetLowPoint(0, 0, -50)
elevation.SetHighPoint(0, 0, 50)
elevation.Update()
model = scene.AddNewNodeByClass("vtkKSDLModelNode", "sphere")
model.SetAndObservePolyData(elevation.GetOutput())
model.CreateDefaultDisplayNodes()
display = model.GetDisplayNode()
display.SetAndObserveColorNodeID("vtkKSDLColorTableNodeRainbow")
display.SetActiveScalarName("Elevation")
display.ScalarVisibilityOn()
assert display.GetScalarRangeFlag() == 1, display.GetScalarRangeFlag()
assert tuple(display.GetScalarRange()) == (0.0, 1.0), display.GetScalarRange()

window = app.mainWindow()
window.findChild(QtWidgets.QAction, "ViewLayoutOneUp3DAction").trigger()
settle()
view = app.layoutManager().threeDWidget(0).threeDView()
view.resetFocalPoint()
view.forceRender()
settle()
image = view.grab().toImage()
assert image.save(os.path.join(output, "scalars.png"))

# The hues of the coloured pixels (the background is a pale blue): the
# rainbow table's from red through yellow and green to blue, each a good
# part of the sphere.
bins = [0] * 12
coloured = 0
for y in range(0, image.height(), 3):
    for x in range(0, image.width(), 3):
        pixel = image.pixelColor(x, y)
        h, s, v = colorsys.rgb_to_hsv(pixel.redF(), pixel.greenF(), pixel.blueF())
        if s > 0.6 and v > 0.3:
            bins[int(h * 12) % 12] += 1
            coloured += 1
assert coloured > 500, coloured
hues = [i for i, count in enumerate(bins) if count > 0.03 * coloured]
assert len(hues) >= 5, bins

with open(os.path.join(output, "done.txt"), "w") as f:
    f.write("coloured\n")
