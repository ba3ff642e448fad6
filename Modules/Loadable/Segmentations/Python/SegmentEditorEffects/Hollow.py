"""The Hollow effect: the selected segment becomes a shell of a thickness,
inside, outside or across its surface."""
import os

from SegmentEditorEffects._EffectBase import EditRefused, EffectBase

MODES = (("INSIDE_SURFACE", "Inside surface"), ("MEDIAL_SURFACE", "Medial surface"),
         ("OUTSIDE_SURFACE", "Outside surface"))


class HollowEffect(EffectBase):
    NAME = "Hollow"
    FILE = os.path.abspath(__file__)
    LETTER = "H"
    COLOR = (70, 150, 150)
    HELP = ("<html>Make the selected segment a shell of the given thickness.<p><b>Inside surface</b> keeps the "
            "voxels within the thickness of its outside; <b>Outside surface</b> makes the shell of the voxels "
            "outside it within the thickness of it; <b>Medial surface</b> puts the shell across the surface, half "
            "the thickness on each side. Distances are those of the Margin effect. With <b>Current slice only</b> "
            "the shell is made within the slice shown in the view the pointer was last in, and only that slice "
            "changes. Press <b>Apply</b>.</html>")

    def processInteractionEvents(self, interactor, eventId, viewWidget):
        self.noteSliceWidget(viewWidget)
        return False

    def setupOptions(self, layout):
        from PyQt5 import QtWidgets
        self.modeBox = QtWidgets.QComboBox()
        self.modeBox.setObjectName("HollowShellMode")
        for value, text in MODES:
            self.modeBox.addItem(text, value)
        self.modeBox.currentIndexChanged.connect(self.onChanged)
        self.thicknessBox = QtWidgets.QDoubleSpinBox()
        self.thicknessBox.setObjectName("HollowShellThickness")
        self.thicknessBox.setRange(0.0, 100.0)
        self.thicknessBox.setDecimals(1)
        self.thicknessBox.setSuffix(" mm")
        self.thicknessBox.valueChanged.connect(self.onChanged)
        self.sliceBox = QtWidgets.QCheckBox("Current slice only")
        self.sliceBox.setObjectName("HollowCurrentSliceOnly")
        self.sliceBox.toggled.connect(self.onChanged)
        self.noteLabel = QtWidgets.QLabel()
        self.noteLabel.setObjectName("HollowNote")
        self.noteLabel.setWordWrap(True)
        # Why an Apply changed nothing is shown there too.
        self.messageLabel = self.noteLabel
        layout.addRow("Shell:", self.modeBox)
        layout.addRow("Thickness:", self.thicknessBox)
        layout.addRow(self.sliceBox)
        layout.addRow(self.noteLabel)

    def setKSDLDefaults(self):
        self.scriptedEffect.setParameterDefault("ShellMode", "INSIDE_SURFACE")
        self.scriptedEffect.setParameterDefault("ShellThicknessMm", 3.0)
        self.scriptedEffect.setParameterDefault("ApplyToCurrentSliceOnly", 0)

    def readParameters(self):
        index = self.modeBox.findData(self.scriptedEffect.parameter("ShellMode"))
        self.modeBox.setCurrentIndex(max(0, index))
        self.showLengthPrecision(self.thicknessBox)
        self.showValue(self.thicknessBox, self.scriptedEffect.doubleParameter("ShellThicknessMm"))
        self.sliceBox.setChecked(self.scriptedEffect.integerParameter("ApplyToCurrentSliceOnly") != 0)

    def writeParameters(self):
        self.scriptedEffect.setParameter("ShellMode", str(self.modeBox.currentData()))
        self.scriptedEffect.setParameter("ShellThicknessMm", float(self.thicknessBox.value()))
        self.scriptedEffect.setParameter("ApplyToCurrentSliceOnly", 1 if self.sliceBox.isChecked() else 0)

    def surfaces(self, segment, mode, thickness, planeAxis, progress):
        """The outer and inner labelmaps of the shell (progress of the
        margins as grownOrShrunk's)."""
        if mode == "OUTSIDE_SURFACE":
            return self.grownOrShrunk(segment, thickness, planeAxis, progress), segment
        if mode == "MEDIAL_SURFACE":
            half = lambda done, total: progress(done, 2 * total)
            rest = lambda done, total: progress(total + done, 2 * total)
            return (self.grownOrShrunk(segment, thickness / 2.0, planeAxis, half),
                    self.grownOrShrunk(segment, -thickness / 2.0, planeAxis, rest))
        return segment, self.grownOrShrunk(segment, -thickness, planeAxis, progress)

    def apply(self):
        import numpy
        self.noteLabel.setText("")
        thickness = self.scriptedEffect.doubleParameter("ShellThicknessMm")
        segment = self.selectedSegmentBinary()
        if segment is None or thickness <= 0.0:
            return
        mode = self.scriptedEffect.parameter("ShellMode")
        planeAxis = None
        if self.scriptedEffect.integerParameter("ApplyToCurrentSliceOnly"):
            sliceNode = self.sliceNodeOf(self.lastSliceWidget())
            plane = self.sliceAxisAndIndex(sliceNode, segment) if sliceNode is not None else None
            if plane is None:
                self.noteLabel.setText("Current slice only needs a slice view whose slices lie along the "
                                       "segmentation's axes; nothing was changed.")
                return
            planeAxis, index = plane
        try:
            surfaces = self.runLong(lambda progress: self.surfaces(segment, mode, thickness, planeAxis, progress))
        except EditRefused as refusal:
            self.noteLabel.setText(str(refusal))
            return
        if surfaces is None:
            self.noteLabel.setText("Stopped: the segment was not changed.")
            return
        outer, inner = surfaces
        # The shell: in the outer labelmap and not in the inner one (both on
        # the segment's grid; outside its extent a labelmap holds nothing).
        extent = outer.GetExtent()
        innerExtent = inner.GetExtent()
        shell = self.arrayOf(outer) != 0
        low = [max(extent[2 * a], innerExtent[2 * a]) for a in range(3)]
        high = [min(extent[2 * a + 1], innerExtent[2 * a + 1]) for a in range(3)]
        if all(low[a] <= high[a] for a in range(3)):
            inShell = tuple(slice(low[a] - extent[2 * a], high[a] - extent[2 * a] + 1) for a in (2, 1, 0))
            inInner = tuple(slice(low[a] - innerExtent[2 * a], high[a] - innerExtent[2 * a] + 1) for a in (2, 1, 0))
            shell[inShell] &= self.arrayOf(inner)[inInner] == 0
        result = self.orientedFromArray(shell.astype(numpy.uint8), extent, segment)
        if planeAxis is None:
            self.modify(result)
        else:
            modificationExtent = list(extent)
            modificationExtent[2 * planeAxis] = modificationExtent[2 * planeAxis + 1] = index
            self.saveStateBeforeChange()
            self.scriptedEffect.modifySelectedSegmentByLabelmap(result, self.scriptedEffect.ModificationModeSet,
                                                                modificationExtent, False)
