# A scalar volume built from numpy, saved as NRRD through its storage node,
# read back into a new node after the scene was closed: same voxels, same
# IJK-to-RAS matrix.
import os
import tempfile

import numpy as np
from vtkmodules.util import numpy_support
from vtkmodules.vtkCommonMath import vtkMatrix4x4
from vtkmodules.vtkCommonDataModel import vtkImageData

import tarnel

scene = _qTarnelCoreApplicationInstance.ksdlScene()
assert isinstance(scene, tarnel.vtkKSDLScene), type(scene)

voxels = (np.arange(4 * 5 * 6, dtype=np.int16).reshape(6, 5, 4) * 7 - 300)
image = vtkImageData()
image.SetDimensions(4, 5, 6)
image.GetPointData().SetScalars(numpy_support.numpy_to_vtk(voxels.ravel(), deep=True))

ijkToRas = vtkMatrix4x4()
for row, values in enumerate(((0.0, 0.0, 1.5, -12.0), (-0.7, 0.0, 0.0, 3.25), (0.0, 2.0, 0.0, 40.0))):
    for column, value in enumerate(values):
        ijkToRas.SetElement(row, column, value)

volume = tarnel.vtkKSDLScalarVolumeNode()
volume.SetName("ramp")
volume.SetAndObserveImageData(image)
volume.SetIJKToRASMatrix(ijkToRas)
scene.AddNode(volume)
assert scene.GetNodeByID(volume.GetID()) is volume

path = os.path.join(tempfile.mkdtemp(), "ramp.nrrd")
storage = volume.CreateDefaultStorageNode()
assert isinstance(storage, tarnel.vtkKSDLStorageNode), type(storage)
scene.AddNode(storage)
volume.SetAndObserveStorageNodeID(storage.GetID())
storage.SetFileName(path)
assert storage.WriteData(volume) == 1, "writing failed"
assert os.path.getsize(path) > 0

scene.Clear(0)
assert scene.GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode") == 0

reread = scene.AddNewNodeByClass("vtkKSDLScalarVolumeNode")
assert isinstance(reread, tarnel.vtkKSDLScalarVolumeNode), type(reread)
reader = tarnel.vtkKSDLVolumeArchetypeStorageNode()
scene.AddNode(reader)
reader.SetFileName(path)
assert reader.ReadData(reread) == 1, "reading failed"

readImage = reread.GetImageData()
assert readImage.GetDimensions() == (4, 5, 6), readImage.GetDimensions()
readVoxels = numpy_support.vtk_to_numpy(readImage.GetPointData().GetScalars())
assert readVoxels.dtype == np.int16, readVoxels.dtype
assert np.array_equal(readVoxels, voxels.ravel())

readMatrix = vtkMatrix4x4()
reread.GetIJKToRASMatrix(readMatrix)
for row in range(4):
    for column in range(4):
        assert abs(readMatrix.GetElement(row, column) - ijkToRas.GetElement(row, column)) < 1e-6, (
            row, column, readMatrix.GetElement(row, column), ijkToRas.GetElement(row, column))
print("volume round trip ok")
