"""The Margin effect: the selected segment grows or shrinks by a distance."""
import math
import os

from SegmentEditorEffects._EffectBase import EffectBase


class MarginEffect(EffectBase):
    NAME = "Margin"
    FILE = os.path.abspath(__file__)
    LETTER = "M"
    COLOR = (60, 140, 200)
    HELP = ("<html>Grow or shrink the selected segment by the margin.<p>A positive margin grows it by the voxels "
            "within that distance of it, a negative one shrinks it by the voxels within that distance of its "
            "outside; press <b>Apply</b>.</html>")

    def setupOptions(self, layout):
        from PyQt5 import QtWidgets
        self.marginBox = QtWidgets.QDoubleSpinBox()
        self.marginBox.setObjectName("MarginSize")
        self.marginBox.setRange(-100.0, 100.0)
        self.marginBox.setDecimals(1)
        self.marginBox.setSuffix(" mm")
        self.marginBox.valueChanged.connect(self.onChanged)
        layout.addRow("Margin:", self.marginBox)

    def setKSDLDefaults(self):
        self.scriptedEffect.setParameterDefault("MarginSizeMm", 3.0)

    def readParameters(self):
        self.marginBox.setValue(self.scriptedEffect.doubleParameter("MarginSizeMm"))

    def writeParameters(self):
        self.scriptedEffect.setParameter("MarginSizeMm", float(self.marginBox.value()))

    def apply(self):
        import numpy
        from vtkmodules.util import numpy_support
        from vtkmodules.vtkCommonDataModel import vtkImageData
        margin = self.scriptedEffect.doubleParameter("MarginSizeMm")
        segment = self.selectedSegmentBinary()
        if segment is None or margin == 0.0:
            return
        # Growing adds the voxels whose centres lie within the margin of the
        # segment's voxels; shrinking keeps those farther than the margin
        # from every voxel outside the segment. Distances are in mm, with
        # each axis's voxel size.
        spacing = self.spacing(segment)
        distance = abs(margin)
        # No voxel farther along an axis than this is within the margin; the
        # image is padded by as much (growing reaches beyond its extent, and
        # what lies beyond it is outside the segment).
        radius = [int(math.floor(distance / s + 1e-9)) if s > 0 else 0 for s in spacing]
        extent = segment.GetExtent()
        size = [extent[2 * axis + 1] - extent[2 * axis] + 1 for axis in range(3)]
        inside = numpy_support.vtk_to_numpy(segment.GetPointData().GetScalars()).reshape(size[2], size[1], size[0]) != 0
        inside = numpy.pad(inside, [(radius[2], radius[2]), (radius[1], radius[1]), (radius[0], radius[0])])
        limit = distance * distance * (1.0 + 1e-9)
        if margin > 0:
            result = self.squaredDistanceTo(inside, spacing, radius) <= limit
        else:
            result = self.squaredDistanceTo(~inside, spacing, radius) > limit

        image = vtkImageData()
        image.SetExtent(extent[0] - radius[0], extent[1] + radius[0], extent[2] - radius[1], extent[3] + radius[1],
                        extent[4] - radius[2], extent[5] + radius[2])
        image.GetPointData().SetScalars(numpy_support.numpy_to_vtk(result.astype(numpy.uint8).ravel(), deep=True))
        self.modify(self.oriented(image, segment))

    @staticmethod
    def squaredDistanceTo(voxels, spacing, radius):
        """For each voxel of the array (k, j, i), the squared distance in mm
        between its centre and the nearest centre of a voxel set in voxels, as
        far as radius voxels along each axis (infinite beyond). The distance
        is separable: one pass along each axis of the array."""
        import numpy
        squared = numpy.where(voxels, 0.0, numpy.inf)
        for arrayAxis, axis in ((2, 0), (1, 1), (0, 2)):
            along = numpy.moveaxis(squared, arrayAxis, 0)
            nearest = along.copy()
            for offset in range(1, min(radius[axis], along.shape[0] - 1) + 1):
                step = (offset * spacing[axis]) ** 2
                numpy.minimum(nearest[offset:], along[:-offset] + step, out=nearest[offset:])
                numpy.minimum(nearest[:-offset], along[offset:] + step, out=nearest[:-offset])
            squared = numpy.moveaxis(nearest, 0, arrayAxis)
        return squared
