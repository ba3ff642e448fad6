"""The Margin effect: the selected segment grows or shrinks by a distance."""
import os

from SegmentEditorEffects._EffectBase import EditRefused, EffectBase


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
        self.showLengthPrecision(self.marginBox)
        self.showValue(self.marginBox, self.scriptedEffect.doubleParameter("MarginSizeMm"))

    def writeParameters(self):
        self.scriptedEffect.setParameter("MarginSizeMm", float(self.marginBox.value()))

    def apply(self):
        self.showMessage("")
        margin = self.scriptedEffect.doubleParameter("MarginSizeMm")
        segment = self.selectedSegmentBinary()
        if segment is None or margin == 0.0:
            return
        try:
            result = self.runLong(lambda progress: self.grownOrShrunk(segment, margin, progress=progress))
        except EditRefused as refusal:
            self.showMessage(str(refusal))
            return
        if result is None:
            self.showMessage("Stopped: the segment was not changed.")
            return
        self.modify(result)
