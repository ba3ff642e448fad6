"""What the package's effects share: binding to the native effect, copies
for editor widgets, an icon drawn from the effect's letter, the options
frame with an Apply button, and the labelmap helpers the effects compute
with.

The effects import Qt's and VTK's modules in the methods that use them:
registering the effects at start-up (making each prototype) needs neither."""


# Bounds of what an edit takes on at once (refused beyond them, with the
# reason, before anything is allocated): the voxels of its working image
# (a margin's distances take about 1 GB at the most), the margin or kernel
# along one axis and the voxels of a kernel.
MAXIMUM_WORK_VOXELS = 100 * 1000 * 1000
MAXIMUM_MARGIN_VOXELS = 250
MAXIMUM_KERNEL_VOXELS = 255
MAXIMUM_KERNEL_ELEMENTS = 125000


class EditRefused(Exception):
    """An edit refused before it started; the text says why."""


class EditStopped(Exception):
    """An edit the user stopped (Cancel)."""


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
        self._writing = False
        self._readPending = False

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
        if getattr(self, "messageLabel", None) is None:
            self.messageLabel = QtWidgets.QLabel()
            self.messageLabel.setObjectName(self.NAME.replace(" ", "") + "Message")
            self.messageLabel.setWordWrap(True)
            # Shown only while it holds a message.
            self.messageLabel.setVisible(False)
            self._messageLabelShownWithText = True
            self.optionsLayout.addRow(self.messageLabel)
        self.optionsLayout.addRow(self.applyButton)
        self.scriptedEffect.addOptionsWidget(frame)
        self.frame = frame

    def updateGUIFromKSDL(self):
        if self._writing:
            # The options are being written, one parameter after the other:
            # read back once all of them are (a read between two would set
            # the boxes not yet written from what they held before, and undo
            # what the user typed in them).
            self._readPending = True
            return
        self._updating = True
        try:
            self.readParameters()
        finally:
            self._updating = False

    def updateKSDLFromGUI(self):
        if self._updating or self._writing:
            return
        self._writing = True
        try:
            self.writeParameters()
        finally:
            self._writing = False
        if self._readPending:
            self._readPending = False
            self.updateGUIFromKSDL()

    @staticmethod
    def showValue(box, value):
        """Sets the spin box to value unless it holds it already: setting it
        again would write its text anew, under the keystrokes of a user
        typing in it (the parameters are read back after each change, and
        "8" of "80.5" became "8.00")."""
        if box.value() != value:
            box.setValue(value)

    def onChanged(self, *unused):
        """Connected to the option widgets: their values go into the
        parameter node."""
        self.updateKSDLFromGUI()

    def onApply(self):
        self.updateKSDLFromGUI()
        if self.scriptedEffect.confirmCurrentSegmentVisible() == 0:
            return
        # The undo state is saved just before the first change of the
        # segment (modify()): an Apply that changes nothing (refused, or
        # stopped by the user) leaves the undo history as it was.
        self._undoStatePending = True
        try:
            self.apply()
        finally:
            self._undoStatePending = False

    def saveStateBeforeChange(self):
        """Saves the undo state of an Apply before its first change."""
        if getattr(self, "_undoStatePending", False):
            self._undoStatePending = False
            self.scriptedEffect.saveStateForUndo()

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
        """The selected segment as a labelmap of 0 and 1 (unsigned char) on
        the segmentation's grid, with its geometry; None without one."""
        labelmap = self.scriptedEffect.selectedSegmentLabelmap()
        if labelmap is None or labelmap.GetPointData().GetScalars() is None:
            return None
        # The editor's selected-segment image holds 1 where the segment is
        # (unsigned char, on the segmentation's grid): a copy of it sharing
        # its voxels (the editor makes that image anew, never changes it in
        # place).
        return self.oriented(labelmap, labelmap)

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
    def voxelRange(image, low, high):
        """The bounds to give a filter comparing in the voxel type of image
        so that exactly the voxels within low..high pass (for whole-number
        voxels the minimum rounded up, the maximum down)."""
        import tarnel
        bounds = [0.0, 0.0]
        tarnel.vtkKSDLScalarVolumeDisplayNode.GetVoxelThresholdRange(image.GetScalarType(), low, high, bounds)
        return bounds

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
        self.saveStateBeforeChange()
        return effect.modifySelectedSegmentByLabelmap(labelmap, effect.ModificationModeSet if mode is None else mode,
                                                      bypassMasking)

    # -- Long runs: bounds, progress and Cancel ------------------------------
    def runLong(self, work):
        """Runs work(progress), where progress(done, total) is called as the
        work goes on and returns False once the user pressed Cancel in the
        progress window (shown when the run takes more than a moment). The
        work's result; None when the user stopped it. An EditRefused from
        the work is passed on."""
        from PyQt5 import QtCore, QtWidgets
        dialog = QtWidgets.QProgressDialog("%s: working on the segment..." % self.NAME, "Cancel", 0, 1000)
        dialog.setObjectName(self.NAME.replace(" ", "") + "Progress")
        dialog.setWindowTitle(self.NAME)
        dialog.setWindowModality(QtCore.Qt.ApplicationModal)
        dialog.setMinimumDuration(500)
        dialog.setAutoReset(False)
        dialog.setAutoClose(False)

        def progress(done, total):
            dialog.setValue(int(1000 * min(max(done / float(total), 0.0), 1.0)) if total > 0 else 0)
            QtWidgets.QApplication.processEvents()
            return not dialog.wasCanceled()

        try:
            return work(progress)
        except EditStopped:
            return None
        finally:
            dialog.close()
            dialog.deleteLater()

    def showMessage(self, text):
        """Shows text (why an edit was refused or stopped; empty to clear)
        in the effect's options."""
        label = getattr(self, "messageLabel", None)
        if label is not None:
            label.setText(text)
            if getattr(self, "_messageLabelShownWithText", False):
                label.setVisible(bool(text))

    @staticmethod
    def observedProgress(algorithm, progress, stage=0, stages=1):
        """Lets the VTK algorithm report its progress through progress
        (stage of stages) and stop when it answers False; the observer's tag."""
        def onProgress(caller, event):
            if not progress(stage + caller.GetProgress(), stages):
                caller.SetAbortExecute(1)
        return algorithm.AddObserver("ProgressEvent", onProgress)

    @staticmethod
    def workRefusal(what, voxels):
        """The reason for refusing an edit that needs a working image of that
        many voxels; empty when the work is within the bounds."""
        if voxels <= MAXIMUM_WORK_VOXELS:
            return ""
        return ("%s needs a working image of %.0f million voxels; at most %.0f million are taken on at once. "
                "Choose a smaller size; the segment was not changed." % (what, voxels / 1e6,
                                                                         MAXIMUM_WORK_VOXELS / 1e6))

    @staticmethod
    def voxelBox(segment):
        """The array (k, j, i, bool) and extent of the smallest box of the
        binary labelmap segment holding all its voxels; None without any."""
        import numpy
        values = EffectBase.arrayOf(segment) != 0
        extent = segment.GetExtent()
        box = []
        for arrayAxis in (2, 1, 0):
            others = tuple(a for a in range(3) if a != arrayAxis)
            present = numpy.flatnonzero(values.any(axis=others))
            if present.size == 0:
                return None
            box.append((int(present[0]), int(present[-1])))
        # box holds (i, j, k) ranges in array positions.
        voxels = values[box[2][0]:box[2][1] + 1, box[1][0]:box[1][1] + 1, box[0][0]:box[0][1] + 1]
        boxExtent = []
        for axis in range(3):
            boxExtent += [extent[2 * axis] + box[axis][0], extent[2 * axis] + box[axis][1]]
        return voxels, boxExtent

    def gridSpacing(self):
        """The voxel size along each axis of the grid edits work on: the
        segmentation's own grid, else the source volume's (None without
        either). Only read: asking stores no grid in the segmentation."""
        import tarnel
        node = self.scriptedEffect.parameterSetNode()
        if node is None:
            return None
        segmentation = node.GetSegmentationNode()
        text = ""
        if segmentation is not None:
            text = segmentation.GetSegmentation().GetConverter().GetConversionParameter(
                tarnel.vtkSegmentationConverter.GetReferenceImageGeometryParameterName())
        if text:
            grid = tarnel.vtkOrientedImageData()
            if tarnel.vtkSegmentationConverter.DeserializeImageGeometry(text, grid, False):
                return self.spacing(grid)
        source = node.GetSourceVolumeNode()
        return list(source.GetSpacing()) if source is not None else None

    def showLengthPrecision(self, box):
        """Enough decimals in the millimetre box for the grid's voxels (a
        tenth of the smallest voxel size, one decimal at least): on a fine
        grid a size of a voxel or two can be given, not only tenths of a
        millimetre."""
        import math
        spacing = self.gridSpacing() or []
        sizes = [s for s in spacing if s > 0 and math.isfinite(s)]
        decimals = max(1, min(6, int(math.ceil(-math.log10(min(sizes)))) + 1)) if sizes else 1
        if box.decimals() != decimals:
            box.setDecimals(decimals)
            box.setSingleStep(1.0 if decimals == 1 else 10.0 ** (1 - decimals))
            if box.minimum() > 0.0:
                box.setMinimum(10.0 ** -decimals)

    @staticmethod
    def flatAxes(grid):
        """The index axes along which the oriented image grid (the
        segmentation's) is one voxel thick, as a 2D image is: nothing lies
        beyond the grid along them, so neighbourhoods and distances along
        them are not taken into account."""
        extent = grid.GetExtent()
        return [axis for axis in range(3) if extent[2 * axis + 1] == extent[2 * axis]]

    # -- Margins (Margin, Hollow) -------------------------------------------
    @staticmethod
    def marginVoxels(margin, spacing, planeAxis=None):
        """The margin in voxels along each axis: no voxel farther along an
        axis than this is within margin mm."""
        import math
        radius = [int(math.floor(abs(margin) / s + 1e-9)) if s > 0 else 0 for s in spacing]
        if planeAxis is not None:
            radius[planeAxis] = 0
        return radius

    @classmethod
    def grownOrShrunk(cls, segment, margin, planeAxis=None, progress=None):
        """The binary labelmap segment (0 and 1, oriented) grown by margin mm
        (margin > 0) or shrunk by -margin mm, as an oriented image of 0 and 1
        over the box of its voxels padded by the margin (the logic's margin
        filter: growing adds the voxels whose centres lie within the margin
        of the segment's voxels; shrinking keeps those farther than the
        margin from every voxel outside the segment; distances in mm, with
        each axis's voxel size; with planeAxis, an index axis, only distances
        within the planes across it count). progress(done, total) is called
        as the work goes on (EditStopped when it answers False). A margin of
        more voxels than the bounds allow raises EditRefused before anything
        is allocated."""
        import numpy
        from vtkmodules.util import numpy_support
        from vtkmodules.vtkCommonDataModel import vtkImageData
        spacing = cls.spacing(segment)
        distance = abs(margin)
        if planeAxis is None:
            # On a grid one voxel thick (a 2D image) the margin lies within
            # its plane: beyond the grid along that axis there is no voxel,
            # outside the segment or not.
            flat = cls.flatAxes(segment)
            planeAxis = flat[0] if flat else None
        # The image is padded by the margin's voxels (growing reaches beyond
        # the segment's box, and what lies beyond it is outside the segment).
        radius = cls.marginVoxels(margin, spacing, planeAxis)
        if max(radius) > MAXIMUM_MARGIN_VOXELS:
            raise EditRefused("A margin of %g mm is %d voxels of %.3g mm on this segmentation's grid; at most %d "
                              "voxels along an axis are taken on at once. Choose a smaller margin; the segment was "
                              "not changed." % (distance, max(radius), min(s for s in spacing if s > 0),
                                                MAXIMUM_MARGIN_VOXELS))
        box = cls.voxelBox(segment)
        if box is None:
            # No voxels: nothing to grow, nothing left when shrunk.
            image = vtkImageData()
            image.SetExtent(segment.GetExtent())
            image.AllocateScalars(3, 1)  # VTK_UNSIGNED_CHAR
            image.GetPointData().GetScalars().Fill(0)
            return cls.oriented(image, segment)
        inside, extent = box
        padded = 1
        for axis in range(3):
            padded *= extent[2 * axis + 1] - extent[2 * axis] + 1 + 2 * radius[axis]
        refusal = cls.workRefusal("A margin of %g mm (%d x %d x %d voxels)" % (distance, radius[0], radius[1],
                                                                                radius[2]), padded)
        if refusal:
            raise EditRefused(refusal)
        image = vtkImageData()
        image.SetExtent(*extent)
        image.GetPointData().SetScalars(numpy_support.numpy_to_vtk(inside.view(numpy.uint8).ravel(), deep=True))
        margins = cls.logicClass("vtkTarnelMarginImageFilter")()
        margins.SetInputData(image)
        margins.SetMargin(margin)
        margins.SetVoxelSize(*spacing)
        margins.SetPlaneAxis(-1 if planeAxis is None else planeAxis)
        if progress is not None:
            cls.observedProgress(margins, progress)
        margins.Update()
        if margins.GetAbortExecute():
            raise EditStopped()
        return cls.oriented(margins.GetOutput(), segment)

    # -- A preview shown over the segments (Threshold, the preview effects) --
    @staticmethod
    def previewSegmentationNode(segmentationNode, node=None):
        """node while it is in a scene, else a new segmentation of the scene
        of segmentationNode, named after it, hidden from editors and not
        saved, with its display node: what an effect shows over the
        segments before it changes them."""
        if node is not None and node.GetScene() is not None:
            return node
        scene = segmentationNode.GetScene()
        # Set up before it enters the scene: the scene's observers hear of
        # it once, as it is.
        created = scene.CreateNodeByClass("vtkKSDLSegmentationNode")
        created.SetName(scene.GetUniqueNameByString(segmentationNode.GetName() + " preview"))
        created.SetHideFromEditors(True)
        created.SetSaveWithScene(False)
        node = scene.AddNode(created)
        node.CreateDefaultDisplayNodes()
        return node

    @staticmethod
    def removePreviewNode(node):
        """Takes a preview segmentation (None for none) out of its scene."""
        scene = node.GetScene() if node is not None else None
        if scene is not None:
            scene.RemoveNode(node)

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
        return self.toWorldOf(self.segmentationNode())

    @staticmethod
    def toWorldOf(node):
        """The matrix from the coordinates of the transformable node (None
        for none) to the world: its parent transform when that is linear,
        else the identity."""
        from vtkmodules.vtkCommonMath import vtkMatrix4x4
        matrix = vtkMatrix4x4()
        parent = node.GetParentTransformNode() if node is not None else None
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
