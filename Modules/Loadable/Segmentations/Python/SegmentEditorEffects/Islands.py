"""The Islands effect: keep the largest connected piece of the selected
segment, or remove its pieces smaller than a size."""
import os

from SegmentEditorEffects._EffectBase import EffectBase

OPERATIONS = (("KEEP_LARGEST_ISLAND", "Keep largest island"), ("REMOVE_SMALL_ISLANDS", "Remove small islands"))


class IslandsEffect(EffectBase):
    NAME = "Islands"
    FILE = os.path.abspath(__file__)
    LETTER = "I"
    COLOR = (150, 90, 170)
    HELP = ("<html>Edit the selected segment by its islands (connected pieces, neighbours sharing a face).<p>"
            "<b>Keep largest island</b> removes every piece but the largest; <b>Remove small islands</b> removes "
            "the pieces with fewer voxels than the minimum size. Press <b>Apply</b>.</html>")

    def setupOptions(self, layout):
        from PyQt5 import QtWidgets
        self.operationBox = QtWidgets.QComboBox()
        self.operationBox.setObjectName("IslandsOperation")
        for value, text in OPERATIONS:
            self.operationBox.addItem(text, value)
        self.operationBox.currentIndexChanged.connect(self.onChanged)
        self.sizeBox = QtWidgets.QSpinBox()
        self.sizeBox.setObjectName("IslandsMinimumSize")
        self.sizeBox.setRange(1, 1000000000)
        self.sizeBox.setSuffix(" voxels")
        self.sizeBox.valueChanged.connect(self.onChanged)
        layout.addRow("Operation:", self.operationBox)
        layout.addRow("Minimum size:", self.sizeBox)

    def setKSDLDefaults(self):
        self.scriptedEffect.setParameterDefault("Operation", "KEEP_LARGEST_ISLAND")
        self.scriptedEffect.setParameterDefault("MinimumSize", 1000)

    def readParameters(self):
        index = self.operationBox.findData(self.scriptedEffect.parameter("Operation"))
        self.operationBox.setCurrentIndex(max(0, index))
        self.showValue(self.sizeBox, self.scriptedEffect.integerParameter("MinimumSize"))
        self.sizeBox.setEnabled(self.operationBox.currentData() == "REMOVE_SMALL_ISLANDS")

    def writeParameters(self):
        self.scriptedEffect.setParameter("Operation", str(self.operationBox.currentData()))
        self.scriptedEffect.setParameter("MinimumSize", int(self.sizeBox.value()))
        self.sizeBox.setEnabled(self.operationBox.currentData() == "REMOVE_SMALL_ISLANDS")

    def apply(self):
        segment = self.selectedSegmentBinary()
        if segment is None:
            return
        # The islands of the segment's voxels (neighbours sharing a face); the
        # kept voxels come out as 1 (unsigned char), the segment's binary
        # labelmap as it is.
        islands = self.logicClass("vtkTarnelIslandsImageFilter")()
        islands.SetInputData(segment)
        if self.scriptedEffect.parameter("Operation") == "REMOVE_SMALL_ISLANDS":
            islands.SetOperationToRemoveSmall()
            islands.SetMinimumSize(max(1, self.scriptedEffect.integerParameter("MinimumSize")))
        else:
            islands.SetOperationToKeepLargest()
        islands.Update()
        self.modify(self.oriented(islands.GetOutput(), segment))
