"""Run by the program test: the menus of a segmentation in the Data panel,
as a user right-clicks it. A label map of two boxes (27 and 64 voxels)
becomes a segmentation through its own menu; the segmentation's menu exports
its one visible segment to a label map holding that box's voxels and its
visible segments to models in a new folder, creates and removes the closed
surface; the eye menu switches the 2D fill and outline; the tooltip names the
representations; a segment's row offers the segmentation's exports, which
export all its visible segments; a label map or a model dropped onto the
segmentation's row becomes a new segment of it and stays where it was. A
failed check raises (status 1); "segmentation tree menu ok" is printed at the
end."""
import PythonQt
import tarnel
import tarnel.util
import vtk
from PyQt5 import QtCore, QtWidgets
from vtk.util import numpy_support
from programtest import child, contextMenu, rowsNamed, settle, start

output, scene, window = start()


def addLabelmap(name, boxes):
    """A 20x20x20 label map named name; boxes maps a label value to the
    voxel ranges (i0, i1, j0, j1, k0, k1), ends included."""
    image = vtk.vtkImageData()
    image.SetDimensions(20, 20, 20)
    image.AllocateScalars(vtk.VTK_UNSIGNED_CHAR, 1)
    voxels = numpy_support.vtk_to_numpy(image.GetPointData().GetScalars()).reshape(20, 20, 20)
    voxels[:] = 0
    for label, (i0, i1, j0, j1, k0, k1) in boxes.items():
        voxels[k0:k1 + 1, j0:j1 + 1, i0:i1 + 1] = label
    image.Modified()
    node = scene.AddNewNodeByClass("vtkKSDLLabelMapVolumeNode", name)
    node.SetAndObserveImageData(image)
    node.CreateDefaultDisplayNodes()
    return node


def labelCount(image, value):
    voxels = numpy_support.vtk_to_numpy(image.GetPointData().GetScalars())
    return int((voxels == value).sum())


def segmentVoxels(segmentation, segmentID):
    segment = segmentation.GetSegment(segmentID)
    return labelCount(segment.GetRepresentation("Binary labelmap"), segment.GetLabelValue())


labelmap = addLabelmap("LM", {1: (2, 4, 2, 4, 2, 4), 2: (10, 13, 10, 13, 10, 13)})
subjectHierarchy = scene.GetFirstNodeByClass("vtkKSDLSubjectHierarchyNode")

tarnel.util.selectModule("Data")
settle(30)
tree = child(QtWidgets.QTreeView, "SubjectHierarchyTreeView", visible=True)
bridged = PythonQt.fromPyQt(tree)
rows = tree.model()


def row(text):
    found = rowsNamed(rows, text)
    return found[0] if found else None


def openMenu(text, item, column, choose=None):
    """Right-clicks the cell of column in the row text; returns the object
    names of the shown entries with their checked state, and with choose
    picks that entry."""
    tree.expandAll()
    bridged.setCurrentItem(item)
    settle(5)
    index = row(text)
    assert index is not None, text
    entries = {}

    def read(popup):
        for action in popup.actions():
            if action.objectName() and action.isVisible():
                entries[action.objectName()] = action.isChecked()
        chosen = [a for a in popup.actions() if a.objectName() == choose and a.isVisible()]
        return chosen[0] if chosen else None

    contextMenu(tree, rows.index(index.row(), column, index.parent()), read)
    settle(10, 200)
    if choose:
        assert choose in entries, (choose, entries)
    return entries


nameColumn = bridged.model().nameColumn
visibilityColumn = bridged.model().visibilityColumn

# The label map's menu turns it into a segmentation.
entries = openMenu("LM", subjectHierarchy.GetItemByDataNode(labelmap), nameColumn,
                   "ConvertLabelmapToSegmentationAction")
assert "ConvertLabelmapToSegmentationAction" in entries, entries
segmentationNode = scene.GetFirstNodeByName("LM-segmentation")
assert segmentationNode is not None and segmentationNode.IsA("vtkKSDLSegmentationNode")
segmentation = segmentationNode.GetSegmentation()
assert segmentation.GetNumberOfSegments() == 2, segmentation.GetNumberOfSegments()
first, second = segmentation.GetNthSegmentID(0), segmentation.GetNthSegmentID(1)
assert segmentVoxels(segmentation, first) == 27, segmentVoxels(segmentation, first)
assert segmentVoxels(segmentation, second) == 64, segmentVoxels(segmentation, second)
segmentationNode.CreateDefaultDisplayNodes()
settle(10)
item = subjectHierarchy.GetItemByDataNode(segmentationNode)

# The segmentation's menu: the exports and the closed surface to create.
entries = openMenu("LM-segmentation", item, nameColumn)
for name in ("ExportToBinaryLabelmapAction", "ExportToClosedSurfaceAction",
             "CreateClosedSurfaceRepresentationAction"):
    assert name in entries, (name, entries)
for name in ("CreateBinaryLabelmapRepresentationAction", "RemoveBinaryLabelmapRepresentationAction",
             "RemoveClosedSurfaceRepresentationAction", "ConvertLabelmapToSegmentationAction"):
    assert name not in entries, (name, entries)

# One visible segment exported: a label map named after it with its voxels.
display = segmentationNode.GetDisplayNode()
display.SetSegmentVisibility(second, False)
segmentation.GetSegment(first).SetName("Liver")
settle(5)
openMenu("LM-segmentation", item, nameColumn, "ExportToBinaryLabelmapAction")
exported = scene.GetFirstNodeByName("LM-segmentation-Liver-label")
assert exported is not None and exported.IsA("vtkKSDLLabelMapVolumeNode")
image = exported.GetImageData()
assert labelCount(image, 0) + 27 == image.GetNumberOfPoints(), (labelCount(image, 0), image.GetNumberOfPoints())
display.SetSegmentVisibility(second, True)
settle(5)

