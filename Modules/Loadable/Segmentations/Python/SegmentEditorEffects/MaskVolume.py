"""The Mask volume effect: the source volume with a value filled inside or
outside the selected segment, into a new or chosen volume."""
import os

from SegmentEditorEffects._EffectBase import EffectBase

OPERATIONS = (("FILL_OUTSIDE", "Fill outside"), ("FILL_INSIDE", "Fill inside"),
              ("FILL_INSIDE_AND_OUTSIDE", "Fill inside and outside (binary mask)"))
NEW_VOLUME = "(new volume)"


class MaskVolumeEffect(EffectBase):
    NAME = "Mask volume"
    FILE = os.path.abspath(__file__)
    LETTER = "K"
    COLOR = (100, 100, 190)
    HELP = ("<html>Make a volume of the source volume with a fill value inside or outside the selected segment."
            "<p><b>Fill outside</b> keeps the voxels inside the segment and fills the others, <b>Fill inside</b> "
            "fills those inside; <b>Fill inside and outside</b> makes a binary mask of two fill values. A <b>soft "
            "edge</b> blends fill and volume across the segment's surface over about that many mm. The result "
            "goes into the output volume, a new one unless one is chosen. The segments do not change. Press "
            "<b>Apply</b>.</html>")

    def __init__(self, scriptedEffect):
        EffectBase.__init__(self, scriptedEffect)
        self.lastOutput = None

    def setupOptions(self, layout):
        from PyQt5 import QtWidgets
        self.operationBox = QtWidgets.QComboBox()
        self.operationBox.setObjectName("MaskVolumeOperation")
        for value, text in OPERATIONS:
            self.operationBox.addItem(text, value)
        self.operationBox.currentIndexChanged.connect(self.onChanged)
        self.fillBox = self.valueBox("MaskVolumeFillValue")
        self.outsideBox = self.valueBox("MaskVolumeBinaryOutsideValue")
        self.insideBox = self.valueBox("MaskVolumeBinaryInsideValue")
        self.softEdgeBox = QtWidgets.QDoubleSpinBox()
        self.softEdgeBox.setObjectName("MaskVolumeSoftEdge")
        self.softEdgeBox.setRange(0.0, 100.0)
        self.softEdgeBox.setDecimals(1)
        self.softEdgeBox.setSuffix(" mm")
        self.softEdgeBox.valueChanged.connect(self.onChanged)
        self.outputBox = QtWidgets.QComboBox()
        self.outputBox.setObjectName("MaskVolumeOutput")
        self.outputBox.currentIndexChanged.connect(self.onChanged)
        # The boxes may be narrower than their longest item (a long operation
        # or volume name), which their lists show whole, so that the options
        # fit the panel's width.
        for box in (self.operationBox, self.outputBox):
            box.setSizeAdjustPolicy(QtWidgets.QComboBox.AdjustToMinimumContentsLengthWithIcon)
            box.setMinimumContentsLength(12)
        layout.addRow("Operation:", self.operationBox)
        layout.addRow("Fill value:", self.fillBox)
        layout.addRow("Outside value:", self.outsideBox)
        layout.addRow("Inside value:", self.insideBox)
        layout.addRow("Soft edge:", self.softEdgeBox)
        layout.addRow("Output volume:", self.outputBox)

    def valueBox(self, name):
        from PyQt5 import QtWidgets
        box = QtWidgets.QDoubleSpinBox()
        box.setObjectName(name)
        box.setRange(-1e9, 1e9)
        box.setDecimals(2)
        box.valueChanged.connect(self.onChanged)
        return box

    def setKSDLDefaults(self):
        self.scriptedEffect.setParameterDefault("Operation", "FILL_OUTSIDE")
        self.scriptedEffect.setParameterDefault("FillValue", 0.0)
        self.scriptedEffect.setParameterDefault("BinaryMaskFillValueOutside", 0.0)
        self.scriptedEffect.setParameterDefault("BinaryMaskFillValueInside", 1.0)
        self.scriptedEffect.setParameterDefault("SoftEdgeMm", 0.0)
        self.scriptedEffect.setParameterDefault("OutputVolumeID", "")

    def scene(self):
        return self.scriptedEffect.scene()

    def outputVolumeID(self):
        """The chosen output volume's ID; empty for a new volume (the
        parameter is not stored then)."""
        effect = self.scriptedEffect
        return effect.parameter("OutputVolumeID") if effect.parameterDefined("OutputVolumeID") else ""

    def readParameters(self):
        index = self.operationBox.findData(self.scriptedEffect.parameter("Operation"))
        self.operationBox.setCurrentIndex(max(0, index))
        self.showValue(self.fillBox, self.scriptedEffect.doubleParameter("FillValue"))
        self.showValue(self.outsideBox, self.scriptedEffect.doubleParameter("BinaryMaskFillValueOutside"))
        self.showValue(self.insideBox, self.scriptedEffect.doubleParameter("BinaryMaskFillValueInside"))
        self.showValue(self.softEdgeBox, self.scriptedEffect.doubleParameter("SoftEdgeMm"))
        binary = self.operationBox.currentData() == "FILL_INSIDE_AND_OUTSIDE"
        self.fillBox.setEnabled(not binary)
        self.outsideBox.setEnabled(binary)
        self.insideBox.setEnabled(binary)
        # The scalar volumes of the scene, or a new one.
        self.outputBox.clear()
        self.outputBox.addItem(NEW_VOLUME, "")
        scene = self.scene()
        if scene is not None:
            nodes = scene.GetNodesByClass("vtkKSDLScalarVolumeNode")
            for n in range(nodes.GetNumberOfItems()):
                node = nodes.GetItemAsObject(n)
                if not node.IsA("vtkKSDLLabelMapVolumeNode"):
                    self.outputBox.addItem(node.GetName(), node.GetID())
        index = self.outputBox.findData(self.outputVolumeID())
        self.outputBox.setCurrentIndex(max(0, index))

    def writeParameters(self):
        self.scriptedEffect.setParameter("Operation", str(self.operationBox.currentData()))
        self.scriptedEffect.setParameter("FillValue", float(self.fillBox.value()))
        self.scriptedEffect.setParameter("BinaryMaskFillValueOutside", float(self.outsideBox.value()))
        self.scriptedEffect.setParameter("BinaryMaskFillValueInside", float(self.insideBox.value()))
        self.scriptedEffect.setParameter("SoftEdgeMm", float(self.softEdgeBox.value()))
        self.scriptedEffect.setParameter("OutputVolumeID", str(self.outputBox.currentData() or ""))

    def onApply(self):
        # The segments do not change: no undo state, and a hidden segment
        # needs no confirmation.
        self.updateKSDLFromGUI()
        self.apply()

    def apply(self):
        import numpy
        import tarnel
        from PyQt5 import QtWidgets
        node = self.scriptedEffect.parameterSetNode()
        source = node.GetSourceVolumeNode() if node is not None else None
        if source is None or source.GetImageData() is None or source.GetImageData().GetPointData().GetScalars() is None:
            QtWidgets.QMessageBox.warning(None, "Mask volume", "Choose a source volume first.")
            return
        reason = self.scriptedEffect.nonLinearPlacementError()
        if reason:
            # The segment would be placed on the volume as if the transform
            # were not there: no masked volume rather than a misplaced one.
            QtWidgets.QMessageBox.warning(None, "Mask volume", "The volume cannot be masked: %s." % reason)
            return
        segment = self.selectedSegmentBinary()
        image = source.GetImageData()
        # The segment on the volume's grid, as the two are shown: the volume's
        # voxels placed in the world (through its transform) and brought into
        # the segmentation's coordinates, where the segment lies.
        reference = tarnel.vtkOrientedImageData()
        reference.SetExtent(image.GetExtent())
        from vtkmodules.vtkCommonMath import vtkMatrix4x4
        ijkToRas = vtkMatrix4x4()
        source.GetIJKToRASMatrix(ijkToRas)
        ijkToSegmentation = vtkMatrix4x4()
        vtkMatrix4x4.Multiply4x4(self.inverted(self.segmentationToWorld()), self.toWorldOf(source), ijkToSegmentation)
        vtkMatrix4x4.Multiply4x4(ijkToSegmentation, ijkToRas, ijkToSegmentation)
        reference.SetImageToWorldMatrix(ijkToSegmentation)
        values = numpy_array(image)
        inside = numpy.zeros(values.shape[:3], dtype=float)
        if segment is not None:
            resampled = tarnel.vtkOrientedImageData()
            if not tarnel.vtkOrientedImageDataResample.ResampleOrientedImageToReferenceOrientedImage(
                    segment, reference, resampled):
                QtWidgets.QMessageBox.warning(None, "Mask volume", "The segment cannot be put on the volume's grid.")
                return
            inside = (self.arrayOf(resampled) != 0).astype(float)
        softEdge = self.scriptedEffect.doubleParameter("SoftEdgeMm")
        if softEdge > 0.0:
            inside = self.softened(inside, [ijkToRas.GetElement(0, c) ** 2 + ijkToRas.GetElement(1, c) ** 2 +
                                            ijkToRas.GetElement(2, c) ** 2 for c in range(3)], softEdge)
        if inside.ndim < values.ndim:
            inside = inside[..., None]
        operation = self.scriptedEffect.parameter("Operation")
        if operation == "FILL_INSIDE_AND_OUTSIDE":
            low = self.scriptedEffect.doubleParameter("BinaryMaskFillValueOutside")
            high = self.scriptedEffect.doubleParameter("BinaryMaskFillValueInside")
            result = low + (high - low) * inside
        else:
            fill = self.scriptedEffect.doubleParameter("FillValue")
            weight = inside if operation == "FILL_INSIDE" else 1.0 - inside
            result = values * (1.0 - weight) + fill * weight
        # The volume's own voxel type, within its range.
        if numpy.issubdtype(values.dtype, numpy.integer):
            limits = numpy.iinfo(values.dtype)
            result = numpy.clip(numpy.rint(result), limits.min, limits.max)
        self.writeOutput(source, result.astype(values.dtype))

    @staticmethod
    def softened(inside, squaredSpacing, softEdge):
        """The mask blurred across its surface: a Gaussian of standard
        deviation a quarter of the soft edge (the blend spans about the
        edge's width)."""
        from vtkmodules.util import numpy_support
        from vtkmodules.vtkCommonDataModel import vtkImageData
        from vtkmodules.vtkImagingGeneral import vtkImageGaussianSmooth
        image = vtkImageData()
        image.SetDimensions(inside.shape[2], inside.shape[1], inside.shape[0])
        image.GetPointData().SetScalars(numpy_support.numpy_to_vtk(inside.ravel(), deep=True))
        smooth = vtkImageGaussianSmooth()
        smooth.SetInputData(image)
        sigma = softEdge / 4.0
        smooth.SetStandardDeviations(*[sigma / (s ** 0.5) if s > 0 else 0.0 for s in squaredSpacing])
        smooth.SetRadiusFactors(3.0, 3.0, 3.0)
        smooth.Update()
        return numpy_support.vtk_to_numpy(smooth.GetOutput().GetPointData().GetScalars()).reshape(inside.shape)

    def writeOutput(self, source, voxels):
        """The voxels into the chosen output volume, or a new one, with the
        source's grid."""
        from vtkmodules.util import numpy_support
        from vtkmodules.vtkCommonDataModel import vtkImageData
        from vtkmodules.vtkCommonMath import vtkMatrix4x4
        scene = self.scene()
        outputID = self.outputVolumeID()
        output = scene.GetNodeByID(outputID) if outputID else None
        if output is None:
            output = scene.AddNewNodeByClass("vtkKSDLScalarVolumeNode",
                                             scene.GetUniqueNameByString(source.GetName() + " masked"))
            output.CreateDefaultDisplayNodes()
            self.scriptedEffect.setParameter("OutputVolumeID", output.GetID())
        image = vtkImageData()
        image.SetExtent(source.GetImageData().GetExtent())
        components = voxels.shape[3] if voxels.ndim == 4 else 1
        array = numpy_support.numpy_to_vtk(voxels.reshape(-1, components), deep=True)
        image.GetPointData().SetScalars(array)
        ijkToRas = vtkMatrix4x4()
        source.GetIJKToRASMatrix(ijkToRas)
        output.SetIJKToRASMatrix(ijkToRas)
        output.SetAndObserveImageData(image)
        # Under the source's transform, the output lies where the source does.
        output.SetAndObserveTransformNodeID(source.GetTransformNodeID())
        self.lastOutput = output


def numpy_array(image):
    """The voxels of a volume's image as an array (k, j, i) or (k, j, i, c)."""
    from vtkmodules.util import numpy_support
    dims = image.GetDimensions()
    scalars = image.GetPointData().GetScalars()
    array = numpy_support.vtk_to_numpy(scalars)
    components = scalars.GetNumberOfComponents()
    shape = (dims[2], dims[1], dims[0]) + ((components,) if components > 1 else ())
    return array.reshape(shape)
