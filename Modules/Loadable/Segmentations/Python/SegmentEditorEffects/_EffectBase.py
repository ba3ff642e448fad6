"""What the package's effects share: binding to the native effect, copies
for editor widgets, an icon drawn from the effect's letter, the options
frame with an Apply button, and the labelmap helpers the effects compute
with.

The effects import Qt's and VTK's modules in the methods that use them:
registering the effects at start-up (making each prototype) needs neither."""


class EffectBase(object):
    """An effect bound to \\a scriptedEffect, the native effect object.

    Subclasses set NAME (the effect's name, as the editor lists it), FILE
    (their source file, for copies), LETTER and COLOR (the icon), HELP (the
    help text) and implement setupOptions(), setKSDLDefaults(),
    updateGUIFromKSDL(), updateKSDLFromGUI() and apply()."""

    NAME = ""
    FILE = ""
    LETTER = "?"
    COLOR = (120, 120, 120)
    HELP = ""

    def __init__(self, scriptedEffect):
        self.scriptedEffect = scriptedEffect
        scriptedEffect.name = self.NAME
        scriptedEffect.perSegment = True
        scriptedEffect.requireSegments = True
        self.applyButton = None
        self._updating = False

    # -- The native effect's calls ------------------------------------------
    def clone(self):
        import tarnel

        effect = tarnel.qTarnelSegmentEditorScriptedEffect(None)
        effect.setPythonSource(self.FILE)
        return effect

    def icon(self):
        from PyQt5 import QtCore, QtGui
        size = 21
        image = QtGui.QImage(size, size, QtGui.QImage.Format_ARGB32)
        image.fill(0)
        painter = QtGui.QPainter(image)
        painter.setRenderHint(QtGui.QPainter.Antialiasing)
        painter.setPen(QtCore.Qt.NoPen)
        painter.setBrush(QtGui.QColor(*self.COLOR))
        painter.drawEllipse(1, 1, size - 2, size - 2)
        painter.setPen(QtGui.QColor(255, 255, 255))
        font = painter.font()
        font.setBold(True)
        font.setPixelSize(12)
        painter.setFont(font)
        painter.drawText(QtCore.QRect(0, 0, size, size), QtCore.Qt.AlignCenter, self.LETTER)
        painter.end()
        return QtGui.QIcon(QtGui.QPixmap.fromImage(image))

    def helpText(self):
        return self.HELP

    def setupOptionsFrame(self):
        from PyQt5 import QtWidgets
        frame = QtWidgets.QWidget()
        self.optionsLayout = QtWidgets.QFormLayout(frame)
        self.optionsLayout.setContentsMargins(0, 0, 0, 0)
        self.setupOptions(self.optionsLayout)
        self.applyButton = QtWidgets.QPushButton("Apply")
        self.applyButton.setObjectName(self.NAME.replace(" ", "") + "ApplyButton")
        self.applyButton.setToolTip("Apply the effect to the selected segment.")
        self.applyButton.clicked.connect(self.onApply)
        self.optionsLayout.addRow(self.applyButton)
        self.scriptedEffect.addOptionsWidget(frame)
        self.frame = frame

    def updateGUIFromKSDL(self):
        self._updating = True
        try:
            self.readParameters()
        finally:
            self._updating = False

    def updateKSDLFromGUI(self):
        if not self._updating:
            self.writeParameters()

    def onChanged(self, *unused):
        """Connected to the option widgets: their values go into the
        parameter node."""
        self.updateKSDLFromGUI()

    def onApply(self):
        self.updateKSDLFromGUI()
        if self.scriptedEffect.confirmCurrentSegmentVisible() == 0:
            return
        self.scriptedEffect.saveStateForUndo()
        self.apply()

    # -- To be given by each effect -----------------------------------------
    def setupOptions(self, layout):
        pass

    def readParameters(self):
        pass

    def writeParameters(self):
        pass

    def apply(self):
        pass

    # -- Labelmap helpers ---------------------------------------------------
    def selectedSegmentBinary(self):
        """The selected segment as a labelmap of 0 and 1 in its own extent,
        with its geometry; None when it has no voxels."""
        labelmap = self.scriptedEffect.selectedSegmentLabelmap()
        if labelmap is None or labelmap.GetPointData().GetScalars() is None:
            return None
        return self.binary(labelmap, self.selectedLabelValue())

    def selectedLabelValue(self):
        node = self.scriptedEffect.parameterSetNode()
        segmentation = node.GetSegmentationNode() if node is not None else None
        segmentID = node.GetSelectedSegmentID() if node is not None else None
        segment = segmentation.GetSegmentation().GetSegment(segmentID) if segmentation and segmentID else None
        return segment.GetLabelValue() if segment is not None else 1

    @staticmethod
    def binary(image, labelValue=None):
        """A copy of image (of whole numbers) holding 1 where it holds
        labelValue (any value from 1 up when None), else 0, with its
        geometry. The threshold is cast to the voxel type: it is a whole
        number."""
        from vtkmodules.vtkImagingCore import vtkImageThreshold
        threshold = vtkImageThreshold()
        threshold.SetInputData(image)
        if labelValue is None:
            threshold.ThresholdByUpper(1)
        else:
            threshold.ThresholdBetween(labelValue, labelValue)
        threshold.SetInValue(1)
        threshold.SetOutValue(0)
        threshold.SetOutputScalarTypeToUnsignedChar()
        threshold.Update()
        return EffectBase.oriented(threshold.GetOutput(), image)

    @staticmethod
    def oriented(image, geometry):
        """image as an oriented image with the geometry (origin, spacing,
        directions) of the oriented image geometry."""
        from vtkmodules.vtkCommonMath import vtkMatrix4x4
        import tarnel

        result = tarnel.vtkOrientedImageData()
        result.ShallowCopy(image)
        matrix = vtkMatrix4x4()
        geometry.GetImageToWorldMatrix(matrix)
        result.SetImageToWorldMatrix(matrix)
        return result

    @staticmethod
    def spacing(image):
        """The voxel size along each axis of an oriented image, in mm."""
        from vtkmodules.vtkCommonMath import vtkMatrix4x4
        matrix = vtkMatrix4x4()
        image.GetImageToWorldMatrix(matrix)
        return [((matrix.GetElement(0, c) ** 2 + matrix.GetElement(1, c) ** 2 + matrix.GetElement(2, c) ** 2) ** 0.5)
                for c in range(3)]

    def modify(self, labelmap, mode=None, bypassMasking=False):
        """Writes labelmap into the selected segment (replacing it where
        editing is allowed, unless another modification mode is given).
        With bypassMasking every voxel may change and the other segments
        keep theirs."""
        effect = self.scriptedEffect
        effect.modifySelectedSegmentByLabelmap(labelmap, effect.ModificationModeSet if mode is None else mode,
                                               bypassMasking)
