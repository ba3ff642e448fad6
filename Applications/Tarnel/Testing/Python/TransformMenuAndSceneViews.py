"""Run by the program test: the transform menu of the data tree and the
scene views, as a user and a script reach them. In the Data panel a model
under one of two transforms (the other hidden from editors) gets, from its
transform cell, a menu with the fixed entries, the shown transform checked
and not the hidden one; "Edit transform properties..." opens the Transforms
panel on that transform. A folder holding only a folder gets the fixed
entries with "None" checked and Harden, Edit and Interaction disabled; a
folder given its first child by a drag gets the folder transform cell and
menu at once, and loses them with its last child. The
scene view menu's placeholder text is a property; the Scene Views panel's
section and table are found by their names, restoreSceneView(identifier)
restores the scene view and an unknown identifier is reported; saved with
the Save Data dialog, scene views with and without a screenshot are left
unmodified, their states included. A failed check raises (status 1); "transform menu and scene views ok" is printed at
the end."""
import os

import PythonQt
import tarnel
import tarnel.util
import vtk
from PyQt5 import QtCore, QtWidgets
from programtest import child, childOfClass, contextMenu, rowsNamed, settle

app = tarnel.app
scene = app.ksdlScene()
window = app.mainWindow()
window.resize(1400, 900)
settle(30)

sphere = vtk.vtkSphereSource()
sphere.Update()
model = scene.AddNewNodeByClass("vtkKSDLModelNode", "Skull")
model.SetAndObservePolyData(sphere.GetOutput())
model.CreateDefaultDisplayNodes()
shown = scene.AddNewNodeByClass("vtkKSDLLinearTransformNode", "Shown")
hidden = scene.AddNewNodeByClass("vtkKSDLLinearTransformNode", "Hidden")
hidden.SetHideFromEditors(1)
model.SetAndObserveTransformNodeID(shown.GetID())
subjectHierarchy = scene.GetFirstNodeByClass("vtkKSDLSubjectHierarchyNode")
outer = subjectHierarchy.CreateFolderItem(subjectHierarchy.GetSceneItemID(), "Outer")
subjectHierarchy.CreateFolderItem(outer, "Inner")

tarnel.util.selectModule("Data")
settle(30)
tree = child(QtWidgets.QTreeView, "SubjectHierarchyTreeView", visible=True)
bridged = PythonQt.fromPyQt(tree)
column = bridged.model().transformColumn
rows = tree.model()
tree.expandAll()
settle(10)


def row(text):
    found = rowsNamed(rows, text)
    return found[0] if found else None


def transformMenu(text, item, choose=None):
    """The entries of the menu the user opens on the transform cell of the
    row text (object name: (text, visible, enabled, checked)); with choose,
    that entry is chosen."""
    bridged.setCurrentItem(item)
    settle(5)
    index = row(text)
    assert index is not None, text
    entries = {}

    def read(popup):
        for action in popup.actions():
            if action.objectName():
                entries[action.objectName()] = (action.text(), action.isVisible(), action.isEnabled(), action.isChecked())
        chosen = [a for a in popup.actions() if a.objectName() == choose]
        return chosen[0] if chosen else None

    contextMenu(tree, rows.index(index.row(), column, index.parent()), read)
    return entries


fixed = ["TransformInteraction", "TransformEditProperties", "TransformHarden", "Transform:None", "TransformCreateNew"]
entries = transformMenu("Skull", subjectHierarchy.GetItemByDataNode(model))
for name in fixed:
    assert name in entries and entries[name][1], (name, entries)
assert entries["Transform:" + shown.GetID()] == ("Shown", True, True, True), entries
assert "Transform:" + hidden.GetID() not in entries, entries
assert entries["TransformEditProperties"] == ("Edit transform properties...", True, True, False), entries

entries = transformMenu("Outer", outer)
for name in fixed:
    assert name in entries and entries[name][1], (name, entries)
assert entries["Transform:None"][3], entries
for name in ("TransformHarden", "TransformEditProperties", "TransformInteraction"):
    assert not entries[name][2], (name, entries)
assert not entries["TransformInteraction"][3], entries

