"""The panel of the Multi-Volume Explorer module.

A multi-volume (a volume of one value per frame and voxel, read from a
multi-frame NRRD file) is chosen at the top; the frame slider shows one frame
at a time in the slice views ("Play" steps through the frames); the signal
curve below plots the value of every frame at the voxel under the mouse (or
the crosshair) in the slice views.

The frame labels are the node's label array; a node read from a file
without one takes them from the file's "MultiVolume.FrameLabels" key (and
their name from "MultiVolume.FrameIdentifyingDICOMTagName" with its units).
"""

import math

import PythonQt
from PyQt5 import QtCore, QtGui, QtWidgets

import tarnel


def frameLabels(volume):
    """The label of every frame of volume: its label array, else the file's
    "MultiVolume.FrameLabels" (comma-separated numbers), else the frame
    indices. Sets the label array and name of a node that has none from the
    file's keys."""
    frames = numberOfFrames(volume)
    labels = volume.GetLabelArray()
    if labels is not None and labels.GetNumberOfTuples() == frames:
        return [labels.GetValue(i) for i in range(frames)]
    text = volume.GetAttribute("MultiVolume.FrameLabels")
    values = None
    if text:
        try:
            values = [float(piece) for piece in text.replace(" ", "").split(",") if piece]
        except ValueError:
            values = None
    if values is None or len(values) != frames:
        return [float(i) for i in range(frames)]
    import vtk

    array = vtk.vtkDoubleArray()
    for value in values:
        array.InsertNextValue(value)
    volume.SetLabelArray(array)
    if not volume.GetLabelName():
        name = volume.GetAttribute("MultiVolume.FrameIdentifyingDICOMTagName") or ""
        units = volume.GetAttribute("MultiVolume.FrameIdentifyingDICOMTagUnits") or ""
        volume.SetLabelName(name + (" (%s)" % units if units else ""))
    return values


def numberOfFrames(volume):
    """The frames of volume: the components of its image (0 without one)."""
    image = volume.GetImageData() if volume is not None else None
    if image is None or image.GetPointData().GetScalars() is None:
        return 0
    return image.GetNumberOfScalarComponents()


def voxelSignal(volume, positionRAS):
    """The value of every frame at the voxel holding positionRAS (RAS, the
    volume's own frame), with its index; (None, []) outside the volume."""
    import vtk

    image = volume.GetImageData()
    if image is None or image.GetPointData().GetScalars() is None:
        return None, []
    rasToIJK = vtk.vtkMatrix4x4()
    volume.GetRASToIJKMatrix(rasToIJK)
    ijk = rasToIJK.MultiplyPoint(list(positionRAS) + [1.0])
    index = [int(math.floor(ijk[a] + 0.5)) for a in range(3)]
    dims = image.GetDimensions()
    if any(index[a] < 0 or index[a] >= dims[a] for a in range(3)):
        return None, []
    scalars = image.GetPointData().GetScalars()
    tupleIndex = index[0] + dims[0] * (index[1] + dims[1] * index[2])
    return index, list(scalars.GetTuple(tupleIndex))


