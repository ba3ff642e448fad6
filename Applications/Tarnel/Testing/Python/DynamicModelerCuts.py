"""Run by the program test: a user cuts a brain surface with the Dynamic
Modeler's curve cut and boundary cut. The skull-stripped head of the command
line becomes a label map (voxels above 0) and the model maker makes its
closed surface; a closed curve drawn on the surface around the top of the
brain and, separately, a plane markup with a seed point above it are picked
in the Dynamic Modeler panel, whose tool buttons add the tools and whose
Apply button runs them. Checks that the curve cut splits the surface at the
curve into a top and the rest, that the boundary cut keeps the part above
the plane (every cell labelled by its seed) and that, with continuous update
switched on at the Apply button, moving the plane up re-cuts it. Along mesh edges
("Straight cut" off) the curve cut splits no cell and its edge runs through
the surface's vertices. Writes curvecut.png, curvecutedges.png,
boundarycut.png and done.txt into the folder named by
TARNEL_PROGRAM_TEST_OUTPUT. A failed check raises, which ends the run with
status 1."""
import os

import tarnel
import tarnel.util
import vtk
from PyQt5 import QtCore, QtWidgets
from programtest import brainSurface, child, pickNode, settle, start

output, scene, window = start()
app = tarnel.app

head = scene.GetFirstNodeByClass("vtkKSDLScalarVolumeNode")
assert head is not None, "the volume of the command line is not loaded"
brain = brainSurface(head)
surface = brain.GetPolyData()
bounds = surface.GetBounds()
center = [(bounds[0] + bounds[1]) / 2, (bounds[2] + bounds[3]) / 2, (bounds[4] + bounds[5]) / 2]
top = bounds[5]
height = bounds[5] - bounds[4]
print("brain surface: %d cells, bounds %s" % (surface.GetNumberOfCells(), bounds))

layout = app.layoutManager()
layout.setLayout(4)  # the 3D view alone
tarnel.util.selectModule("DynamicModeler")
settle()
panel = tarnel.modules.dynamicmodeler.widgetRepresentation()


def widget(kind, name):
    return child(kind, name, parent=panel)


def pick(name, node):
    pickNode(panel, name, node)


apply = widget(QtWidgets.QWidget, "ApplyButton")


def show(view, image):
    threeD = layout.threeDWidget(0).threeDView()
    threeD.resetCamera()
    settle()
    threeD.forceRender()
    assert window.grab().save(os.path.join(output, image))


