#!/usr/bin/python3.11
"""Dynamic modeler tools on a closed surface of about 500 000 triangles (a
sphere) in the running program, against the plain VTK filters a user would
chain for the same result, each side in its own process on the same file:
- plane cut with caps: vtkClipPolyData (both sides) with the cut contour
  triangulated by vtkCutter and vtkContourTriangulator;
- append of the surface and a moved copy: vtkAppendPolyData with
  vtkCleanPolyData;
- extrude along the normals: vtkLinearExtrusionFilter;
- mirror across a plane: vtkReflectionFilter (without its copy of the input);
- distance: geodesic distances from one pole over the whole surface by our
  fast-marching filter (vtkFastMarchingGeodesicDistance), against
  vtkDijkstraGraphGeodesicPath from the same pole to the other one (its
  search reaches the whole surface before it ends there);
- select: "Select by points" in geodesic mode, 40 mm from a control point at
  the pole, against vtkDijkstraGraphGeodesicPath from the pole to a point
  40 mm down a meridian and vtkThreshold of its cumulative weights.
Runs our process and the baseline's in turn (TARNEL_BENCHMARK_RUNS pairs,
5 by default) and prints one ratio (ours / baseline) per case from the
fastest run of each side, with the median and range of the pairs' ratios,
then the process time with start-up and the peak memory (medians) and the
load average before and after.
Usage: bench_dynamicmodeler.py <build dir> [case...] (all cases by default)
(needs a display: xvfb-run -a /usr/bin/python3.11 bench_dynamicmodeler.py build)"""
import os
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from benchmark_process import alternated, built_program, median_run, printed_fields, run_measured  # noqa: E402

CASES = tuple(sys.argv[2:]) or ("planecut", "append", "extrude", "mirror", "distance", "select")
program = built_program("Tarnel")
work = tempfile.mkdtemp(prefix="dynamicmodeler-")
surface = os.path.join(work, "sphere500k.vtk")
subprocess.run([sys.executable, "-c", '''
from vtkmodules.vtkFiltersSources import vtkSphereSource
from vtkmodules.vtkIOLegacy import vtkPolyDataWriter
sphere = vtkSphereSource()
sphere.SetRadius(50.0)
sphere.SetThetaResolution(500)
sphere.SetPhiResolution(502)
writer = vtkPolyDataWriter()
writer.SetFileTypeToBinary()
writer.SetFileName(%r)
writer.SetInputConnection(sphere.GetOutputPort())
assert writer.Write()
''' % surface], check=True)