class SignalCurve(QtWidgets.QWidget):
    """Plots one value per frame against the frame labels, the frame shown
    marked."""

    def __init__(self, parent=None):
        super().__init__(parent)
        self.setObjectName("SignalCurve")
        self.setMinimumHeight(160)
        self.labels = []
        self.values = []
        self.current = -1
        self.caption = ""
        self.xTitle = ""

    def setCurve(self, labels, values, caption, xTitle=""):
        self.labels = list(labels)
        self.values = list(values)
        self.caption = caption
        self.xTitle = xTitle
        self.update()

    def setCurrentFrame(self, frame):
        self.current = frame
        self.update()

    def paintEvent(self, event):
        painter = QtGui.QPainter(self)
        painter.setRenderHint(QtGui.QPainter.Antialiasing)
        painter.fillRect(self.rect(), QtGui.QColor(255, 255, 255))
        metrics = painter.fontMetrics()
        margin = 8
        left = margin + metrics.horizontalAdvance("-00000.0")
        top = margin + metrics.height()
        bottom = self.height() - margin - 2 * metrics.height()
        right = self.width() - margin
        painter.setPen(QtGui.QColor(40, 40, 40))
        painter.drawText(margin, margin + metrics.ascent(), self.caption)
        if len(self.values) < 1 or right - left < 10 or bottom - top < 10:
            return
        painter.drawLine(left, bottom, right, bottom)
        painter.drawLine(left, top, left, bottom)
        low, high = min(self.values), max(self.values)
        if high == low:
            low, high = low - 1.0, high + 1.0
        xs = self.labels if len(self.labels) == len(self.values) else list(range(len(self.values)))
        xLow, xHigh = min(xs), max(xs)
        if xHigh == xLow:
            xLow, xHigh = xLow - 1.0, xHigh + 1.0

        def point(x, y):
            return QtCore.QPointF(left + (x - xLow) / (xHigh - xLow) * (right - left),
                                  bottom - (y - low) / (high - low) * (bottom - top))

        painter.drawText(margin, top + metrics.ascent(), "%g" % high)
        painter.drawText(margin, bottom, "%g" % low)
        painter.drawText(left, bottom + metrics.height(), "%g" % xLow)
        text = "%g" % xHigh
        painter.drawText(right - metrics.horizontalAdvance(text), bottom + metrics.height(), text)
        if self.xTitle:
            painter.drawText((left + right - metrics.horizontalAdvance(self.xTitle)) // 2,
                             bottom + 2 * metrics.height(), self.xTitle)
        points = [point(x, y) for x, y in zip(xs, self.values)]
        painter.setPen(QtGui.QPen(QtGui.QColor(200, 60, 30), 2))
        if len(points) > 1:
            painter.drawPolyline(QtGui.QPolygonF(points))
        painter.setBrush(QtGui.QColor(200, 60, 30))
        for p in points:
            painter.drawEllipse(p, 2.5, 2.5)
        if 0 <= self.current < len(points):
            painter.setPen(QtGui.QPen(QtGui.QColor(30, 90, 200), 1, QtCore.Qt.DashLine))
            x = points[self.current].x()
            painter.drawLine(QtCore.QPointF(x, top), QtCore.QPointF(x, bottom))