# The visible segments to models, in a folder next to the segmentation.
openMenu("LM-segmentation", item, nameColumn, "ExportToClosedSurfaceAction")
folder = subjectHierarchy.GetItemChildWithName(subjectHierarchy.GetSceneItemID(), "LM-segmentation-models")
assert folder, "no models folder"
children = vtk.vtkIdList()
subjectHierarchy.GetItemChildren(folder, children)
assert children.GetNumberOfIds() == 2, children.GetNumberOfIds()
for i in range(2):
    model = subjectHierarchy.GetItemDataNode(children.GetId(i))
    assert model.IsA("vtkKSDLModelNode") and model.GetPolyData().GetNumberOfPolys() > 0, model.GetName()

# The closed surface, made by the export, is offered for removal, then for
# creation again.
assert segmentation.ContainsRepresentation("Closed surface")
openMenu("LM-segmentation", item, nameColumn, "RemoveClosedSurfaceRepresentationAction")
assert not segmentation.ContainsRepresentation("Closed surface")
openMenu("LM-segmentation", item, nameColumn, "CreateClosedSurfaceRepresentationAction")
assert segmentation.ContainsRepresentation("Closed surface")
assert segmentation.GetSegment(first).GetRepresentation("Closed surface").GetNumberOfPoints() > 0

# The eye menu: the flags as they are; picking one flips it.
display.SetVisibility2DOutline(False)
entries = openMenu("LM-segmentation", item, visibilityColumn)
assert entries.get("Toggle2DFillVisibilityAction") is True, entries
assert entries.get("Toggle2DOutlineVisibilityAction") is False, entries
openMenu("LM-segmentation", item, visibilityColumn, "Toggle2DFillVisibilityAction")
assert not display.GetVisibility2DFill()
openMenu("LM-segmentation", item, visibilityColumn, "Toggle2DOutlineVisibilityAction")
assert display.GetVisibility2DOutline()

# The segmentation's tooltip names its representations, its source
# representation and its number of segments.
tip = row("LM-segmentation").data(QtCore.Qt.ToolTipRole)
assert "(Representations: Binary labelmap, Closed surface)" in tip, tip
assert "(Source representation: Binary labelmap)" in tip, tip
assert "(Number of segments: 2)" in tip, tip

# A segment item's menu offers the segmentation's exports and the segment's
# own clone; exporting from it exports every visible segment of its
# segmentation, not only that segment.
segmentItem = subjectHierarchy.GetItemChildWithName(item, "Liver")
assert segmentItem, "no segment item"
entries = openMenu("Liver", segmentItem, nameColumn)
for name in ("ExportToBinaryLabelmapAction", "ExportToClosedSurfaceAction", "CloneSegmentAction",
             "RemoveClosedSurfaceRepresentationAction"):
    assert name in entries, (name, entries)
openMenu("Liver", segmentItem, nameColumn, "ExportToBinaryLabelmapAction")
both = scene.GetFirstNodeByName("LM-segmentation-label")
assert both is not None and both.IsA("vtkKSDLLabelMapVolumeNode")
image = both.GetImageData()
assert labelCount(image, 0) + 27 + 64 == image.GetNumberOfPoints(), (labelCount(image, 0), image.GetNumberOfPoints())

# A label map dropped onto the segmentation's row: a new segment; the label
# map stays where it was.
extra = addLabelmap("Extra", {5: (15, 16, 15, 16, 15, 16)})
settle(10)
tree.expandAll()
extraItem = subjectHierarchy.GetItemByDataNode(extra)
source = QtCore.QPersistentModelIndex(row("Extra"))
mime = rows.mimeData([row("Extra")])
if rows.dropMimeData(mime, QtCore.Qt.MoveAction, -1, -1, row("LM-segmentation")):
    rows.removeRow(source.row(), source.parent())
settle(10, 300)
assert segmentation.GetNumberOfSegments() == 3, segmentation.GetNumberOfSegments()
assert segmentVoxels(segmentation, segmentation.GetNthSegmentID(2)) == 8
assert subjectHierarchy.GetItemParent(extraItem) == subjectHierarchy.GetSceneItemID()

parents = [index.parent().data() for index in rowsNamed(rows, "Extra")]
assert any(name != "LM-segmentation" for name in parents), parents

# A model dropped onto the segmentation's row: a new segment made from its
# surface; the model stays where it was.
sphere = vtk.vtkSphereSource()
sphere.SetCenter(8, 8, 8)
sphere.SetRadius(3)
sphere.Update()
ball = scene.AddNewNodeByClass("vtkKSDLModelNode", "Ball")
ball.SetAndObservePolyData(sphere.GetOutput())
ball.CreateDefaultDisplayNodes()
settle(10)
tree.expandAll()
ballItem = subjectHierarchy.GetItemByDataNode(ball)
source = QtCore.QPersistentModelIndex(row("Ball"))
mime = rows.mimeData([row("Ball")])
if rows.dropMimeData(mime, QtCore.Qt.MoveAction, -1, -1, row("LM-segmentation")):
    rows.removeRow(source.row(), source.parent())
settle(10, 300)
assert segmentation.GetNumberOfSegments() == 4, segmentation.GetNumberOfSegments()
assert segmentVoxels(segmentation, segmentation.GetNthSegmentID(3)) > 0
assert subjectHierarchy.GetItemParent(ballItem) == subjectHierarchy.GetSceneItemID()

print("segmentation tree menu ok")
