"""The Logical operators effect: the selected segment combined with another
one (copy, add, subtract, intersect), inverted, cleared or filled."""
import os

from SegmentEditorEffects._EffectBase import EffectBase

OPERATIONS = (("COPY", "Copy"), ("UNION", "Add"), ("SUBTRACT", "Subtract"), ("INTERSECT", "Intersect"),
              ("INVERT", "Invert"), ("CLEAR", "Clear"), ("FILL", "Fill"))
WITH_MODIFIER = ("COPY", "UNION", "SUBTRACT", "INTERSECT")


class LogicalOperatorsEffect(EffectBase):
    NAME = "Logical operators"
    FILE = os.path.abspath(__file__)
    LETTER = "L"
    COLOR = (110, 110, 110)
    HELP = ("<html>Combine the selected segment with another segment, or change it as a whole.<p><b>Copy</b> "
            "replaces it by the other segment, <b>Add</b> adds the other segment, <b>Subtract</b> removes it, "
            "<b>Intersect</b> keeps only the voxels in both; <b>Invert</b>, <b>Clear</b> and <b>Fill</b> change "
            "the selected segment within the segmentation's geometry. Press <b>Apply</b>.<p>Copy and Add take "
            "the other segment whole, whatever the masking settings, and leave the other segments as they "
            "are.</html>")

    def setupOptions(self, layout):
        from PyQt5 import QtWidgets
        self.operationBox = QtWidgets.QComboBox()
        self.operationBox.setObjectName("LogicalOperation")
        for value, text in OPERATIONS:
            self.operationBox.addItem(text, value)
        self.operationBox.currentIndexChanged.connect(self.onChanged)
        self.modifierBox = QtWidgets.QComboBox()
        self.modifierBox.setObjectName("LogicalModifierSegment")
        self.modifierBox.currentIndexChanged.connect(self.onChanged)
        layout.addRow("Operation:", self.operationBox)
        layout.addRow("Modifier segment:", self.modifierBox)

    def setKSDLDefaults(self):
        self.scriptedEffect.setParameterDefault("Operation", "COPY")
        self.scriptedEffect.setParameterDefault("ModifierSegmentID", "")

    def segmentation(self):
        node = self.scriptedEffect.parameterSetNode()
        return node.GetSegmentationNode() if node is not None else None

    def readParameters(self):
        index = self.operationBox.findData(self.scriptedEffect.parameter("Operation"))
        self.operationBox.setCurrentIndex(max(0, index))
        # The segments other than the selected one.
        self.modifierBox.clear()
        segmentationNode = self.segmentation()
        node = self.scriptedEffect.parameterSetNode()
        selected = node.GetSelectedSegmentID() if node is not None else None
        if segmentationNode is not None:
            segmentation = segmentationNode.GetSegmentation()
            for i in range(segmentation.GetNumberOfSegments()):
                segmentID = segmentation.GetNthSegmentID(i)
                if segmentID != selected:
                    self.modifierBox.addItem(segmentation.GetSegment(segmentID).GetName(), segmentID)
        modifierID = (self.scriptedEffect.parameter("ModifierSegmentID")
                      if self.scriptedEffect.parameterDefined("ModifierSegmentID") else "")
        index = self.modifierBox.findData(modifierID)
        self.modifierBox.setCurrentIndex(index if index >= 0 else (0 if self.modifierBox.count() else -1))
        self.modifierBox.setEnabled(self.operationBox.currentData() in WITH_MODIFIER)

    def writeParameters(self):
        self.scriptedEffect.setParameter("Operation", str(self.operationBox.currentData()))
        modifier = self.modifierBox.currentData()
        self.scriptedEffect.setParameter("ModifierSegmentID", str(modifier) if modifier else "")
        self.modifierBox.setEnabled(self.operationBox.currentData() in WITH_MODIFIER)

    def segmentBinary(self, segmentID):
        segmentationNode = self.segmentation()
        segment = segmentationNode.GetSegmentation().GetSegment(segmentID) if segmentationNode and segmentID else None
        if segment is None:
            return None
        labelmap = segment.GetRepresentation("Binary labelmap")
        if labelmap is None or labelmap.GetPointData().GetScalars() is None:
            return None
        return self.binary(labelmap, segment.GetLabelValue())

    def apply(self):
        from vtkmodules.vtkImagingCore import vtkImageThreshold
        from PyQt5 import QtWidgets
        effect = self.scriptedEffect
        operation = effect.parameter("Operation")
        if operation in WITH_MODIFIER:
            modifierID = effect.parameter("ModifierSegmentID") if effect.parameterDefined("ModifierSegmentID") else ""
            modifier = self.segmentBinary(modifierID)
            if not modifierID:
                QtWidgets.QMessageBox.warning(None, "Logical operators", "Choose a modifier segment first.")
                return
            # Copy and Add read the other segment and write it whole into the
            # selected one: no masking applies, and the other segment (with
            # every other one) keeps its voxels.
            if operation == "COPY":
                # Over the whole geometry, so that no voxel of the selected
                # segment outside the other segment's extent is left.
                geometry = effect.defaultModifierLabelmap()
                self.modify(self.inGeometry(modifier, geometry) if modifier is not None else geometry,
                            bypassMasking=True)
            elif operation == "UNION":
                if modifier is not None:
                    self.modify(modifier, effect.ModificationModeAdd, bypassMasking=True)
            elif operation == "SUBTRACT":
                if modifier is not None:
                    self.modify(modifier, effect.ModificationModeRemove)
            else:
                self.intersect(modifier)
            return
        # The segmentation's geometry, filled with 0, or 1 for Fill.
        geometry = effect.defaultModifierLabelmap()
        if operation == "CLEAR":
            geometry.FillScalars(0)
            self.modify(geometry)
        elif operation == "FILL":
            geometry.FillScalars(1)
            self.modify(geometry)
        elif operation == "INVERT":
            selected = effect.selectedSegmentLabelmap()
            inside = geometry
            if selected is not None and selected.GetPointData().GetScalars() is not None:
                inside = self.inGeometry(self.selectedSegmentBinary(), geometry)
            else:
                geometry.FillScalars(0)
            invert = vtkImageThreshold()
            invert.SetInputData(inside)
            invert.ThresholdByLower(0)
            invert.SetInValue(1)
            invert.SetOutValue(0)
            invert.SetOutputScalarTypeToUnsignedChar()
            invert.Update()
            self.modify(self.oriented(invert.GetOutput(), inside))

    @staticmethod
    def inGeometry(binary, geometry):
        """binary resampled to the voxels of geometry (the segmentation's)."""
        import tarnel

        resampled = tarnel.vtkOrientedImageData()
        tarnel.vtkOrientedImageDataResample.ResampleOrientedImageToReferenceOrientedImage(binary, geometry, resampled)
        return resampled

    def intersect(self, modifier):
        """Keeps the voxels of the selected segment that are in modifier too."""
        import tarnel

        selected = self.selectedSegmentBinary()
        if selected is None:
            return
        if modifier is None:
            empty = self.scriptedEffect.defaultModifierLabelmap()
            empty.FillScalars(0)
            self.modify(empty)
            return
        # Voxels outside the modifier (resampled to the segment's voxels) are
        # cleared.
        tarnel.vtkOrientedImageDataResample.ApplyImageMask(selected, modifier, 0.0)
        self.modify(selected)