class qTarnelMultiVolumeExplorerModuleWidget:
    def __init__(self, parent):
        self.parent = parent
        self.volume = None
        self.volumeObserver = None
        self.crosshair = None
        self.crosshairObserver = None
        self.lastPositionRAS = None

    # Set-up ------------------------------------------------------------------
    def setup(self):
        panel = PythonQt.toPyQt(self.parent)
        layout = panel.layout()
        scene = tarnel.app.ksdlScene()

        form = QtWidgets.QFormLayout()
        layout.addLayout(form)
        self.volumeSelector = tarnel.qKSDLNodeComboBox()
        self.volumeSelector.objectName = "MultiVolumeSelector"
        self.volumeSelector.nodeTypes = ["vtkKSDLMultiVolumeNode"]
        self.volumeSelector.noneEnabled = False
        self.volumeSelector.addEnabled = False
        self.volumeSelector.removeEnabled = False
        self.volumeSelector.renameEnabled = False
        self.volumeSelector.setToolTip("The multi-volume to browse")
        self.volumeSelector.setKSDLScene(scene)
        form.addRow("Multi-volume:", PythonQt.toPyQt(self.volumeSelector))

        self.infoLabel = QtWidgets.QLabel()
        self.infoLabel.setObjectName("InfoLabel")
        self.infoLabel.setWordWrap(True)
        form.addRow(self.infoLabel)

        frameRow = QtWidgets.QHBoxLayout()
        self.frameSlider = QtWidgets.QSlider(QtCore.Qt.Horizontal)
        self.frameSlider.setObjectName("FrameSlider")
        self.frameSlider.setToolTip("The frame shown in the slice views")
        self.frameSpinBox = QtWidgets.QSpinBox()
        self.frameSpinBox.setObjectName("FrameSpinBox")
        self.playButton = QtWidgets.QPushButton("Play")
        self.playButton.setObjectName("PlayButton")
        self.playButton.setCheckable(True)
        self.playButton.setToolTip("Step through the frames")
        frameRow.addWidget(self.frameSlider, 1)
        frameRow.addWidget(self.frameSpinBox)
        frameRow.addWidget(self.playButton)
        form.addRow("Frame:", frameRow)
        self.frameLabel = QtWidgets.QLabel()
        self.frameLabel.setObjectName("FrameLabel")
        form.addRow("", self.frameLabel)

        self.curve = SignalCurve()
        self.curve.setToolTip("The value of every frame at the voxel under the mouse in the slice views")
        layout.addWidget(self.curve)
        layout.addStretch(1)

        self.timer = QtCore.QTimer(panel)
        self.timer.setInterval(200)
        self.timer.timeout.connect(self.nextFrame)

        self.frameSlider.valueChanged.connect(self.setFrame)
        self.frameSpinBox.valueChanged.connect(self.setFrame)
        self.playButton.toggled.connect(self.setPlaying)
        self.volumeSelector.connect("currentNodeChanged(vtkKSDLNode*)", self.setVolume)
        self.setVolume(self.volumeSelector.currentNode())

    def enter(self):
        self.observeCrosshair()

    def exit(self):
        self.playButton.setChecked(False)

    # The multi-volume ----------------------------------------------------------
    def setVolume(self, volume):
        if self.volume is not None and self.volumeObserver is not None:
            self.volume.RemoveObserver(self.volumeObserver)
        self.volumeObserver = None
        self.volume = volume
        if volume is not None:
            self.volumeObserver = volume.AddObserver("ModifiedEvent", lambda caller, event: self.updateControls())
            self.showInSliceViews(volume)
        self.updateControls()
        self.updateCurve()

    def showInSliceViews(self, volume):
        logic = tarnel.app.applicationLogic()
        selection = logic.GetSelectionNode() if logic is not None else None
        if selection is None:
            return
        selection.SetActiveVolumeID(volume.GetID())
        logic.PropagateBackgroundVolumeSelection(0)

    def updateControls(self):
        volume = self.volume
        frames = numberOfFrames(volume)
        display = volume.GetMultiVolumeDisplayNode() if volume is not None else None
        enabled = frames > 0 and display is not None
        for widget in (self.frameSlider, self.frameSpinBox, self.playButton):
            widget.setEnabled(enabled and frames > 1)
        if volume is None:
            self.infoLabel.setText("Choose a multi-volume (load a multi-frame NRRD file).")
            self.frameLabel.setText("")
            return
        if frames == 0:
            self.infoLabel.setText("The multi-volume holds no frames.")
            self.frameLabel.setText("")
            return
        labels = frameLabels(volume)
        labelName = volume.GetLabelName() or "Frame"
        self.infoLabel.setText("%d frames; %s from %g to %g" % (frames, labelName, min(labels), max(labels)))
        frame = min(display.GetFrameComponent(), frames - 1) if display is not None else 0
        for widget in (self.frameSlider, self.frameSpinBox):
            blocked = widget.blockSignals(True)
            widget.setRange(0, frames - 1)
            widget.setValue(frame)
            widget.blockSignals(blocked)
        self.frameLabel.setText("%s: %g" % (labelName, labels[frame]))
        self.curve.setCurrentFrame(frame)

    def setFrame(self, frame):
        display = self.volume.GetMultiVolumeDisplayNode() if self.volume is not None else None
        if display is None:
            return
        display.SetFrameComponent(int(frame))
        self.updateControls()

    def nextFrame(self):
        frames = numberOfFrames(self.volume)
        if frames < 2:
            self.playButton.setChecked(False)
            return
        self.setFrame((self.frameSlider.value() + 1) % frames)

    def setPlaying(self, playing):
        if playing:
            self.timer.start()
        else:
            self.timer.stop()

    # The signal at a voxel -----------------------------------------------------
    def observeCrosshair(self):
        scene = tarnel.app.ksdlScene()
        crosshair = scene.GetFirstNodeByClass("vtkKSDLCrosshairNode")
        if crosshair is self.crosshair:
            return
        if self.crosshair is not None and self.crosshairObserver is not None:
            self.crosshair.RemoveObserver(self.crosshairObserver)
        self.crosshair = crosshair
        self.crosshairObserver = None
        if crosshair is not None:
            self.crosshairObserver = crosshair.AddObserver(
                tarnel.vtkKSDLCrosshairNode.CursorPositionModifiedEvent, lambda caller, event: self.updateCurve())

    def updateCurve(self, positionRAS=None):
        """Plots the signal at positionRAS (default: the mouse position in the
        slice views)."""
        if positionRAS is None and self.crosshair is not None:
            position = [0.0, 0.0, 0.0]
            if self.crosshair.GetCursorPositionRAS(position):
                positionRAS = position
        if positionRAS is None:
            positionRAS = self.lastPositionRAS
        volume = self.volume
        if volume is None or positionRAS is None or numberOfFrames(volume) == 0:
            self.curve.setCurve([], [], "Move the mouse over the volume in a slice view.")
            return
        self.lastPositionRAS = list(positionRAS)
        index, values = voxelSignal(volume, positionRAS)
        if index is None:
            self.curve.setCurve([], [], "The mouse is outside the volume.")
            return
        labels = frameLabels(volume)
        self.curve.setCurve(labels, values, "Voxel (%d, %d, %d)" % tuple(index), volume.GetLabelName())
        display = volume.GetMultiVolumeDisplayNode()
        self.curve.setCurrentFrame(display.GetFrameComponent() if display is not None else -1)