# A closed curve on the surface, a quarter of the height below the top.
ringHeight = top - 0.25 * height
cutter = vtk.vtkCutter()
plane = vtk.vtkPlane()
plane.SetOrigin(center[0], center[1], ringHeight)
plane.SetNormal(0.0, 0.0, 1.0)
cutter.SetCutFunction(plane)
cutter.SetInputData(surface)
stripper = vtk.vtkStripper()
stripper.SetInputConnection(cutter.GetOutputPort())
stripper.Update()
ring = stripper.GetOutput()
longest = max(range(ring.GetNumberOfCells()), key=lambda c: ring.GetCell(c).GetNumberOfPoints())
ids = vtk.vtkIdList()
ring.GetCellPoints(longest, ids)
curve = scene.AddNewNodeByClass("vtkKSDLMarkupsClosedCurveNode", "cut line")
for k in range(12):
    curve.AddControlPoint(ring.GetPoint(ids.GetId(k * ids.GetNumberOfIds() // 12)))
curve.SetCurveTypeToShortestDistanceOnSurface()
curve.SetAndObserveSurfaceConstraintNode(brain)
curve.CreateDefaultDisplayNodes()

# Curve cut: its button adds the tool, the rows pick the nodes, Apply cuts.
widget(QtWidgets.QPushButton, "CurvecutToolButton").click()
settle()
insideModel = scene.AddNewNodeByClass("vtkKSDLModelNode", "brain top")
outsideModel = scene.AddNewNodeByClass("vtkKSDLModelNode", "brain rest")
pick("CurveCut.InputModel_0", brain)
pick("CurveCut.InputCurve_0", curve)
pick("CurveCut.OutputInside", insideModel)
pick("CurveCut.OutputOutside", outsideModel)
assert widget(QtWidgets.QCheckBox, "CurveCut.StraightCut").isChecked()
assert apply.isEnabled()
apply.click()
settle()
inside, outside = insideModel.GetPolyData(), outsideModel.GetPolyData()
assert inside is not None and outside is not None, "the curve cut made no outputs"
insideBounds, outsideBounds = inside.GetBounds(), outside.GetBounds()
print("curve cut: top %s, rest %s" % (insideBounds, outsideBounds))
# The curve follows the surface near its height: the top starts about there
# and reaches the top of the brain; the rest reaches the bottom.
assert abs(insideBounds[5] - top) < 0.5, insideBounds
assert abs(insideBounds[4] - ringHeight) < 0.15 * height, insideBounds
assert abs(outsideBounds[4] - bounds[4]) < 0.5, outsideBounds
assert outsideBounds[5] < top - 0.1 * height, outsideBounds
brain.GetDisplayNode().SetVisibility(False)
insideModel.GetDisplayNode().SetColor(0.2, 0.4, 0.9)
outsideModel.GetDisplayNode().SetColor(0.9, 0.8, 0.3)
show(layout, "curvecut.png")

# Along the mesh edges: "Straight cut" switched off in the panel and a
# spline through eight points of the ring as the curve (between its points
# the spline leaves the folded surface). No cell is split: the two parts
# share out the surface's triangles, and the cut's edge is made of the
# surface's own vertices.
spline = scene.AddNewNodeByClass("vtkKSDLMarkupsClosedCurveNode", "spline cut line")
for k in range(8):
    spline.AddControlPoint(ring.GetPoint(ids.GetId(k * ids.GetNumberOfIds() // 8)))
spline.CreateDefaultDisplayNodes()
pick("CurveCut.InputCurve_0", spline)
straight = widget(QtWidgets.QCheckBox, "CurveCut.StraightCut")
straight.click()
settle()
assert not straight.isChecked()
cutNode = scene.GetFirstNodeByClass("vtkKSDLDynamicModelerNode")
assert cutNode.GetAttribute("CurveCut.StraightCut") in ("0", "false"), cutNode.GetAttribute("CurveCut.StraightCut")
apply.click()
settle()
inside, outside = insideModel.GetPolyData(), outsideModel.GetPolyData()
# (the tool merges coincident points first, which drops degenerate cells)
cleaned = vtk.vtkCleanPolyData()
cleaned.SetInputData(surface)
triangles = vtk.vtkTriangleFilter()
triangles.SetInputConnection(cleaned.GetOutputPort())
triangles.Update()
print("curve cut along mesh edges: %d + %d of %d triangles" % (
    inside.GetNumberOfPolys(), outside.GetNumberOfPolys(), triangles.GetOutput().GetNumberOfPolys()))
assert inside.GetNumberOfPolys() > 0 and outside.GetNumberOfPolys() > 0
assert inside.GetNumberOfPolys() + outside.GetNumberOfPolys() == triangles.GetOutput().GetNumberOfPolys()
insideBounds, outsideBounds = inside.GetBounds(), outside.GetBounds()
print("along mesh edges: top %s, rest %s" % (insideBounds, outsideBounds))
assert abs(insideBounds[5] - top) < 0.5, insideBounds
assert abs(insideBounds[4] - ringHeight) < 0.15 * height, insideBounds
assert abs(outsideBounds[4] - bounds[4]) < 0.5, outsideBounds
edges = vtk.vtkFeatureEdges()
edges.SetInputData(inside)
edges.BoundaryEdgesOn()
edges.FeatureEdgesOff()
edges.NonManifoldEdgesOff()
edges.ManifoldEdgesOff()
edges.Update()
cutEdge = edges.GetOutput()
assert cutEdge.GetNumberOfLines() > 20, cutEdge.GetNumberOfLines()
vertices = vtk.vtkStaticPointLocator()
vertices.SetDataSet(surface)
vertices.BuildLocator()
for i in range(cutEdge.GetNumberOfPoints()):
    p = cutEdge.GetPoint(i)
    q = surface.GetPoint(vertices.FindClosestPoint(p))
    assert vtk.vtkMath.Distance2BetweenPoints(p, q) == 0.0, (p, q)
show(layout, "curvecutedges.png")

# Boundary cut: a plane at a third of the height from the top and a seed above.
insideModel.GetDisplayNode().SetVisibility(False)
outsideModel.GetDisplayNode().SetVisibility(False)
border = scene.AddNewNodeByClass("vtkKSDLMarkupsPlaneNode", "border")
planeHeight = top - height / 3.0
border.AddControlPoint(center[0], center[1], planeHeight)
border.SetNormal(0.0, 0.0, 1.0)
seed = scene.AddNewNodeByClass("vtkKSDLMarkupsFiducialNode", "seed")
seed.AddControlPoint(center[0], center[1], top + 5.0)
widget(QtWidgets.QPushButton, "BoundarycutToolButton").click()
settle()
regionModel = scene.AddNewNodeByClass("vtkKSDLModelNode", "brain above the plane")
pick("BoundaryCut.InputModel_0", brain)
pick("BoundaryCut.InputBorder_0", border)
pick("BoundaryCut.InputSeed_0", seed)
pick("BoundaryCut.OutputModel", regionModel)
apply.click()
settle()
region = regionModel.GetPolyData()
assert region is not None and region.GetNumberOfCells() > 0, "the boundary cut kept nothing"
regionBounds = region.GetBounds()
print("boundary cut: %d cells, bounds %s" % (region.GetNumberOfCells(), regionBounds))
assert regionBounds[4] >= planeHeight and regionBounds[4] < planeHeight + 5.0, regionBounds
assert abs(regionBounds[5] - top) < 0.5, regionBounds
labelled = region.GetCellData().GetArray("RegionId")
assert labelled is not None and labelled.GetRange() == (1.0, 1.0), labelled and labelled.GetRange()

# Continuous update from the check box of the Apply button: the plane moves
# up, the region follows.
apply.setProperty("checkState", QtCore.Qt.Checked)
settle()
higher = top - height / 6.0
border.SetNthControlPointPosition(0, center[0], center[1], higher)
settle()
movedBounds = regionModel.GetPolyData().GetBounds()
print("boundary cut after the plane moved: %s" % (movedBounds,))
assert movedBounds[4] >= higher and movedBounds[4] < higher + 5.0, movedBounds
# The outputs took the display of the (now hidden) input: show the region.
regionModel.GetDisplayNode().SetVisibility(True)
regionModel.GetDisplayNode().SetColor(0.9, 0.3, 0.3)
border.CreateDefaultDisplayNodes()
seed.CreateDefaultDisplayNodes()
show(layout, "boundarycut.png")

with open(os.path.join(output, "done.txt"), "w") as f:
    f.write("cut\n")
app.quit()
