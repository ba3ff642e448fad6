"""The Threshold effect: the selected segment becomes the voxels whose
source volume intensity lies in a range. While the effect is active the
voxels in the range are shown over the slice views, in the selected
segment's colour, and follow the bounds as they are typed."""
import math
import os

from SegmentEditorEffects._EffectBase import EffectBase


class ThresholdEffect(EffectBase):
    NAME = "Threshold"
    FILE = os.path.abspath(__file__)
    LETTER = "T"
    COLOR = (196, 120, 40)
    HELP = ("<html>Fill the selected segment with the voxels of the source volume whose intensity lies between "
            "the minimum and the maximum.<p>Set the range (the voxels in it are shown in the views), then press "
            "<b>Apply</b>. Masking settings limit where the segment changes.</html>")

    # Opacity of the preview of the voxels in the range.
    PREVIEW_OPACITY = 0.5

    def __init__(self, scriptedEffect):
        EffectBase.__init__(self, scriptedEffect)
        self.previewNode = None
        # What the preview shows: (source voxels, their modification time,
        # extent and voxel size, minimum, maximum, segment colour), to compute
        # it only when that changes.
        self.previewShown = None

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
        self.updatePreview()

    def activate(self):
        self.updatePreview()

    def deactivate(self):
        self.hidePreview()

    def cleanup(self):
        self.hidePreview()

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
        self.showValue(self.minimumBox, self.scriptedEffect.doubleParameter("MinimumThreshold"))
        self.showValue(self.maximumBox, self.scriptedEffect.doubleParameter("MaximumThreshold"))
        self.updatePreview()

    def writeParameters(self):
        self.scriptedEffect.setParameter("MinimumThreshold", float(self.minimumBox.value()))
        self.scriptedEffect.setParameter("MaximumThreshold", float(self.maximumBox.value()))
        self.updatePreview()

    def bounds(self):
        low = self.scriptedEffect.doubleParameter("MinimumThreshold")
        high = self.scriptedEffect.doubleParameter("MaximumThreshold")
        return min(low, high), max(low, high)

    def thresholded(self, source):
        """The voxels of source (an oriented image) within the bounds, 1
        (unsigned char) and 0, with its geometry."""
        from vtkmodules.vtkImagingCore import vtkImageThreshold
        threshold = vtkImageThreshold()
        threshold.SetInputData(source)
        threshold.ThresholdBetween(*self.voxelRange(source, *self.bounds()))
        threshold.SetInValue(1)
        threshold.SetOutValue(0)
        threshold.SetOutputScalarTypeToUnsignedChar()
        threshold.Update()
        return self.oriented(threshold.GetOutput(), source)

    # -- The preview of the voxels in the range ------------------------------
    def selectedSegmentColor(self):
        node = self.scriptedEffect.parameterSetNode()
        segmentationNode = self.segmentationNode()
        segmentID = node.GetSelectedSegmentID() if node is not None else None
        segment = segmentationNode.GetSegmentation().GetSegment(segmentID) if segmentationNode and segmentID else None
        return tuple(segment.GetColor()) if segment is not None else (0.5, 0.5, 0.5)

    def updatePreview(self):
        """Shows the voxels in the range over the segments while the effect
        is active; computed again only when the bounds, the source or the
        segment's colour changed."""
        if not self.scriptedEffect.active():
            return
        segmentationNode = self.segmentationNode()
        source = self.scriptedEffect.sourceVolumeImageData()
        if segmentationNode is None or source is None or source.GetPointData().GetScalars() is None:
            self.hidePreview()
            return
        # The editor hands out the aligned source anew on each request (a
        # copy sharing the voxels of the source volume when on its grid):
        # its voxels and their grid tell whether it changed.
        scalars = source.GetPointData().GetScalars()
        shown = (scalars, scalars.GetMTime(), tuple(source.GetExtent()), tuple(self.spacing(source))) + self.bounds()
        shown += (self.selectedSegmentColor(),)
        if self.previewNode is not None and self.previewNode.GetScene() is not None and self.previewShown == shown:
            return
        import tarnel
        self.previewNode = self.previewSegmentationNode(segmentationNode, self.previewNode)
        # The labelmap lies in the segmentation's coordinates: under its
        # transform, as the segments are.
        self.previewNode.SetAndObserveTransformNodeID(segmentationNode.GetTransformNodeID())
        segment = tarnel.vtkSegment()
        segment.SetName("Threshold")
        segment.SetColor(*shown[-1])
        segment.AddRepresentation("Binary labelmap", self.thresholded(source))
        preview = self.previewNode.GetSegmentation()
        preview.RemoveAllSegments()
        preview.AddSegment(segment, "Threshold")
        display = self.previewNode.GetDisplayNode()
        if display is not None and display.GetOpacity() != self.PREVIEW_OPACITY:
            display.SetOpacity(self.PREVIEW_OPACITY)
        self.previewShown = shown

    def hidePreview(self):
        self.removePreviewNode(self.previewNode)
        self.previewNode = None
        self.previewShown = None

    def apply(self):
        from PyQt5 import QtWidgets
        source = self.scriptedEffect.sourceVolumeImageData()
        if source is None or source.GetPointData().GetScalars() is None:
            QtWidgets.QMessageBox.warning(None, "Threshold", "Choose a source volume first.")
            return
        self.modify(self.thresholded(source))
