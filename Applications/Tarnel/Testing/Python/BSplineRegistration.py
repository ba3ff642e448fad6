"""Run by the program test: a B-spline registration of the two volumes of the
command line through the registration tool, as the Register menu of the data
tree prepares it; its result comes back into the B-spline transform node,
moves points inside the fixed volume and not outside its grid, is drawn over
the region it moves, is saved as a transform file and read back moving points the same way, and hardening it
into the moving volume resamples the voxels. Writes done.txt into the folder
named by TARNEL_PROGRAM_TEST_OUTPUT."""
import math
import os

import numpy
import tarnel
import vtk
from vtk.util import numpy_support

output = os.environ["TARNEL_PROGRAM_TEST_OUTPUT"]
app = tarnel.app
scene = app.ksdlScene()
volumes = [scene.GetNthNodeByClass(i, "vtkKSDLScalarVolumeNode") for i in range(2)]
fixed, moving = volumes
assert fixed is not None and moving is not None, "two volumes are needed on the command line"

logic = tarnel.modules.gantrofit.logic()
run = logic.CreateNodeInScene()
bspline = scene.AddNewNodeByClass("vtkKSDLBSplineTransformNode", "BSplineTransform")
assert run.SetParameterAsNode("fixedVolume", fixed)
assert run.SetParameterAsNode("movingVolume", moving)
assert run.SetParameterAsNode("bsplineTransform", bspline)
assert run.SetParameterAsString("useBSpline", "true")
assert run.SetParameterAsString("splineGridSize", "5,5,5")
assert run.SetParameterAsString("numberOfIterations", "30")
assert run.SetParameterAsString("samplingPercentage", "0.05")
logic.ApplyAndWait(run)
assert run.GetStatusString() == "Completed", (run.GetStatusString(), run.GetErrorText())
assert not bspline.IsLinear()
# A run as it should go leaves no warning or error in the log (the
# optimiser's complaint about scales it takes none of turned the error log's
# indicator red on every run).
with open(app.currentLogFile()) as f:
    alarming = [line for line in f.read().splitlines()
                if line.startswith(("[WARNING]", "[ERROR]", "[CRITICAL]"))]
assert not [line for line in alarming if "does not support scaling" in line], alarming
print("log lines above info during the run:", len(alarming))
for line in alarming:
    print("  ", line[:200])

bounds = [0.0] * 6
fixed.GetRASBounds(bounds)
centre = [(bounds[0] + bounds[1]) / 2, (bounds[2] + bounds[3]) / 2, (bounds[4] + bounds[5]) / 2]
samples = [[centre[0] + dx, centre[1] + dy, centre[2] + dz] for dx in (-40, 0, 40) for dy in (-40, 0, 40)
           for dz in (-30, 0, 30)]
fromParent = bspline.GetTransformFromParent()
moved = [fromParent.TransformPoint(p) for p in samples]
largest = max(math.dist(p, q) for p, q in zip(samples, moved))
assert largest > 1e-3, "the registration result does not move any point inside the volume"
far = [bounds[1] + 500.0, centre[1], centre[2]]
assert math.dist(fromParent.TransformPoint(far), far) < 1e-9, "a point far outside the grid moved"

# Drawn over the region the spline moves (the fixed volume's box, where the
# registration put its grid), not a default box.
bspline.CreateDefaultDisplayNodes()
display = bspline.GetDisplayNode()
boxToWorld = vtk.vtkMatrix4x4()
size = [0.0, 0.0, 0.0]
assert tarnel.vtkTarnelTransformVisualizer.GetRegion(display, boxToWorld, size)
extents = sorted(bounds[2 * i + 1] - bounds[2 * i] for i in range(3))
assert all(abs(a - b) < 2.0 for a, b in zip(sorted(size), extents)), (size, extents)

# Saved as a user's file and read back: the same motion.
path = os.path.join(output, "bspline.h5")
assert app.ioManager().saveNodes("TransformFile", {"nodeID": bspline.GetID(), "fileName": path})
loaded = vtk.vtkCollection()
assert app.ioManager().loadNodes("TransformFile", {"fileName": path}, loaded)
assert loaded.GetNumberOfItems() == 1, loaded.GetNumberOfItems()
copy = loaded.GetItemAsObject(0)
assert not copy.IsLinear(), copy.GetClassName()
for p, q in zip(samples, moved):
    assert math.dist(copy.GetTransformFromParent().TransformPoint(p), q) < 1e-6, (p, q)

# Hardened into the moving volume: its voxels are resampled.
before = numpy_support.vtk_to_numpy(moving.GetImageData().GetPointData().GetScalars()).copy()
moving.SetAndObserveTransformNodeID(bspline.GetID())
assert tarnel.modules.transforms.logic().hardenTransform(moving)
assert moving.GetParentTransformNode() is None
after = numpy_support.vtk_to_numpy(moving.GetImageData().GetPointData().GetScalars())
assert after.shape == before.shape, (after.shape, before.shape)
assert numpy.count_nonzero(after != before) > 0, "hardening the spline changed no voxel"

with open(os.path.join(output, "done.txt"), "w") as f:
    f.write("ran\n")
