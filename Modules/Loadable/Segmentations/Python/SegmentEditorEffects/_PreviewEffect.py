"""What the effects that compute a result for the whole segmentation from its
segments share (Grow from seeds, Fill between slices): a preview of the
result shown over the segments, brought up to date as the segments are
edited, and Apply, which writes it into the segments, or Cancel, which drops
it and leaves the segments as they were."""
from SegmentEditorEffects._EffectBase import EffectBase


def segmentEvents():
    """The events of the edited segmentation that change the input of the
    preview: a segment's voxels (also when an undo gives them back), a
    segment added, removed or changed, a representation made anew."""
    import tarnel
    segmentation = tarnel.vtkSegmentation
    return (segmentation.SourceRepresentationModified, segmentation.SegmentAdded, segmentation.SegmentRemoved,
            segmentation.SegmentModified, segmentation.RepresentationModified)


class PreviewEffect(EffectBase):
    """Subclasses give computeResult(labels, reference) and, when they need
    one, a source volume (NEEDS_SOURCE)."""

    NEEDS_SOURCE = False
    # True when computeResult() returns an image that nothing else holds or
    # changes later: the preview then takes its voxels as they are, without
    # a copy. A result from a filter kept for the next update is copied.
    FRESH_RESULT = False
    MINIMUM_SEGMENTS = 1
    # Delay of an update after an edit of the segments, in ms: edits come in
    # bursts (a stroke, an undo).
    UPDATE_DELAY = 300

    def __init__(self, scriptedEffect):
        EffectBase.__init__(self, scriptedEffect)
        scriptedEffect.perSegment = False
        self.previewNode = None
        self.previewLabels = None
        self.previewSource = None
        self.segmentIDs = []
        self.observedSegmentation = None
        self.observerTags = []
        self.timer = None
        self.statusLabel = None

    # -- Options ------------------------------------------------------------
    def setupOptionsFrame(self):
        from PyQt5 import QtCore, QtWidgets
        EffectBase.setupOptionsFrame(self)
        prefix = self.NAME.replace(" ", "")
        self.applyButton.setToolTip("Write the preview into the segments.")
        self.initializeButton = QtWidgets.QPushButton("Initialize")
        self.initializeButton.setObjectName(prefix + "InitializeButton")
        self.initializeButton.setToolTip("Compute the preview from the segments.")
        self.initializeButton.clicked.connect(self.onInitialize)
        self.cancelButton = QtWidgets.QPushButton("Cancel")
        self.cancelButton.setObjectName(prefix + "CancelButton")
        self.cancelButton.setToolTip("Drop the preview; the segments stay as they are.")
        self.cancelButton.clicked.connect(self.onCancel)
        self.autoUpdateBox = QtWidgets.QCheckBox("Auto-update")
        self.autoUpdateBox.setObjectName(prefix + "AutoUpdate")
        self.autoUpdateBox.setToolTip("Update the preview when the segments change.")
        self.autoUpdateBox.toggled.connect(self.onChanged)
        self.opacitySlider = QtWidgets.QSlider(QtCore.Qt.Horizontal)
        self.opacitySlider.setObjectName(prefix + "PreviewOpacity")
        self.opacitySlider.setRange(0, 100)
        self.opacitySlider.valueChanged.connect(self.onChanged)
        self.statusLabel = QtWidgets.QLabel()
        self.statusLabel.setObjectName(prefix + "Status")
        self.statusLabel.setWordWrap(True)
        buttons = QtWidgets.QHBoxLayout()
        buttons.addWidget(self.initializeButton)
        buttons.addWidget(self.autoUpdateBox)
        self.optionsLayout.insertRow(0, buttons)
        self.optionsLayout.insertRow(1, "Preview opacity:", self.opacitySlider)
        finish = QtWidgets.QHBoxLayout()
        self.optionsLayout.removeWidget(self.applyButton)
        finish.addWidget(self.cancelButton)
        finish.addWidget(self.applyButton)
        self.optionsLayout.addRow(finish)
        self.optionsLayout.addRow(self.statusLabel)
        self.updateButtons()

    def setKSDLDefaults(self):
        self.scriptedEffect.setParameterDefault("AutoUpdate", 1)
        self.scriptedEffect.setParameterDefault("PreviewOpacity", 0.6)

    def readParameters(self):
        self.autoUpdateBox.setChecked(self.scriptedEffect.integerParameter("AutoUpdate") != 0)
        self.opacitySlider.setValue(int(round(self.scriptedEffect.doubleParameter("PreviewOpacity") * 100)))
        self.showOpacity()
        self.updateButtons()

    def writeParameters(self):
        self.scriptedEffect.setParameter("AutoUpdate", 1 if self.autoUpdateBox.isChecked() else 0)
        self.scriptedEffect.setParameter("PreviewOpacity", self.opacitySlider.value() / 100.0)
        self.showOpacity()

    def updateButtons(self):
        previewing = self.previewNode is not None
        if self.applyButton is not None:
            self.applyButton.setEnabled(previewing)
            self.cancelButton.setEnabled(previewing)
            self.initializeButton.setText("Update" if previewing else "Initialize")

    def status(self, text):
        if self.statusLabel is not None:
            self.statusLabel.setText(text)

    # -- Life of the preview -------------------------------------------------
    def deactivate(self):
        self.onCancel()

    def sourceVolumeNodeChanged(self):
        # A preview of another source volume's intensities is not kept.
        self.onCancel()

    def cleanup(self):
        self.onCancel()

    def onInitialize(self):
        self.updateKSDLFromGUI()
        self.updatePreview()

    def onCancel(self):
        """Drops the preview; the segments stay as they are."""
        self.stopObserving()
        self.removePreviewNode(self.previewNode)
        self.previewNode = None
        self.previewLabels = None
        self.previewSource = None
        self.segmentIDs = []
        self.updateButtons()

    def onApply(self):
        self.updateKSDLFromGUI()
        if self.previewNode is None:
            return
        self.scriptedEffect.saveStateForUndo()
        self.apply()

    def apply(self):
        """Writes the preview into the segments it was computed from, then
        drops it. A segment that cannot be changed (the user is told why)
        stops the writing, and the preview stays for another try."""
        segmentationNode = self.segmentationNode()
        if segmentationNode is None or self.previewLabels is None:
            return
        # No updates while the segments are being written.
        self.stopObserving()
        segmentation = segmentationNode.GetSegmentation()
        for n, segmentID in enumerate(self.segmentIDs):
            if segmentation.GetSegment(segmentID) is None:
                continue
            # The segment's voxels of the preview, 1 (unsigned char) and 0, in
            # one pass over the preview's voxels. Of a single segment the
            # preview holds just 0 and 1: it is written as it is (the edit
            # reads the modifier's voxels above 0, and leaves them alone).
            modifier = self.previewLabels if len(self.segmentIDs) == 1 else self.binary(self.previewLabels, n + 1)
            if not self.scriptedEffect.modifySegmentByLabelmap(segmentationNode, segmentID, modifier,
                                                               self.scriptedEffect.ModificationModeSet):
                self.startObserving(segmentationNode)
                return
        self.onCancel()

    # -- Computing the preview ----------------------------------------------
    def inputSegmentIDs(self, segmentationNode):
        """The segments the result is computed from: the visible ones."""
        display = segmentationNode.GetDisplayNode()
        segmentation = segmentationNode.GetSegmentation()
        ids = [segmentation.GetNthSegmentID(n) for n in range(segmentation.GetNumberOfSegments())]
        if display is not None and display.IsA("vtkKSDLSegmentationDisplayNode"):
            ids = [i for i in ids if display.GetSegmentVisibility(i)]
        return ids

    def mergedLabels(self, segmentationNode, segmentIDs, reference):
        """The segments on the grid of reference as one labelmap (unsigned
        char while fewer than 256 segments are given, else short): the n-th
        segment's voxels hold n + 1 (a later segment wins where they
        overlap); with the number of segments that have voxels."""
        import numpy
        import tarnel
        from vtkmodules.vtkCommonDataModel import vtkImageData
        # The labelmap is written in place through an array sharing its
        # voxels (no copy at the end).
        image = vtkImageData()
        image.SetExtent(reference.GetExtent())
        image.AllocateScalars(3 if len(segmentIDs) < 256 else 4, 1)  # VTK_UNSIGNED_CHAR, VTK_SHORT
        merged = self.arrayOf(image)
        # Until a segment with voxels is found, each one is written whole
        # (its voxels 1, the others 0): one pass and no mask of its own.
        written = False
        withVoxels = 0
        segmentation = segmentationNode.GetSegmentation()
        for n, segmentID in enumerate(segmentIDs):
            segment = segmentation.GetSegment(segmentID)
            labelmap = segment.GetRepresentation("Binary labelmap")
            if labelmap is None or labelmap.GetPointData().GetScalars() is None or labelmap.IsEmpty():
                continue
            resample = tarnel.vtkOrientedImageDataResample
            if resample.DoGeometriesMatch(labelmap, reference) and resample.DoExtentsMatch(labelmap, reference):
                # On the reference grid already: read in place.
                values = self.arrayOf(labelmap)
            else:
                resampled = tarnel.vtkOrientedImageData()
                if not resample.ResampleOrientedImageToReferenceOrientedImage(labelmap, reference, resampled):
                    continue
                values = self.arrayOf(resampled)
            label = segment.GetLabelValue() if segment.GetLabelValue() > 0 else 1
            if withVoxels == 0 and merged.dtype == numpy.uint8:
                numpy.equal(values, label, out=merged.view(numpy.bool_))
                written = True
                if merged.any():
                    withVoxels = 1
                    if n > 0:
                        merged *= numpy.uint8(n + 1)
                continue
            voxels = values == label
            if voxels.any():
                if not written:
                    merged.fill(0)
                    written = True
                withVoxels += 1
                numpy.copyto(merged, numpy.asarray(n + 1, merged.dtype), where=voxels)
        if not written:
            merged.fill(0)
        return self.oriented(image, reference), withVoxels

    def updatePreview(self):
        """Computes the result from the segments and shows it."""
        segmentationNode = self.segmentationNode()
        reference = self.scriptedEffect.referenceGeometryImage()
        if segmentationNode is None or reference is None:
            self.status("Choose a segmentation with a source volume first.")
            return False
        source = None
        if self.NEEDS_SOURCE:
            # The source on the segmentation's grid, taken once for the
            # preview's life (the editor makes it anew on every request).
            if self.previewSource is None:
                aligned = self.scriptedEffect.sourceVolumeImageData()
                if aligned is None or aligned.GetPointData().GetScalars() is None:
                    self.status("Choose a source volume first.")
                    return False
                import tarnel
                self.previewSource = tarnel.vtkOrientedImageData()
                self.previewSource.DeepCopy(aligned)
            source = self.previewSource
        segmentIDs = self.inputSegmentIDs(segmentationNode)
        labels, withVoxels = self.mergedLabels(segmentationNode, segmentIDs, reference)
        if withVoxels < self.MINIMUM_SEGMENTS:
            self.status(self.TOO_FEW_SEGMENTS)
            return False
        result = self.computeResult(labels, source)
        if result is None:
            return False
        self.segmentIDs = segmentIDs
        self.showPreview(segmentationNode, result)
        self.status("")
        self.startObserving(segmentationNode)
        self.updateButtons()
        return True

    def showPreview(self, segmentationNode, result):
        """The result as a segmentation of its own over the segments: one
        layer, the n-th segment of the input labelled n + 1, in its colour."""
        import tarnel
        self.previewNode = self.previewSegmentationNode(segmentationNode, self.previewNode)
        self.previewLabels = tarnel.vtkOrientedImageData()
        if self.FRESH_RESULT:
            self.previewLabels.ShallowCopy(result)
        else:
            self.previewLabels.DeepCopy(result)
        preview = self.previewNode.GetSegmentation()
        preview.RemoveAllSegments()
        source = segmentationNode.GetSegmentation()
        for n, segmentID in enumerate(self.segmentIDs):
            original = source.GetSegment(segmentID)
            segment = tarnel.vtkSegment()
            segment.SetName(original.GetName())
            segment.SetColor(original.GetColor())
            segment.SetLabelValue(n + 1)
            segment.AddRepresentation("Binary labelmap", self.previewLabels)
            preview.AddSegment(segment, segmentID)
        self.showOpacity()

    def showOpacity(self):
        if self.previewNode is None:
            return
        display = self.previewNode.GetDisplayNode()
        opacity = self.scriptedEffect.doubleParameter("PreviewOpacity")
        # Unchanged, it is not set again (each change redraws the views).
        if display is not None and display.GetOpacity() != opacity:
            display.SetOpacity(opacity)

    # -- Following the segments ---------------------------------------------
    def startObserving(self, segmentationNode):
        segmentation = segmentationNode.GetSegmentation()
        if self.observedSegmentation is segmentation:
            return
        self.stopObserving()
        self.observedSegmentation = segmentation
        self.observerTags = [segmentation.AddObserver(event, self.onSegmentsChanged) for event in segmentEvents()]

    def stopObserving(self):
        if self.observedSegmentation is not None:
            for tag in self.observerTags:
                self.observedSegmentation.RemoveObserver(tag)
        self.observedSegmentation = None
        self.observerTags = []
        if self.timer is not None:
            self.timer.stop()

    def onSegmentsChanged(self, caller=None, event=None):
        if self.previewNode is None or not self.scriptedEffect.integerParameter("AutoUpdate"):
            return
        from PyQt5 import QtCore
        if self.timer is None:
            self.timer = QtCore.QTimer()
            self.timer.setSingleShot(True)
            self.timer.timeout.connect(self.updatePreview)
        self.timer.start(self.UPDATE_DELAY)
