"""The Draw effect: an outline clicked in a slice view fills the selected
segment on that slice."""
import os

from SegmentEditorEffects._EffectBase import EffectBase



class DrawEffect(EffectBase):
    NAME = "Draw"
    FILE = os.path.abspath(__file__)
    LETTER = "D"
    COLOR = (200, 80, 80)
    HELP = ("<html>Draw an outline of the selected segment in a slice view.<p><b>Left click</b> adds a point; the "
            "outline follows the pointer. <b>Double click</b> or <b>Return</b> fills the voxels inside the outline "
            "on that slice; <b>right click</b> or <b>Escape</b> drops the outline.</html>")

    def __init__(self, scriptedEffect):
        EffectBase.__init__(self, scriptedEffect)
        # The outline being drawn: its view and its points (world positions).
        self.outlineWidget = None
        self.points = []
        self.pointer = None

    def setupOptionsFrame(self):
        # Drawing needs no options and no Apply button: the outline applies.
        pass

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
        position = interactor.GetEventPosition()
        doubleClick = eventId == vtkCommand.LeftButtonDoubleClickEvent or (
            eventId == vtkCommand.LeftButtonPressEvent and interactor.GetRepeatCount() > 0)
        if doubleClick:
            if self.outlineWidget is not None:
                self.fillOutline()
            return True
        if eventId == vtkCommand.LeftButtonPressEvent:
            if self.outlineWidget is not viewWidget:
                self.dropOutline()
                if self.scriptedEffect.confirmCurrentSegmentVisible() != self.scriptedEffect.ConfirmedWithoutDialog:
                    return True
                self.startOutline(viewWidget)
            self.points.append(self.xyToRas(sliceNode, position))
            self.pointer = None
            self.showPoints()
            return True
        if eventId == vtkCommand.LeftButtonReleaseEvent:
            return self.outlineWidget is not None
        if eventId == vtkCommand.MouseMoveEvent and self.outlineWidget is viewWidget and self.points:
            self.pointer = self.xyToRas(sliceNode, position)
            self.showPoints()
            return False
        if eventId == vtkCommand.RightButtonPressEvent and self.outlineWidget is not None:
            self.dropOutline()
            return True
        if eventId == vtkCommand.KeyPressEvent and self.outlineWidget is not None:
            key = interactor.GetKeySym()
            if key in ("Return", "KP_Enter"):
                self.fillOutline()
                return True
            if key == "Escape":
                self.dropOutline()
                return True
        return False

    # -- The outline --------------------------------------------------------
    def startOutline(self, viewWidget):
        self.outlineWidget = viewWidget
        self.points = []

    def showPoints(self):
        """The clicked points and the pointer, joined in the view."""
        from vtkmodules.vtkCommonCore import vtkPoints
        from vtkmodules.vtkCommonDataModel import vtkCellArray, vtkPolyData
        sliceNode = self.sliceNodeOf(self.outlineWidget)
        if sliceNode is None:
            return
        points = vtkPoints()
        for ras in self.points + ([self.pointer] if self.pointer is not None else []):
            xy = self.rasToXy(sliceNode, ras)
            points.InsertNextPoint(xy[0], xy[1], 0.0)
        lines = vtkCellArray()
        count = points.GetNumberOfPoints()
        lines.InsertNextCell(count + (1 if count > 2 else 0))
        for n in range(count):
            lines.InsertCellPoint(n)
        if count > 2:
            lines.InsertCellPoint(0)
        outline = vtkPolyData()
        outline.SetPoints(points)
        outline.SetLines(lines)
        self.showOutline(self.outlineWidget, outline)

    def dropOutline(self):
        self.hideOutline()
        self.outlineWidget = None
        self.points = []
        self.pointer = None

    def fillOutline(self):
        """Fills the voxels of the slice whose centres lie inside the outline
        (even-odd rule) into the selected segment, and drops the outline."""
        widget = self.outlineWidget
        points = list(self.points)
        self.dropOutline()
        sliceNode = self.sliceNodeOf(widget)
        if sliceNode is None or len(points) < 3:
            return
        modifier = self.sliceVoxelsInside(sliceNode, self.scriptedEffect.sliceSpacing(widget), points)
        if modifier is None:
            return
        self.scriptedEffect.saveStateForUndo()
        self.modify(modifier, self.scriptedEffect.ModificationModeAdd)

    def sliceVoxelsInside(self, sliceNode, sliceSpacing, points):
        """An oriented labelmap (segmentation grid) of 1 at the voxels of the
        shown slice whose centres lie inside the polygon of the world points;
        None when there are none."""
        import numpy
        geometry = self.scriptedEffect.referenceGeometryImage()
        if geometry is None:
            return None
        polygon = numpy.array([self.rasToXy(sliceNode, p)[:2] for p in points])
        # The voxels that can be on the slice inside the polygon: the box of
        # its corners in the grid, one voxel wider.
        worldToImage = self.worldToImage(geometry)
        corners = numpy.array([worldToImage.MultiplyPoint((p[0], p[1], p[2], 1.0))[:3] for p in points])
        whole = geometry.GetExtent()
        low = [max(whole[2 * a], int(numpy.floor(corners[:, a].min())) - 1) for a in range(3)]
        high = [min(whole[2 * a + 1], int(numpy.ceil(corners[:, a].max())) + 1) for a in range(3)]
        if any(low[a] > high[a] for a in range(3)):
            return None
        k, j, i = numpy.meshgrid(numpy.arange(low[2], high[2] + 1), numpy.arange(low[1], high[1] + 1),
                                 numpy.arange(low[0], high[0] + 1), indexing="ij")
        ijk = numpy.stack([i.ravel(), j.ravel(), k.ravel(), numpy.ones(i.size)]).astype(float)
        ras = self.matrixArray(self.imageToWorldOf(geometry)).dot(ijk)
        xy = self.matrixArray(self.inverted(sliceNode.GetXYToRAS())).dot(ras)
        # On the slice: within half a slice of the plane (the far half
        # included), in mm.
        sliceToRas = sliceNode.GetSliceToRAS()
        normal = numpy.array([sliceToRas.GetElement(r, 2) for r in range(3)])
        normal = normal / numpy.linalg.norm(normal)
        origin = numpy.array(self.xyToRas(sliceNode, (0.0, 0.0)))
        distance = normal.dot(ras[:3] - origin[:, None])
        half = sliceSpacing / 2.0
        onSlice = (distance > -half) & (distance <= half)
        inside = onSlice & self.insidePolygon(xy[0], xy[1], polygon)
        if not inside.any():
            return None
        return self.orientedFromArray(inside.reshape(i.shape).astype(numpy.uint8),
                                      (low[0], high[0], low[1], high[1], low[2], high[2]), geometry)

    @staticmethod
    def insidePolygon(x, y, polygon):
        """Whether each point (x, y) lies inside the closed polygon (n x 2),
        by the even-odd rule."""
        import numpy
        inside = numpy.zeros(x.shape, dtype=bool)
        count = len(polygon)
        for a in range(count):
            xa, ya = polygon[a]
            xb, yb = polygon[a - 1]
            if ya == yb:
                continue
            crosses = (ya > y) != (yb > y)
            xCross = (xb - xa) * (y - ya) / (yb - ya) + xa
            inside ^= crosses & (x < xCross)
        return inside
