"""The Smoothing effect: median smoothing, or opening (removing extrusions)
and closing (filling holes), of the selected segment."""
import math
import os

from SegmentEditorEffects._EffectBase import EffectBase

METHODS = (("MEDIAN", "Median"), ("MORPHOLOGICAL_OPENING", "Opening (remove extrusions)"),
           ("MORPHOLOGICAL_CLOSING", "Closing (fill holes)"))


def kernelVoxels(sizeMm, spacing):
    """The kernel along each axis: the odd number of voxels nearest to the
    size (ties go to the larger one), 2 * floor(size / spacing / 2) + 1. A
    size that is a whole number of voxels within rounding error counts as
    that number."""
    return [2 * int(math.floor(sizeMm / s / 2.0 + 1e-6)) + 1 if s > 0 else 1 for s in spacing]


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
        self.kernelBox.setValue(self.scriptedEffect.doubleParameter("KernelSizeMm"))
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
        return kernelVoxels(self.scriptedEffect.doubleParameter("KernelSizeMm"), self.spacing(geometry))

    def showKernel(self):
        kernel = self.kernel()
        if kernel is None:
            self.kernelLabel.setText("")
        elif kernel == [1, 1, 1]:
            self.kernelLabel.setText("The kernel is one voxel: smoothing with it changes nothing. Choose a size "
                                     "of at least 2 voxels.")
        else:
            self.kernelLabel.setText("Kernel: %d x %d x %d voxels." % tuple(kernel))

    def apply(self):
        from vtkmodules.vtkImagingCore import vtkImageConstantPad
        from vtkmodules.vtkImagingGeneral import vtkImageMedian3D
        from vtkmodules.vtkImagingMorphological import vtkImageDilateErode3D
        segment = self.selectedSegmentBinary()
        if segment is None:
            return
        method = self.scriptedEffect.parameter("SmoothingMethod")
        size = self.scriptedEffect.doubleParameter("KernelSizeMm")
        kernel = kernelVoxels(size, self.spacing(segment))
        if kernel == [1, 1, 1]:
            return
        extent = segment.GetExtent()
        pad = vtkImageConstantPad()
        pad.SetInputData(segment)
        pad.SetConstant(0)
        pad.SetOutputWholeExtent(extent[0] - kernel[0], extent[1] + kernel[0], extent[2] - kernel[1],
                                 extent[3] + kernel[1], extent[4] - kernel[2], extent[5] + kernel[2])
        if method == "MEDIAN":
            median = vtkImageMedian3D()
            median.SetInputConnection(pad.GetOutputPort())
            median.SetKernelSize(*kernel)
            median.Update()
            result = median.GetOutput()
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
            second.Update()
            result = second.GetOutput()
        self.modify(self.oriented(result, segment))
