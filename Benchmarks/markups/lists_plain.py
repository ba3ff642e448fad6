"""The plain side of bench_lists.py: what a user would write with VTK alone to
show point sets: a 1400 x 900 window whose renderer gets, for each of
<count> sets of 5 points, a glyph actor of its own (a vtkGlyph3DMapper of
spheres over the points, the sphere source shared). Draws the window and
prints the time the sets took to make and draw and the resident memory they
added (KiB).
Usage: lists_plain.py <count>"""
import os
import sys
import time

import vtk

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from edit_points import resident_kib  # noqa: E402


count = int(sys.argv[1])
renderer = vtk.vtkRenderer()
window = vtk.vtkRenderWindow()
window.SetSize(1400, 900)
window.AddRenderer(renderer)
window.Render()
sphere = vtk.vtkSphereSource()
sphere.SetRadius(1.5)
before = resident_kib()
start = time.perf_counter()
actors = []
for l in range(count):
    points = vtk.vtkPoints()
    for i in range(5):
        points.InsertNextPoint(-40.0 + 20.0 * i, -40.0 + 80.0 * l / max(1, count), 0.0)
    polydata = vtk.vtkPolyData()
    polydata.SetPoints(points)
    glyphs = vtk.vtkGlyph3DMapper()
    glyphs.SetInputData(polydata)
    glyphs.SetSourceConnection(sphere.GetOutputPort())
    actor = vtk.vtkActor()
    actor.SetMapper(glyphs)
    renderer.AddActor(actor)
    actors.append(actor)
renderer.ResetCamera()
window.Render()
elapsed = time.perf_counter() - start
print("lists: %.4f s" % elapsed)
print("resident: %d KiB" % (resident_kib() - before))
