# A segmentation of two segments built from Python (binary labelmaps) is
# converted to closed surfaces: each segment gets a non-empty surface lying
# inside its own box.
import numpy as np
from vtkmodules.util import numpy_support
from vtkmodules.vtkCommonDataModel import vtkPolyData

import tarnel

Converter = tarnel.vtkSegmentationConverter
labelmapName = Converter.GetBinaryLabelmapRepresentationName()
surfaceName = Converter.GetClosedSurfaceRepresentationName()

def boxLabelmap(low, high):
    labelmap = tarnel.vtkOrientedImageData()
    labelmap.SetDimensions(20, 20, 20)
    labelmap.SetSpacing(1.0, 1.0, 1.0)
    voxels = np.zeros((20, 20, 20), dtype=np.uint8)
    voxels[low[2]:high[2], low[1]:high[1], low[0]:high[0]] = 1
    labelmap.GetPointData().SetScalars(numpy_support.numpy_to_vtk(voxels.ravel(), deep=True))
    return labelmap

segmentation = tarnel.vtkSegmentation()
segmentation.SetSourceRepresentationName(labelmapName)
boxes = {"first": ((2, 2, 2), (8, 9, 10)), "second": ((11, 10, 9), (18, 17, 16))}
for segmentId, (low, high) in boxes.items():
    segment = tarnel.vtkSegment()
    segment.SetName(segmentId)
    assert segment.AddRepresentation(labelmapName, boxLabelmap(low, high))
    assert segmentation.AddSegment(segment, segmentId)
assert segmentation.GetNumberOfSegments() == 2

assert segmentation.CreateRepresentation(surfaceName)
assert segmentation.ContainsRepresentation(surfaceName)
for segmentId, (low, high) in boxes.items():
    surface = segmentation.GetSegment(segmentId).GetRepresentation(surfaceName)
    assert isinstance(surface, vtkPolyData), type(surface)
    assert surface.GetNumberOfPoints() > 0 and surface.GetNumberOfPolys() > 0, segmentId
    bounds = surface.GetBounds()
    for axis in range(3):
        assert low[axis] - 1.0 <= bounds[2 * axis] and bounds[2 * axis + 1] <= high[axis], (segmentId, bounds)

# The same through a segmentation node in the scene.
scene = _qTarnelCoreApplicationInstance.ksdlScene()
node = scene.AddNewNodeByClass("vtkKSDLSegmentationNode")
node.SetAndObserveSegmentation(segmentation)
assert node.GetSegmentation() is segmentation
print("segmentation surface ok")