# A folder that gets its first child by a drag in the tree shows the folder
# transform cell and menu at once, and loses them with its last child.
dragged = subjectHierarchy.CreateFolderItem(subjectHierarchy.GetSceneItemID(), "Dragged")
settle(5)


def transformCellTip(text):
    index = row(text)
    assert index is not None, text
    return rows.index(index.row(), column, index.parent()).data(QtCore.Qt.ToolTipRole)


assert transformCellTip("Dragged") == "This node is not transformable", transformCellTip("Dragged")
ball = scene.AddNewNodeByClass("vtkKSDLModelNode", "Ball")
ball.SetAndObservePolyData(sphere.GetOutput())
settle(5)
# As the tree does for a move inside it: the drop, then the source row goes.
source = QtCore.QPersistentModelIndex(row("Ball"))
mime = rows.mimeData([row("Ball")])
assert rows.dropMimeData(mime, QtCore.Qt.MoveAction, -1, -1, row("Dragged")), "the drop was refused"
rows.removeRow(source.row(), source.parent())
settle(10, 300)
assert subjectHierarchy.GetItemParent(subjectHierarchy.GetItemByDataNode(ball)) == dragged
tree.expandAll()
settle(5)
assert transformCellTip("Dragged") == "Apply transform to children", transformCellTip("Dragged")
entries = transformMenu("Dragged", dragged)
for name in fixed:
    assert name in entries and entries[name][1], (name, entries)
assert entries["Transform:None"][3], entries
subjectHierarchy.SetItemParent(subjectHierarchy.GetItemByDataNode(ball), subjectHierarchy.GetSceneItemID())
settle(5)
assert transformCellTip("Dragged") == "This node is not transformable", transformCellTip("Dragged")

# "Harden transform" from the transform cell's menu on a volume under a
# non-linear (grid) transform, as a deformable registration leaves it: the
# voxels are resampled to where the volume was shown, and no transform is
# left above it.
image = vtk.vtkImageData()
image.SetDimensions(30, 3, 3)
image.AllocateScalars(vtk.VTK_FLOAT, 1)
for i in range(30):
    for j in range(3):
        for k in range(3):
            image.SetScalarComponentFromFloat(i, j, k, 0, float(i))
warped = scene.AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Warped")
warped.SetSpacing(2.0, 2.0, 2.0)
warped.SetAndObserveImageData(image)
warped.CreateDefaultDisplayNodes()
field = vtk.vtkImageData()
field.SetDimensions(3, 3, 3)
field.SetOrigin(-200.0, -200.0, -200.0)
field.SetSpacing(200.0, 200.0, 200.0)
field.AllocateScalars(vtk.VTK_DOUBLE, 3)
for p in range(field.GetNumberOfPoints()):
    field.GetPointData().GetScalars().SetTuple3(p, 10.0, 0.0, 0.0)
grid = vtk.vtkGridTransform()
grid.SetDisplacementGridData(field)
grid.SetInterpolationModeToLinear()
warp = scene.AddNewNodeByClass("vtkKSDLGridTransformNode", "Warp")
warp.SetAndObserveTransformFromParent(grid)
warped.SetAndObserveTransformNodeID(warp.GetID())
settle(10)
tree.expandAll()
toWorld = vtk.vtkGeneralTransform()
warp.GetTransformToWorld(toWorld)
shownAt = toWorld.TransformPoint(20.0, 2.0, 2.0)[0]  # the centre of voxel 10
assert abs(abs(shownAt - 20.0) - 10.0) < 1e-6, shownAt
transformMenu("Warped", subjectHierarchy.GetItemByDataNode(warped), choose="TransformHarden")
settle(10)
assert warped.GetParentTransformNode() is None, "the volume is still under the grid transform"
hardened = warped.GetImageData()
assert hardened.GetDimensions() == (30, 3, 3), hardened.GetDimensions()
movedTo = int(round(shownAt / 2.0))
assert abs(hardened.GetScalarComponentAsDouble(movedTo, 1, 1, 0) - 10.0) < 1e-4, \
    [hardened.GetScalarComponentAsDouble(i, 1, 1, 0) for i in range(30)]
scene.RemoveNode(warped)
scene.RemoveNode(warp)
settle(5)

