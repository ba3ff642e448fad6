"""The Threshold effect: the selected segment becomes the voxels whose
source volume intensity lies in a range."""
import math
import os

from SegmentEditorEffects._EffectBase import EffectBase


class ThresholdEffect(EffectBase):
    NAME = "Threshold"
    FILE = os.path.abspath(__file__)
    LETTER = "T"
    COLOR = (196, 120, 40)
    HELP = ("<html>Fill the selected segment with the voxels of the source volume whose intensity lies between "
            "the minimum and the maximum.<p>Set the range, then press <b>Apply</b>. Masking settings limit "
            "where the segment changes.</html>")

    def setupOptions(self, layout):
        from PyQt5 import QtWidgets
        self.minimumBox = QtWidgets.QDoubleSpinBox()
        self.minimumBox.setObjectName("ThresholdMinimum")
        self.maximumBox = QtWidgets.QDoubleSpinBox()
        self.maximumBox.setObjectName("ThresholdMaximum")
        for box in (self.minimumBox, self.maximumBox):
            box.setDecimals(2)
            box.setRange(-1e9, 1e9)
            box.valueChanged.connect(self.onChanged)
        layout.addRow("Minimum:", self.minimumBox)
        layout.addRow("Maximum:", self.maximumBox)

    def setKSDLDefaults(self):
        low, high = self.sourceRange()
        self.scriptedEffect.setParameterDefault("MinimumThreshold", low + 0.25 * (high - low))
        self.scriptedEffect.setParameterDefault("MaximumThreshold", high)

    def sourceVolumeNodeChanged(self):
        # A new source volume: a range within its intensities.
        low, high = self.sourceRange()
        if self.scriptedEffect.parameterSetNode() is not None and high > low:
            self.scriptedEffect.setParameter("MinimumThreshold", low + 0.25 * (high - low))
            self.scriptedEffect.setParameter("MaximumThreshold", high)

    def sourceRange(self):
        source = self.scriptedEffect.sourceVolumeImageData()
        if source is None or source.GetPointData().GetScalars() is None:
            return 0.0, 100.0
        return source.GetScalarRange()

    def showPrecision(self):
        """Enough decimals in the boxes for the source volume's intensities:
        a range of hundredths (a map in mm2/s) shown with two decimals would
        round every bound typed, and the threshold with it."""
        decimals, step = 2, 1.0
        node = self.scriptedEffect.parameterSetNode()
        source = node.GetSourceVolumeNode() if node is not None else None
        image = source.GetImageData() if source is not None else None
        if image is not None and image.GetPointData().GetScalars() is not None:
            low, high = image.GetScalarRange()
            width = high - low
            if width > 0.0 and math.isfinite(width):
                decimals = max(2, min(12, int(math.ceil(-math.log10(width))) + 3))
                if decimals > 2:
                    step = 10.0 ** (1 - decimals)
        for box in (self.minimumBox, self.maximumBox):
            if box.decimals() != decimals:
                box.setDecimals(decimals)
                box.setSingleStep(step)

    def readParameters(self):
        self.showPrecision()
        self.minimumBox.setValue(self.scriptedEffect.doubleParameter("MinimumThreshold"))
        self.maximumBox.setValue(self.scriptedEffect.doubleParameter("MaximumThreshold"))

    def writeParameters(self):
        self.scriptedEffect.setParameter("MinimumThreshold", float(self.minimumBox.value()))
        self.scriptedEffect.setParameter("MaximumThreshold", float(self.maximumBox.value()))

    def apply(self):
        from vtkmodules.vtkImagingCore import vtkImageThreshold
        from PyQt5 import QtWidgets
        source = self.scriptedEffect.sourceVolumeImageData()
        if source is None or source.GetPointData().GetScalars() is None:
            QtWidgets.QMessageBox.warning(None, "Threshold", "Choose a source volume first.")
            return
        low = self.scriptedEffect.doubleParameter("MinimumThreshold")
        high = self.scriptedEffect.doubleParameter("MaximumThreshold")
        threshold = vtkImageThreshold()
        threshold.SetInputData(source)
        threshold.ThresholdBetween(*self.voxelRange(source, min(low, high), max(low, high)))
        threshold.SetInValue(1)
        threshold.SetOutValue(0)
        threshold.SetOutputScalarTypeToUnsignedChar()
        threshold.Update()
        self.modify(self.oriented(threshold.GetOutput(), source))
