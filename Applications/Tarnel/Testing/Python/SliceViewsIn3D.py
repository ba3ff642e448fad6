"""Run by the program test with a real volume on the command line: the 3D
view draws the slice planes and outlines of the views in the layout only.
The user shows the Compare layout with five viewers, turns on every slice
view's plane and outline in 3D, and goes back to Four-Up: the 3D view then
draws three planes and three outlines, those of the red, yellow and green
views, and five more when Compare is shown again. A failed check raises
(status 1); "slice views in 3D ok" is printed at the end."""
import tarnel
import vtk
from programtest import settle

app = tarnel.app
scene = app.ksdlScene()
layoutManager = app.layoutManager()
app.mainWindow().resize(1400, 900)
settle(30)


def sliceNodes():
    return [scene.GetNthNodeByClass(i, "vtkKSDLSliceNode") for i in range(scene.GetNumberOfNodesByClass("vtkKSDLSliceNode"))]


def drawnIn3D():
    """The names of the slice views whose outline, and those whose plane,
    the 3D view draws."""
    managers = vtk.vtkCollection()
    layoutManager.threeDWidget(0).threeDView().getDisplayableManagers(managers)
    found = [managers.GetItemAsObject(i) for i in range(managers.GetNumberOfItems())]
    edges = [m for m in found if m.IsA("vtkKSDLThreeDSliceEdgeDisplayableManager")][0]
    models = [m for m in found if m.IsA("vtkKSDLModelDisplayableManager")][0]
    outlines = set()
    planes = set()
    for node in sliceNodes():
        edge = edges.GetEdgeActor(node)
        if edge is not None and edge.GetVisibility():
            outlines.add(node.GetName())
        model = scene.GetFirstNodeByName(node.GetName() + " Volume Slice")
        display = model.GetDisplayNode() if model is not None else None
        plane = models.GetActorByDisplayNodeID(display.GetID()) if display is not None else None
        if plane is not None and plane.GetVisibility():
            planes.add(node.GetName())
    return outlines, planes


scene.GetFirstNodeByClass("vtkKSDLLayoutNode").SetNumberOfCompareViewRows(5)
layoutManager.setLayout(12)  # Compare
settle(40)
for node in sliceNodes():
    node.SetSliceVisible(1)
    node.SetSliceEdgeVisibility3D(1)
settle(30)
compare = {"Red", "Compare1", "Compare2", "Compare3", "Compare4", "Compare5"}
assert drawnIn3D() == (compare, compare), drawnIn3D()

layoutManager.setLayout(3)  # Four-Up
settle(40)
fourUp = {"Red", "Yellow", "Green"}
assert drawnIn3D() == (fourUp, fourUp), drawnIn3D()

layoutManager.setLayout(12)
settle(40)
assert drawnIn3D() == (compare, compare), drawnIn3D()
print("slice views in 3D ok")