# "Edit transform properties..." opens the Transforms panel on the transform.
transformMenu("Skull", subjectHierarchy.GetItemByDataNode(model), choose="TransformEditProperties")
settle(20)
transforms = window.findChild(QtWidgets.QWidget, "TransformsModuleWidget")
assert transforms is not None and transforms.isVisible(), "the Transforms panel is not shown"
selector = PythonQt.fromPyQt(transforms.findChild(QtWidgets.QWidget, "TransformNodeSelector"))
assert selector.currentNode().GetID() == shown.GetID(), selector.currentNode().GetID()

# The scene view menu of the capture tool bar.
sceneViewMenu = childOfClass("qKSDLSceneViewMenu", kind=QtWidgets.QMenu)
menu = PythonQt.fromPyQt(sceneViewMenu)
assert menu.NoSceneViewText == "No scene views", menu.NoSceneViewText
menu.NoSceneViewText = "Nothing captured"
sceneViewMenu.aboutToShow.emit()
assert sceneViewMenu.actions()[0].text() == "Nothing captured", sceneViewMenu.actions()[0].text()

# The Scene Views panel, by the names scripts use.
tarnel.util.selectModule("SceneViews")
settle(20)
panel = window.findChild(QtWidgets.QWidget, "SceneViewsModuleWidget")
assert panel is not None and panel.isVisible()
section = child(QtWidgets.QWidget, "CTKCollapsibleButton", parent=panel)
table = child(QtWidgets.QTableWidget, "SceneViewTableWidget", parent=section)
display = model.GetDisplayNode()
display.SetOpacity(0.7)
sceneView = app.moduleLogic("SceneViews").CreateSceneView("Seventy", "", 4, None)
settle(10)
assert table.rowCount() == 1, table.rowCount()
display.SetOpacity(0.2)
bridgedPanel = PythonQt.fromPyQt(panel)
bridgedPanel.restoreSceneView(sceneView.GetID())
assert abs(display.GetOpacity() - 0.7) < 1e-9, display.GetOpacity()
display.SetOpacity(0.2)
bridgedPanel.restoreSceneView("vtkKSDLSceneViewNode999")
assert abs(display.GetOpacity() - 0.2) < 1e-9, display.GetOpacity()
settle(5)
with open(app.currentLogFile()) as f:
    assert 'Failed to restore scene view  "vtkKSDLSceneViewNode999"' in f.read(), "the unknown scene view is not reported"
bridgedPanel.onKSDLSceneReset()

# Saved with the Save Data dialog, a scene view with its screenshot and the
# sequences keeping its states are saved too: closing the scene right after
# asks nothing about them.
savedFolder = os.path.join(os.environ["TARNEL_PROGRAM_TEST_OUTPUT"], "saved")
os.makedirs(savedFolder)
wide = vtk.vtkImageData()
wide.SetDimensions(60, 6, 1)
wide.AllocateScalars(vtk.VTK_UNSIGNED_CHAR, 3)
assert app.moduleLogic("SceneViews").CreateSceneView("Wide", "", 4, wide)
settle(5)


def saveInto():
    dialog = QtWidgets.QApplication.instance().activeModalWidget()
    QtCore.QMetaObject.invokeMethod(dialog, "setDirectory", QtCore.Qt.DirectConnection, QtCore.Q_ARG(str, savedFolder))
    QtCore.QMetaObject.invokeMethod(dialog, "accept", QtCore.Qt.DirectConnection)


QtCore.QTimer.singleShot(0, saveInto)
app.ioManager().openSaveDataDialog()
settle(10)
# "Seventy" was made by the script without a screenshot: it is saved too.
for saved in ("Wide.png", "Wide_states.ksb", "Seventy.png", "Seventy_states.ksb"):
    assert saved in os.listdir(savedFolder), os.listdir(savedFolder)
for modifiedSince in (scene.GetStorableNodesModifiedSinceRead, scene.GetModifiedSinceRead):
    modified = vtk.vtkCollection()
    modifiedSince(modified)
    names = [modified.GetItemAsObject(i).GetName() for i in range(modified.GetNumberOfItems())]
    assert not [name for name in names if name.startswith(("Wide", "Seventy"))], "modified right after the save: %s" % names
print("transform menu and scene views ok")
