"""The Margin effect: the selected segment grows or shrinks by a distance."""
import math
import os

from SegmentEditorEffects._EffectBase import EffectBase


class MarginEffect(EffectBase):
    NAME = "Margin"
    FILE = os.path.abspath(__file__)
    LETTER = "M"
    COLOR = (60, 140, 200)
    HELP = ("<html>Grow or shrink the selected segment by the margin.<p>A positive margin grows it, a negative "
            "one shrinks it; press <b>Apply</b>.</html>")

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
        from vtkmodules.vtkImagingCore import vtkImageConstantPad
        from vtkmodules.vtkImagingMorphological import vtkImageDilateErode3D
        margin = self.scriptedEffect.doubleParameter("MarginSizeMm")
        segment = self.selectedSegmentBinary()
        if segment is None or margin == 0.0:
            return
        spacing = self.spacing(segment)
        # Kernel half-sizes in voxels; the image is padded so that growing
        # does not stop at its border.
        radius = [max(1, int(math.ceil(abs(margin) / s - 1e-9))) if s > 0 else 1 for s in spacing]
        extent = segment.GetExtent()
        pad = vtkImageConstantPad()
        pad.SetInputData(segment)
        pad.SetConstant(0)
        pad.SetOutputWholeExtent(extent[0] - radius[0], extent[1] + radius[0], extent[2] - radius[1],
                                 extent[3] + radius[1], extent[4] - radius[2], extent[5] + radius[2])
        morphology = vtkImageDilateErode3D()
        morphology.SetInputConnection(pad.GetOutputPort())
        morphology.SetKernelSize(2 * radius[0] + 1, 2 * radius[1] + 1, 2 * radius[2] + 1)
        if margin > 0:
            morphology.SetDilateValue(1)
            morphology.SetErodeValue(0)
        else:
            morphology.SetDilateValue(0)
            morphology.SetErodeValue(1)
        morphology.Update()
        self.modify(self.oriented(morphology.GetOutput(), segment))