ours_script = os.path.join(work, "ours.py")
with open(ours_script, "w") as script:
    script.write('''
import time, tarnel, tarnel.util
app = tarnel.app
scene = app.ksdlScene()
assert app.ioManager().loadNodes("ModelFile", {"fileName": %r})
model = scene.GetFirstNodeByName("sphere500k")
assert model.GetPolyData().GetNumberOfCells() > 490000, model.GetPolyData().GetNumberOfCells()
logic = tarnel.modules.dynamicmodeler.logic()
plane = scene.AddNewNodeByClass("vtkKSDLMarkupsPlaneNode")
plane.AddControlPoint(0.0, 0.0, 10.0)
plane.SetNormal(0.0, 0.0, 1.0)
moved = scene.AddNewNodeByClass("vtkKSDLModelNode", "moved")
moved.SetAndObserveMesh(model.GetPolyData())
shift = scene.AddNewNodeByClass("vtkKSDLLinearTransformNode")
from vtkmodules.vtkCommonMath import vtkMatrix4x4
matrix = vtkMatrix4x4()
matrix.SetElement(0, 3, 30.0)
shift.SetMatrixTransformToParent(matrix)
moved.SetAndObserveTransformNodeID(shift.GetID())

def tool(name, references, attributes=()):
    node = tarnel.vtkKSDLDynamicModelerNode()
    node.SetToolName(name)
    scene.AddNode(node)
    for role, referenced in references:
        node.AddNodeReferenceID(role, referenced.GetID())
    for key, value in attributes:
        node.SetAttribute(key, value)
    return node

def output(name):
    return scene.AddNewNodeByClass("vtkKSDLModelNode", name)

nodes = {
    "planecut": tool("Plane cut", [("PlaneCut.InputModel", model), ("PlaneCut.InputPlane", plane),
                                   ("PlaneCut.OutputPositiveModel", output("above")),
                                   ("PlaneCut.OutputNegativeModel", output("below"))]),
    "append": tool("Append", [("Append.InputModel", model), ("Append.InputModel", moved),
                              ("Append.OutputModel", output("appended"))]),
    "extrude": tool("Extrude", [("Extrude.InputProfile", model), ("Extrude.OutputModel", output("extruded"))]),
    "mirror": tool("Mirror", [("Mirror.InputModel", model), ("Mirror.InputPlane", plane),
                              ("Mirror.OutputModel", output("mirrored"))]),
}
# Point 0 of the sphere source is the north pole, point 1 the south pole.
pole = scene.AddNewNodeByClass("vtkKSDLMarkupsFiducialNode")
pole.AddControlPoint(*model.GetPolyData().GetPoint(0))
selected = output("selected")
nodes["select"] = tool("Select by points", [("SelectByPoints.InputModel", model),
                                            ("SelectByPoints.InputFiducial", pole),
                                            ("SelectByPoints.SelectedFacesModel", selected)],
                       [("SelectionDistance", "40"), ("SelectionAlgorithm", "GeodesicDistance")])

def distance():
    from vtkmodules.vtkCommonCore import vtkIdList
    geodesic = tarnel.vtkFastMarchingGeodesicDistance()
    geodesic.SetInputData(model.GetPolyData())
    geodesic.SetFieldDataName("Distance")
    seeds = vtkIdList()
    seeds.InsertNextId(0)
    geodesic.SetSeeds(seeds)
    geodesic.Update()
    assert geodesic.GetNumberOfVisitedPoints() == model.GetPolyData().GetNumberOfPoints()

for case in %r:
    start = time.monotonic()
    if case == "distance":
        distance()
    else:
        logic.RunDynamicModelerTool(nodes[case])
    seconds = time.monotonic() - start
    print("%%s: %%.4f s" %% (case, seconds))
''' % (surface, CASES))

baseline_script = os.path.join(work, "baseline.py")
with open(baseline_script, "w") as script:
    script.write('''
import math, time
from vtkmodules.vtkCommonCore import vtkDoubleArray
from vtkmodules.vtkCommonDataModel import vtkDataObject, vtkPlane, vtkPolyData
from vtkmodules.vtkCommonTransforms import vtkTransform
from vtkmodules.vtkFiltersCore import vtkAppendPolyData, vtkCleanPolyData, vtkClipPolyData, vtkCutter
from vtkmodules.vtkFiltersGeneral import vtkContourTriangulator, vtkReflectionFilter, vtkTransformPolyDataFilter
from vtkmodules.vtkFiltersCore import vtkThreshold
from vtkmodules.vtkFiltersGeometry import vtkGeometryFilter
from vtkmodules.vtkFiltersModeling import vtkDijkstraGraphGeodesicPath, vtkLinearExtrusionFilter
from vtkmodules.vtkIOLegacy import vtkPolyDataReader
reader = vtkPolyDataReader()
reader.SetFileName(%r)
reader.Update()
surface = reader.GetOutput()

def planecut():
    plane = vtkPlane()
    plane.SetOrigin(0.0, 0.0, 10.0)
    plane.SetNormal(0.0, 0.0, 1.0)
    clip = vtkClipPolyData()
    clip.SetInputData(surface)
    clip.SetClipFunction(plane)
    clip.GenerateClippedOutputOn()
    cutter = vtkCutter()
    cutter.SetInputData(surface)
    cutter.SetCutFunction(plane)
    cap = vtkContourTriangulator()
    cap.SetInputConnection(cutter.GetOutputPort())
    above = vtkAppendPolyData()
    above.AddInputConnection(clip.GetOutputPort(0))
    above.AddInputConnection(cap.GetOutputPort())
    below = vtkAppendPolyData()
    below.AddInputConnection(clip.GetOutputPort(1))
    below.AddInputConnection(cap.GetOutputPort())
    above.Update()
    below.Update()

def append():
    move = vtkTransform()
    move.Translate(30.0, 0.0, 0.0)
    moved = vtkTransformPolyDataFilter()
    moved.SetInputData(surface)
    moved.SetTransform(move)
    both = vtkAppendPolyData()
    both.AddInputData(surface)
    both.AddInputConnection(moved.GetOutputPort())
    clean = vtkCleanPolyData()
    clean.SetInputConnection(both.GetOutputPort())
    clean.Update()

def extrude():
    extrusion = vtkLinearExtrusionFilter()
    extrusion.SetInputData(surface)
    extrusion.SetExtrusionTypeToNormalExtrusion()
    extrusion.SetScaleFactor(5.0)
    extrusion.Update()

def mirror():
    reflection = vtkReflectionFilter()
    reflection.SetInputData(surface)
    reflection.SetPlaneToZ()
    reflection.SetCenter(10.0)
    reflection.CopyInputOff()
    reflection.Update()

def distance():
    dijkstra = vtkDijkstraGraphGeodesicPath()
    dijkstra.SetInputData(surface)
    dijkstra.SetStartVertex(0)
    dijkstra.SetEndVertex(1)
    dijkstra.Update()
    assert dijkstra.GetIdList().GetNumberOfIds() > 2

def select():
    # The first point 40 mm down a meridian: 0.8 rad from the pole.
    target = next(i for i in range(surface.GetNumberOfPoints())
                  if abs(surface.GetPoint(i)[2] - 50.0 * math.cos(0.8)) < 0.2)
    dijkstra = vtkDijkstraGraphGeodesicPath()
    dijkstra.SetInputData(surface)
    dijkstra.SetStartVertex(0)
    dijkstra.SetEndVertex(target)
    dijkstra.Update()
    weights = vtkDoubleArray()
    dijkstra.GetCumulativeWeights(weights)
    weights.SetName("Distance")
    marked = vtkPolyData()
    marked.ShallowCopy(surface)
    marked.GetPointData().AddArray(weights)
    threshold = vtkThreshold()
    threshold.SetInputData(marked)
    threshold.SetLowerThreshold(0.0)
    threshold.SetUpperThreshold(40.0)
    threshold.SetThresholdFunction(vtkThreshold.THRESHOLD_BETWEEN)
    threshold.SetInputArrayToProcess(0, 0, 0, vtkDataObject.FIELD_ASSOCIATION_POINTS, "Distance")
    geometry = vtkGeometryFilter()
    geometry.SetInputConnection(threshold.GetOutputPort())
    geometry.Update()
    assert geometry.GetOutput().GetNumberOfCells() > 1000

for case in %r:
    start = time.monotonic()
    globals()[case]()
    seconds = time.monotonic() - start
    print("%%s: %%.4f s" %% (case, seconds))
''' % (surface, CASES))


