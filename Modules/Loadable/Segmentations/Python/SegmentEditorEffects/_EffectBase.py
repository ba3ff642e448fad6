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
        keep theirs. False, the user told why, when the segment could not be
        changed."""
        effect = self.scriptedEffect
        return effect.modifySelectedSegmentByLabelmap(labelmap, effect.ModificationModeSet if mode is None else mode,
                                                      bypassMasking)

    # -- Margins (Margin, Hollow) -------------------------------------------
    @classmethod
    def grownOrShrunk(cls, segment, margin, planeAxis=None):
        """The binary labelmap segment (0 and 1, oriented) grown by margin mm
        (margin > 0) or shrunk by -margin mm, as an oriented image of 0 and 1
        padded by the margin. Growing adds the voxels whose centres lie
        within the margin of the segment's voxels; shrinking keeps those
        farther than the margin from every voxel outside the segment.
        Distances are in mm, with each axis's voxel size; with planeAxis (an
        index axis) only distances within the planes across it count."""
        import math
        import numpy
        from vtkmodules.util import numpy_support
        from vtkmodules.vtkCommonDataModel import vtkImageData
        spacing = cls.spacing(segment)
        distance = abs(margin)
        # No voxel farther along an axis than this is within the margin; the
        # image is padded by as much (growing reaches beyond its extent, and
        # what lies beyond it is outside the segment).
        radius = [int(math.floor(distance / s + 1e-9)) if s > 0 else 0 for s in spacing]
        if planeAxis is not None:
            radius[planeAxis] = 0
        extent = segment.GetExtent()
        size = [extent[2 * axis + 1] - extent[2 * axis] + 1 for axis in range(3)]
        inside = numpy_support.vtk_to_numpy(segment.GetPointData().GetScalars()).reshape(size[2], size[1], size[0]) != 0
        inside = numpy.pad(inside, [(radius[2], radius[2]), (radius[1], radius[1]), (radius[0], radius[0])])
        limit = distance * distance * (1.0 + 1e-9)
        if margin > 0:
            result = cls.squaredDistanceTo(inside, spacing, radius) <= limit
        else:
            result = cls.squaredDistanceTo(~inside, spacing, radius) > limit
        image = vtkImageData()
        image.SetExtent(extent[0] - radius[0], extent[1] + radius[0], extent[2] - radius[1], extent[3] + radius[1],
                        extent[4] - radius[2], extent[5] + radius[2])
        image.GetPointData().SetScalars(numpy_support.numpy_to_vtk(result.astype(numpy.uint8).ravel(), deep=True))
        return cls.oriented(image, segment)

    @staticmethod
    def squaredDistanceTo(voxels, spacing, radius):
        """For each voxel of the array (k, j, i), the squared distance in mm
        between its centre and the nearest centre of a voxel set in voxels, as
        far as radius voxels along each axis (infinite beyond). The distance
        is separable: one pass along each axis of the array."""
        import numpy
        squared = numpy.where(voxels, 0.0, numpy.inf)
        for arrayAxis, axis in ((2, 0), (1, 1), (0, 2)):
            along = numpy.moveaxis(squared, arrayAxis, 0)
            nearest = along.copy()
            for offset in range(1, min(radius[axis], along.shape[0] - 1) + 1):
                step = (offset * spacing[axis]) ** 2
                numpy.minimum(nearest[offset:], along[:-offset] + step, out=nearest[offset:])
                numpy.minimum(nearest[:-offset], along[offset:] + step, out=nearest[:-offset])
            squared = numpy.moveaxis(nearest, 0, arrayAxis)
        return squared

    # -- Slice views --------------------------------------------------------
    def sliceNodeOf(self, viewWidget):
        """The slice node of viewWidget; None for other views."""
        node = self.scriptedEffect.viewNode(viewWidget) if viewWidget is not None else None
        return node if node is not None and node.IsA("vtkKSDLSliceNode") else None

    @staticmethod
    def xyToRas(sliceNode, xy):
        """The world position of the view position xy (pixels, y up) of the
        slice node's view, on its slice plane."""
        return sliceNode.GetXYToRAS().MultiplyPoint((float(xy[0]), float(xy[1]), 0.0, 1.0))[:3]

    @staticmethod
    def rasToXy(sliceNode, ras):
        """The view position (x, y) and the distance along the view's z
        (slice units) of the world position ras."""
        from vtkmodules.vtkCommonMath import vtkMatrix4x4
        rasToXy = vtkMatrix4x4()
        vtkMatrix4x4.Invert(sliceNode.GetXYToRAS(), rasToXy)
        return rasToXy.MultiplyPoint((ras[0], ras[1], ras[2], 1.0))[:3]

    def segmentationNode(self):
        node = self.scriptedEffect.parameterSetNode()
        return node.GetSegmentationNode() if node is not None else None

    def segmentationToWorld(self):
        """The matrix from the segmentation's coordinates, in which its
        labelmaps and the aligned source volume lie, to the world the views
        show: the segmentation's parent transform when it is linear (the
        editor edits only through such), else the identity."""
        from vtkmodules.vtkCommonMath import vtkMatrix4x4
        matrix = vtkMatrix4x4()
        segmentation = self.segmentationNode()
        parent = segmentation.GetParentTransformNode() if segmentation is not None else None
        if parent is not None and parent.IsTransformToWorldLinear():
            parent.GetMatrixTransformToWorld(matrix)
        return matrix

    def worldToImage(self, image):
        """The matrix from world positions to the voxel indices of image, an
        oriented image in the segmentation's coordinates."""
        return self.inverted(self.imageToWorldOf(image))

    def imageToWorldOf(self, image):
        """The matrix from the voxel indices of image, an oriented image in
        the segmentation's coordinates, to world positions."""
        from vtkmodules.vtkCommonMath import vtkMatrix4x4
        imageToNode = vtkMatrix4x4()
        image.GetImageToWorldMatrix(imageToNode)
        matrix = vtkMatrix4x4()
        vtkMatrix4x4.Multiply4x4(self.segmentationToWorld(), imageToNode, matrix)
        return matrix

    def sliceAxisAndIndex(self, sliceNode, image):
        """(axis, index) of the index plane of image (an oriented image) that
        the slice node shows, when its slice plane lies across one of the
        image's axes; None in an oblique view."""
        sliceToRas = sliceNode.GetSliceToRAS()
        normal = [sliceToRas.GetElement(row, 2) for row in range(3)]
        worldToImage = self.worldToImage(image)
        direction = [sum(worldToImage.GetElement(row, c) * normal[c] for c in range(3)) for row in range(3)]
        length = sum(d * d for d in direction) ** 0.5
        if length == 0.0:
            return None
        axis = max(range(3), key=lambda a: abs(direction[a]))
        if abs(direction[axis]) / length < 0.999:
            return None
        origin = self.xyToRas(sliceNode, (0.0, 0.0))
        ijk = worldToImage.MultiplyPoint((origin[0], origin[1], origin[2], 1.0))
        return axis, int(round(ijk[axis]))

    def lastSliceWidget(self):
        """The slice view the pointer was last in while the effect was active,
        else the layout's Red view (None without either)."""
        widget = getattr(self, "_lastSliceWidget", None)
        if widget is not None:
            return widget
        import tarnel
        layout = tarnel.app.layoutManager() if hasattr(tarnel, "app") and tarnel.app is not None else None
        return layout.sliceWidget("Red") if layout is not None else None

    def noteSliceWidget(self, viewWidget):
        if self.sliceNodeOf(viewWidget) is not None:
            self._lastSliceWidget = viewWidget

    @staticmethod
    def arrayOf(image):
        """The voxels of a one-component image as an array (k, j, i) that
        shares its memory."""
        from vtkmodules.util import numpy_support
        extent = image.GetExtent()
        size = [extent[2 * a + 1] - extent[2 * a] + 1 for a in range(3)]
        return numpy_support.vtk_to_numpy(image.GetPointData().GetScalars()).reshape(size[2], size[1], size[0])

    @staticmethod
    def orientedFromArray(array, extent, geometry):
        """An oriented image of the array (k, j, i) over extent, with the
        geometry of the oriented image geometry."""
        from vtkmodules.util import numpy_support
        from vtkmodules.vtkCommonDataModel import vtkImageData
        image = vtkImageData()
        image.SetExtent(*extent)
        import numpy
        image.GetPointData().SetScalars(numpy_support.numpy_to_vtk(numpy.ascontiguousarray(array).ravel(), deep=True))
        return EffectBase.oriented(image, geometry)

    @staticmethod
    def inverted(matrix):
        from vtkmodules.vtkCommonMath import vtkMatrix4x4
        result = vtkMatrix4x4()
        vtkMatrix4x4.Invert(matrix, result)
        return result

    @staticmethod
    def matrixArray(matrix):
        """A vtkMatrix4x4 as a 4 x 4 array."""
        import numpy
        return numpy.array([[matrix.GetElement(r, c) for c in range(4)] for r in range(4)])

    @staticmethod
    def logicClass(name):
        """A class of the segmentations logic library (its image filters),
        from the tarnel package or, before the package has the module
        libraries' classes, from the library's own Python module."""
        import importlib
        import tarnel
        found = getattr(tarnel, name, None)
        if found is None:
            found = getattr(importlib.import_module("vtkTarnelSegmentationsModuleLogicPython"), name)
        return found

    # -- An outline in a slice view (Draw, Level tracing) ---------------------
    def showOutline(self, viewWidget, lines):
        """Shows the poly data lines (view positions, z 0) as the effect's
        outline in viewWidget, in place of one shown before in any view."""
        from vtkmodules.vtkCommonDataModel import vtkPolyData
        from vtkmodules.vtkRenderingCore import vtkActor2D, vtkPolyDataMapper2D
        if getattr(self, "_outlineWidget", None) is not viewWidget:
            self.hideOutline()
            self._outlinePolyData = vtkPolyData()
            mapper = vtkPolyDataMapper2D()
            mapper.SetInputData(self._outlinePolyData)
            self._outlineActor = vtkActor2D()
            self._outlineActor.SetMapper(mapper)
            self._outlineActor.GetProperty().SetColor(1.0, 1.0, 0.0)
            self._outlineActor.GetProperty().SetLineWidth(1.5)
            self.scriptedEffect.addActor2D(viewWidget, self._outlineActor)
            self._outlineWidget = viewWidget
        self._outlinePolyData.ShallowCopy(lines)
        self._outlinePolyData.Modified()
        self.scriptedEffect.scheduleRender(viewWidget)

    def hideOutline(self):
        widget = getattr(self, "_outlineWidget", None)
        if widget is not None:
            self.scriptedEffect.removeActor2D(widget, self._outlineActor)
            self.scriptedEffect.scheduleRender(widget)
        self._outlineWidget = None
        self._outlineActor = None
        self._outlinePolyData = None
