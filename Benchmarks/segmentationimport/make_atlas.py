#!/usr/bin/python3.11
"""Writes an atlas-like label map of 117 labels to the file given: 116
regions grown from random seeds (each voxel takes its nearest seed) inside
the head of the ITK examples' T1 MRI, and a small sphere in a corner, on a
grid of 1 mm (the MRI's voxels split in 3 x 2 x 2)."""
import sys

import numpy as np
from vtkmodules.util import numpy_support
from vtkmodules.vtkCommonDataModel import vtkImageData
from vtkmodules.vtkIOImage import vtkNIFTIImageReader, vtkNIFTIImageWriter

reader = vtkNIFTIImageReader()
reader.SetFileName("/usr/share/doc/insighttoolkit5-examples/examples/Data/KmeansTest_T1UCharRaw.nii.gz")
reader.Update()
image = reader.GetOutput()
dims = image.GetDimensions()
voxels = numpy_support.vtk_to_numpy(image.GetPointData().GetScalars()).reshape(dims[2], dims[1], dims[0])
inside = np.argwhere(voxels > 40)
seeds = inside[np.random.default_rng(7).choice(len(inside), 116, replace=False)].astype(np.float32)
points = inside.astype(np.float32)
nearest = np.full(len(points), np.inf, dtype=np.float32)
which = np.zeros(len(points), dtype=np.int32)
for index, seed in enumerate(seeds):
    distance = ((points - seed) ** 2).sum(axis=1)
    closer = distance < nearest
    nearest[closer] = distance[closer]
    which[closer] = index
labels = np.zeros(voxels.shape, dtype=np.uint16)
labels[tuple(inside.T)] = which + 1
z, y, x = np.ogrid[:dims[2], :dims[1], :dims[0]]
labels[(z - 10) ** 2 + (y - 10) ** 2 + (x - 10) ** 2 < 25] = 117
fine = labels.repeat(3, axis=0).repeat(2, axis=1).repeat(2, axis=2)
output = vtkImageData()
output.SetDimensions(fine.shape[2], fine.shape[1], fine.shape[0])
output.SetSpacing(1.0, 1.0, 1.0)
output.GetPointData().SetScalars(numpy_support.numpy_to_vtk(fine.ravel(), deep=True, array_type=5))
writer = vtkNIFTIImageWriter()
writer.SetInputData(output)
writer.SetFileName(sys.argv[1])
writer.Write()
