"""The plain side of bench_edit.py: what a user would write with VTK alone to
keep a list of points on screen and in a file. A 1400 x 900 window shows the
points as sphere glyphs in a 3D view; the points are appended to a vtkPoints
one by one, then each is moved, the window drawn after each phase; the list
is then written as JSON with the standard library. Prints the time of each
phase. With "each" after the file name the window is drawn after each
point, with a label by each point (vtkLabeledDataMapper), as a user's
program that places and moves points one by one; no file is written then.
Usage: edit_plain.py <count> <output.json> [each]"""
import json
import os
import sys
import time

import vtk

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from edit_points import position  # noqa: E402

count = int(sys.argv[1])
output = sys.argv[2]
each = len(sys.argv) > 3 and sys.argv[3] == "each"
points = vtk.vtkPoints()
points.SetDataTypeToDouble()
polydata = vtk.vtkPolyData()
polydata.SetPoints(points)
sphere = vtk.vtkSphereSource()
sphere.SetRadius(1.5)
glyphs = vtk.vtkGlyph3DMapper()
glyphs.SetInputData(polydata)
glyphs.SetSourceConnection(sphere.GetOutputPort())
glyphs.ScalingOff()
actor = vtk.vtkActor()
actor.SetMapper(glyphs)
renderer = vtk.vtkRenderer()
renderer.AddActor(actor)
if each:
    names = vtk.vtkStringArray()
    names.SetName("labels")
    polydata.GetPointData().AddArray(names)
    labels = vtk.vtkLabeledDataMapper()
    labels.SetInputData(polydata)
    labels.SetLabelModeToLabelFieldData()
    labels.SetFieldDataName("labels")
    labelActor = vtk.vtkActor2D()
    labelActor.SetMapper(labels)
    renderer.AddActor(labelActor)
window = vtk.vtkRenderWindow()
window.SetSize(1400, 900)
window.AddRenderer(renderer)
if each:
    # The helix in view from the start, as in the program's 3D view.
    camera = renderer.GetActiveCamera()
    camera.SetFocalPoint(0.0, 0.0, 0.0)
    camera.SetPosition(0.0, -500.0, 0.0)
    camera.SetViewUp(0.0, 0.0, 1.0)
    camera.SetClippingRange(1.0, 2000.0)
window.Render()

start = time.perf_counter()
for i in range(count):
    points.InsertNextPoint(position(i, count, 0.0))
    points.Modified()
    if each:
        names.InsertNextValue("F-%d" % (i + 1))
        polydata.Modified()
        window.Render()
window.Render()
added = time.perf_counter()
for i in range(count):
    points.SetPoint(i, position(i, count, 1.0))
    points.Modified()
    if each:
        polydata.Modified()
        window.Render()
window.Render()
moved = time.perf_counter()
if each:
    print("add: %.4f s" % (added - start))
    print("move: %.4f s" % (moved - added))
    sys.exit(0)
with open(output, "w") as handle:
    json.dump({"points": [points.GetPoint(i) for i in range(points.GetNumberOfPoints())]}, handle)
saved = time.perf_counter()
print("add: %.4f s" % (added - start))
print("move: %.4f s" % (moved - added))
print("save: %.4f s" % (saved - moved))
