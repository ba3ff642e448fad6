"""The Grow from seeds effect: segments painted as seeds grow over the
source volume until they fill it, each voxel going to the seed it is
reached from most cheaply across the intensities."""
import os

from SegmentEditorEffects._EffectBase import EffectBase
from SegmentEditorEffects._PreviewEffect import PreviewEffect


class GrowFromSeedsEffect(PreviewEffect):
    NAME = "Grow from seeds"
    FILE = os.path.abspath(__file__)
    LETTER = "G"
    COLOR = (60, 170, 110)
    NEEDS_SOURCE = True
    MINIMUM_SEGMENTS = 2
    TOO_FEW_SEGMENTS = "Paint seeds in at least two visible segments (one of them around what is not to be segmented)."
    HELP = ("<html>Grow the visible segments from the seeds painted in them over the source volume.<p>Paint a few "
            "strokes in each structure and in a segment for the background, then press <b>Initialize</b>: the "
            "preview shows every voxel going to the seed it is reached from across the smallest intensity "
            "changes. Edit the seeds and the preview follows (<b>Auto-update</b>). <b>Seed locality</b> keeps "
            "the growing nearer to the seeds. <b>Apply</b> writes the result into the segments, <b>Cancel</b> "
            "keeps the seeds as they are.</html>")

    def setupOptions(self, layout):
        from PyQt5 import QtWidgets
        self.localityBox = QtWidgets.QDoubleSpinBox()
        self.localityBox.setObjectName("GrowFromSeedsSeedLocality")
        self.localityBox.setRange(0.0, 10.0)
        self.localityBox.setDecimals(1)
        self.localityBox.setToolTip("0: only the intensities count; 10: the seeds keep to their neighbourhood.")
        self.localityBox.valueChanged.connect(self.onChanged)
        layout.addRow("Seed locality:", self.localityBox)

    def setKSDLDefaults(self):
        PreviewEffect.setKSDLDefaults(self)
        self.scriptedEffect.setParameterDefault("SeedLocalityFactor", 0.0)

    def readParameters(self):
        PreviewEffect.readParameters(self)
        self.showValue(self.localityBox, self.scriptedEffect.doubleParameter("SeedLocalityFactor"))

    def writeParameters(self):
        locality = float(self.localityBox.value())
        changed = abs(locality - self.scriptedEffect.doubleParameter("SeedLocalityFactor")) > 1e-9
        PreviewEffect.writeParameters(self)
        self.scriptedEffect.setParameter("SeedLocalityFactor", locality)
        if changed and self.previewNode is not None:
            self.onSegmentsChanged()

    def onCancel(self):
        PreviewEffect.onCancel(self)
        self.growFilter = None

    def computeResult(self, labels, source):
        # One filter for the preview's life: seeds added since its last run
        # grow on from where it left off.
        grow = getattr(self, "growFilter", None)
        if grow is None:
            grow = self.growFilter = EffectBase.logicClass("vtkTarnelGrowFromSeedsImageFilter")()
        grow.SetInputData(source)
        grow.SetSeedLabelVolume(labels)
        grow.SetSeedLocality(self.scriptedEffect.doubleParameter("SeedLocalityFactor"))
        grow.Update()
        return self.oriented(grow.GetOutput(), labels)
