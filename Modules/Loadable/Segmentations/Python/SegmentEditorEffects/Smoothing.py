"""The Smoothing effect: median smoothing, or opening (removing extrusions)
and closing (filling holes), of the selected segment."""
import math
import os

from SegmentEditorEffects._EffectBase import (MAXIMUM_KERNEL_ELEMENTS, MAXIMUM_KERNEL_VOXELS, EditRefused,
                                              EditStopped, EffectBase)

METHODS = (("MEDIAN", "Median"), ("MORPHOLOGICAL_OPENING", "Opening (remove extrusions)"),
           ("MORPHOLOGICAL_CLOSING", "Closing (fill holes)"))


def kernelVoxels(sizeMm, spacing, flatAxes=()):
    """The kernel along each axis: the odd number of voxels nearest to the
    size (ties go to the larger one), 2 * floor(size / spacing / 2) + 1. A
    size that is a whole number of voxels within rounding error counts as
    that number. Along the flat axes (a grid one voxel thick there, as a 2D
    image is) the kernel is one voxel: there is nothing to smooth against."""
    return [2 * int(math.floor(sizeMm / s / 2.0 + 1e-6)) + 1 if s > 0 and axis not in flatAxes else 1
            for axis, s in enumerate(spacing)]


class SmoothingEffect(EffectBase):
    NAME = "Smoothing"
    FILE = os.path.abspath(__file__)
    LETTER = "S"
    COLOR = (90, 160, 90)
    HELP = ("<html>Smooth the selected segment.<p><b>Median</b> removes small extrusions and fills small gaps "
            "while keeping smooth contours; <b>Opening</b> removes extrusions narrower than the kernel; "
            "<b>Closing</b> fills holes and gaps narrower than the kernel. Press <b>Apply</b>.</html>")

    def setupOptions(self, layout):
        from PyQt5 import QtWidgets
        self.methodBox = QtWidgets.QComboBox()
        self.methodBox.setObjectName("SmoothingMethod")
        for value, text in METHODS:
            self.methodBox.addItem(text, value)
        self.methodBox.currentIndexChanged.connect(self.onChanged)
        self.kernelBox = QtWidgets.QDoubleSpinBox()
        self.kernelBox.setObjectName("SmoothingKernelSize")
        self.kernelBox.setRange(0.1, 100.0)
        self.kernelBox.setDecimals(1)
        self.kernelBox.setSuffix(" mm")
        self.kernelBox.valueChanged.connect(self.onChanged)
        self.kernelLabel = QtWidgets.QLabel()
        self.kernelLabel.setObjectName("SmoothingKernelVoxels")
        self.kernelLabel.setWordWrap(True)
        layout.addRow("Method:", self.methodBox)
        layout.addRow("Kernel size:", self.kernelBox)
        layout.addRow(self.kernelLabel)

    def setKSDLDefaults(self):
        self.scriptedEffect.setParameterDefault("SmoothingMethod", "MEDIAN")
        self.scriptedEffect.setParameterDefault("KernelSizeMm", 3.0)

    def readParameters(self):
        index = self.methodBox.findData(self.scriptedEffect.parameter("SmoothingMethod"))
        self.methodBox.setCurrentIndex(max(0, index))
        self.showLengthPrecision(self.kernelBox)
        self.showValue(self.kernelBox, self.scriptedEffect.doubleParameter("KernelSizeMm"))
        self.showKernel()

    def writeParameters(self):
        self.scriptedEffect.setParameter("SmoothingMethod", str(self.methodBox.currentData()))
        self.scriptedEffect.setParameter("KernelSizeMm", float(self.kernelBox.value()))
        self.showKernel()

    def kernel(self):
        """The kernel in voxels along each axis of the segmentation's grid
        (None without one)."""
        geometry = self.scriptedEffect.referenceGeometryImage()
        if geometry is None:
            return None
        return kernelVoxels(self.scriptedEffect.doubleParameter("KernelSizeMm"), self.spacing(geometry),
                            self.flatAxes(geometry))

    def showKernel(self):
        kernel = self.kernel()
        if kernel is None:
            self.kernelLabel.setText("")
        elif kernel == [1, 1, 1]:
            self.kernelLabel.setText("The kernel is one voxel: smoothing with it changes nothing. Choose a size "
                                     "of at least 2 voxels.")
        else:
            geometry = self.scriptedEffect.referenceGeometryImage()
            refusal = self.kernelRefusal(kernel, self.spacing(geometry)) if geometry is not None else ""
            self.kernelLabel.setText(refusal or "Kernel: %d x %d x %d voxels." % tuple(kernel))

    @staticmethod
    def kernelRefusal(kernel, spacing):
        """Why a kernel of that many voxels is refused (the smoothing's
        memory and time grow with its voxels); empty when it is within the
        bounds."""
        elements = kernel[0] * kernel[1] * kernel[2]
        if max(kernel) <= MAXIMUM_KERNEL_VOXELS and elements <= MAXIMUM_KERNEL_ELEMENTS:
            return ""
        return ("The kernel is %d x %d x %d voxels on this segmentation's grid (voxels of %.3g mm); at most %d voxels "
                "along an axis and %d in all are taken on at once. Choose a smaller kernel size; the segment was not "
                "changed." % (kernel[0], kernel[1], kernel[2], min(s for s in spacing if s > 0),
                              MAXIMUM_KERNEL_VOXELS, MAXIMUM_KERNEL_ELEMENTS))

    def apply(self):
        self.showMessage("")
        segment = self.selectedSegmentBinary()
        if segment is None:
            return
        method = self.scriptedEffect.parameter("SmoothingMethod")
        size = self.scriptedEffect.doubleParameter("KernelSizeMm")
        spacing = self.spacing(segment)
        kernel = kernelVoxels(size, spacing, self.flatAxes(segment))
        if kernel == [1, 1, 1]:
            return
        try:
            refusal = self.kernelRefusal(kernel, spacing)
            if refusal:
                raise EditRefused(refusal)
            result = self.runLong(lambda progress: self.smoothed(segment, method, kernel, progress))
        except EditRefused as refused:
            self.showMessage(str(refused))
            return
        if result is None:
            self.showMessage("Stopped: the segment was not changed.")
            return
        self.modify(self.oriented(result, segment))

    def smoothed(self, segment, method, kernel, progress):
        """The segment smoothed with the kernel (voxels along each axis), over
        the box of its voxels padded by the kernel (smoothing a binary
        labelmap adds nothing beyond that box); EditRefused when that box is
        too large, EditStopped when progress answers False."""
        from vtkmodules.util import numpy_support
        from vtkmodules.vtkCommonDataModel import vtkImageData
        from vtkmodules.vtkImagingCore import vtkImageConstantPad
        from vtkmodules.vtkImagingGeneral import vtkImageMedian3D
        from vtkmodules.vtkImagingMorphological import vtkImageDilateErode3D
        import numpy
        box = self.voxelBox(segment)
        if box is None:
            return segment
        voxels, extent = box
        padded = 1
        for axis in range(3):
            padded *= extent[2 * axis + 1] - extent[2 * axis] + 1 + 2 * kernel[axis]
        refusal = self.workRefusal("Smoothing with a kernel of %d x %d x %d voxels" % tuple(kernel), padded)
        if refusal:
            raise EditRefused(refusal)
        inside = vtkImageData()
        inside.SetExtent(*extent)
        inside.GetPointData().SetScalars(numpy_support.numpy_to_vtk(voxels.view(numpy.uint8).ravel(), deep=True))
        pad = vtkImageConstantPad()
        pad.SetInputData(inside)
        pad.SetConstant(0)
        pad.SetOutputWholeExtent(extent[0] - kernel[0], extent[1] + kernel[0], extent[2] - kernel[1],
                                 extent[3] + kernel[1], extent[4] - kernel[2], extent[5] + kernel[2])
        if method == "MEDIAN":
            median = vtkImageMedian3D()
            median.SetInputConnection(pad.GetOutputPort())
            median.SetKernelSize(*kernel)
            stages = [median]
        else:
            closing = method == "MORPHOLOGICAL_CLOSING"
            first = vtkImageDilateErode3D()
            first.SetInputConnection(pad.GetOutputPort())
            first.SetKernelSize(*kernel)
            first.SetDilateValue(1 if closing else 0)
            first.SetErodeValue(0 if closing else 1)
            second = vtkImageDilateErode3D()
            second.SetInputConnection(first.GetOutputPort())
            second.SetKernelSize(*kernel)
            second.SetDilateValue(0 if closing else 1)
            second.SetErodeValue(1 if closing else 0)
            stages = [first, second]
        for n, stage in enumerate(stages):
            self.observedProgress(stage, progress, n, len(stages))
            stage.Update()
            if stage.GetAbortExecute():
                raise EditStopped()
        return stages[-1].GetOutput()