RUNS = int(os.environ.get("TARNEL_BENCHMARK_RUNS", "5"))


def timed(command, case):
    """One run of command: the seconds it printed for case, and its Run."""
    run = run_measured(command)
    return float(printed_fields(run.output, r"%s: ([0-9.]+) s" % case, command)[0]), run


ours_command = [program, "--testing", "--disable-settings", "--no-splash", "--python-code",
                "exec(open(%r).read())" % ours_script]
base_command = [sys.executable, baseline_script]
print("load average before: %.1f %.1f %.1f" % os.getloadavg())
ours_runs, base_runs = [], []
for case in CASES:
    # Our run and the baseline's in turn, so that the load falls on both alike.
    ours, base = alternated(RUNS, lambda: timed(ours_command, case), lambda: timed(base_command, case))
    ours_runs += [run for _, run in ours]
    base_runs += [run for _, run in base]
    ours_seconds = [seconds for seconds, _ in ours]
    base_seconds = [seconds for seconds, _ in base]
    pairs = [a / b for a, b in zip(ours_seconds, base_seconds)]
    print("%s: %.3f s / %.3f s = %.2f (fastest of %d each; median of the pairs' ratios %.2f, from %.2f to %.2f)" % (
        case, min(ours_seconds), min(base_seconds), min(ours_seconds) / min(base_seconds), RUNS,
        statistics.median(pairs), min(pairs), max(pairs)))
ours_process, base_process = median_run(ours_runs), median_run(base_runs)
print("process: %.3f s / %.3f s = %.2f (time with start-up, medians)" % (
    ours_process.seconds, base_process.seconds, ours_process.seconds / base_process.seconds))
print("memory: %.0f MiB / %.0f MiB = %.2f (peak, medians)" % (ours_process.peak_mib, base_process.peak_mib,
                                                            ours_process.peak_kib / base_process.peak_kib))
print("load average after: %.1f %.1f %.1f" % os.getloadavg())
