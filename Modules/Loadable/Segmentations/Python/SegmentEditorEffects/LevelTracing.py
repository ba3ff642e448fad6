"""The Level tracing effect: the region of the source volume at or above the
intensity under the pointer, connected to it in the shown slice, is outlined
as the pointer moves and added to the selected segment by a click."""
import os

from SegmentEditorEffects._EffectBase import EffectBase



class LevelTracingEffect(EffectBase):
    NAME = "Level tracing"
    FILE = os.path.abspath(__file__)
    LETTER = "V"
    COLOR = (210, 150, 40)
    HELP = ("<html>Add the region of the source volume around the pointer to the selected segment.<p>Moving the "
            "pointer over a slice view outlines the voxels of that slice whose intensity is at least the one "
            "under the pointer and that are connected to it (neighbours sharing an edge); a <b>left click</b> "
            "adds them. Works in views whose slices lie along the volume's axes.</html>")

    def __init__(self, scriptedEffect):
        EffectBase.__init__(self, scriptedEffect)
        self.region = None  # the oriented labelmap outlined last
        self.regionExtent = None
        self.noteLabel = None

    def setupOptionsFrame(self):
        from PyQt5 import QtWidgets
        frame = QtWidgets.QWidget()
        layout = QtWidgets.QVBoxLayout(frame)
        layout.setContentsMargins(0, 0, 0, 0)
        self.noteLabel = QtWidgets.QLabel()
        self.noteLabel.setObjectName("LevelTracingNote")
        self.noteLabel.setWordWrap(True)
        layout.addWidget(self.noteLabel)
        self.scriptedEffect.addOptionsWidget(frame)
        self.frame = frame

    def setKSDLDefaults(self):
        pass

    def deactivate(self):
        self.dropOutline()

    def cleanup(self):
        self.dropOutline()

    def processInteractionEvents(self, interactor, eventId, viewWidget):
        from vtkmodules.vtkCommonCore import vtkCommand
        sliceNode = self.sliceNodeOf(viewWidget)
        if sliceNode is None:
            return False
        if eventId == vtkCommand.MouseMoveEvent:
            self.trace(viewWidget, sliceNode, interactor.GetEventPosition())
            return False
        if eventId == vtkCommand.LeaveEvent:
            self.dropOutline()
            return False
        if eventId == vtkCommand.LeftButtonPressEvent:
            # The region under the pointer now (a click without a move first).
            self.trace(viewWidget, sliceNode, interactor.GetEventPosition())
            if self.region is not None and \
                    self.scriptedEffect.confirmCurrentSegmentVisible() == self.scriptedEffect.ConfirmedWithoutDialog:
                self.scriptedEffect.saveStateForUndo()
                self.modify(self.region, self.scriptedEffect.ModificationModeAdd)
            return True
        if eventId == vtkCommand.LeftButtonReleaseEvent:
            return True
        return False

    def note(self, text):
        if self.noteLabel is not None and self.noteLabel.text() != text:
            self.noteLabel.setText(text)

    def trace(self, viewWidget, sliceNode, position):
        """Outlines the region at the view position (pixels, y up)."""
        region = self.regionAt(sliceNode, position)
        if region is None:
            self.dropOutline()
            return
        self.region = region
        self.showRegion(viewWidget, sliceNode, region)

    def regionAt(self, sliceNode, position):
        """An oriented labelmap of 1 at the voxels of the region at the view
        position; None outside the volume, without source volume or in an
        oblique view."""
        import numpy
        from vtkmodules.vtkCommonCore import vtkPoints
        from vtkmodules.vtkImagingMorphological import vtkImageThresholdConnectivity
        source = self.scriptedEffect.sourceVolumeImageData()
        if source is None or source.GetPointData().GetScalars() is None:
            self.note("Choose a source volume first.")
            return None
        plane = self.sliceAxisAndIndex(sliceNode, source)
        if plane is None:
            self.note("The slices of this view do not lie along the volume's axes: level tracing works in views "
                      "that show the volume's own slices.")
            return None
        self.note("")
        axis, index = plane
        ras = self.xyToRas(sliceNode, position)
        ijk = [int(round(v)) for v in self.worldToImage(source).MultiplyPoint((ras[0], ras[1], ras[2], 1.0))[:3]]
        ijk[axis] = index
        extent = list(source.GetExtent())
        if any(ijk[a] < extent[2 * a] or ijk[a] > extent[2 * a + 1] for a in range(3)):
            return None
        level = source.GetScalarComponentAsDouble(ijk[0], ijk[1], ijk[2], 0)
        extent[2 * axis] = extent[2 * axis + 1] = index
        # The seed in the image's own axis-aligned coordinates (its origin and
        # spacing, without directions); face neighbours within the slice.
        origin, spacing = source.GetOrigin(), source.GetSpacing()
        seeds = vtkPoints()
        seeds.InsertNextPoint(*[origin[a] + ijk[a] * spacing[a] for a in range(3)])
        connectivity = vtkImageThresholdConnectivity()
        connectivity.SetInputData(source)
        connectivity.SetSeedPoints(seeds)
        connectivity.ThresholdByUpper(level)
        connectivity.SetInValue(1)
        connectivity.SetOutValue(0)
        connectivity.ReplaceInOn()
        connectivity.ReplaceOutOn()
        connectivity.SetSliceRangeX(extent[0], extent[1])
        connectivity.SetSliceRangeY(extent[2], extent[3])
        connectivity.SetSliceRangeZ(extent[4], extent[5])
        connectivity.UpdateExtent(tuple(extent))
        output = connectivity.GetOutput()
        inside = self.arrayOf(output) if output.GetPointData().GetScalars() is not None else None
        if inside is None or not inside.any():
            return None
        sub = self.sliceOf(inside, output.GetExtent(), extent)
        return self.orientedFromArray(sub.astype(numpy.uint8), tuple(extent), source)

    @staticmethod
    def sliceOf(array, arrayExtent, extent):
        """The part of array (k, j, i over arrayExtent) within extent."""
        return array[extent[4] - arrayExtent[4]:extent[5] - arrayExtent[4] + 1,
                     extent[2] - arrayExtent[2]:extent[3] - arrayExtent[2] + 1,
                     extent[0] - arrayExtent[0]:extent[1] - arrayExtent[0] + 1]

    # -- The outline --------------------------------------------------------
    def showRegion(self, viewWidget, sliceNode, region):
        """The boundary of the region's voxels (half-way between inside and
        outside voxel centres) in the view."""
        from vtkmodules.vtkFiltersCore import vtkMarchingSquares
        from vtkmodules.vtkImagingCore import vtkImageConstantPad
        extent = list(region.GetExtent())
        # One voxel of outside around the region in the slice plane, so that
        # its outline closes.
        padded = []
        for a in range(3):
            grow = 0 if extent[2 * a] == extent[2 * a + 1] else 1
            padded += [extent[2 * a] - grow, extent[2 * a + 1] + grow]
        pad = vtkImageConstantPad()
        pad.SetInputData(region)
        pad.SetConstant(0)
        pad.SetOutputWholeExtent(*padded)
        contour = vtkMarchingSquares()
        contour.SetInputConnection(pad.GetOutputPort())
        contour.SetValue(0, 0.5)
        contour.Update()
        lines = contour.GetOutput()
        # The contour's points are in the image's axis-aligned coordinates:
        # to indices, to the world, to view positions.
        origin, spacing = region.GetOrigin(), region.GetSpacing()
        imageToWorld = self.imageToWorldOf(region)
        rasToXy = self.inverted(sliceNode.GetXYToRAS())
        points = lines.GetPoints()
        if points is not None:
            for n in range(points.GetNumberOfPoints()):
                p = points.GetPoint(n)
                index = [(p[a] - origin[a]) / spacing[a] if spacing[a] else 0.0 for a in range(3)]
                ras = imageToWorld.MultiplyPoint((index[0], index[1], index[2], 1.0))
                xy = rasToXy.MultiplyPoint(ras)
                points.SetPoint(n, xy[0], xy[1], 0.0)
        self.showOutline(viewWidget, lines)

    def dropOutline(self):
        self.hideOutline()
        self.region = None
