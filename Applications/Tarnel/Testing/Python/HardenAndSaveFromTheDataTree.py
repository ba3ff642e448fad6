"""Run by the program test with a real volume on the command line, as a user
goes: in the Data panel the volume's transform cell gives "Create new
transform", then "Edit transform properties..." opens the Transforms panel
(whose own tree makes the transform current), where a 15.5 mm shift is set;
back in Data, "Harden transform" from the same, still selected, cell moves
the volume and leaves it without a transform. Then a folder of two models
becomes a segmentation ("Convert models to segmentation node"), which Save
Data proposes as a .seg.vtm file and writes with the scene. A failed check
raises (status 1); "harden and save ok" is printed at the end."""
import os

import PythonQt
import tarnel
import tarnel.util
import vtk
from PyQt5 import QtCore, QtWidgets
from programtest import child, contextMenu, rowsNamed, settle, start

output, scene, window = start()
qapp = QtWidgets.QApplication.instance()
volume = scene.GetNodesByClass("vtkKSDLScalarVolumeNode").GetItemAsObject(0)
assert volume is not None
originBefore = volume.GetOrigin()
subjectHierarchy = scene.GetFirstNodeByClass("vtkKSDLSubjectHierarchyNode")
volumeItem = subjectHierarchy.GetItemByDataNode(volume)

tarnel.util.selectModule("Data")
settle(30)
tree = child(QtWidgets.QTreeView, "SubjectHierarchyTreeView", visible=True)
bridged = PythonQt.fromPyQt(tree)
column = bridged.model().transformColumn
rows = tree.model()
# The user selects the volume's row once, with the mouse.
bridged.setCurrentItem(volumeItem)
settle(5)


def chooseInTransformCell(name, entry):
    """Right-clicks the transform cell of the row name, without selecting
    anything first, and chooses the menu entry called entry."""
    found = rowsNamed(rows, name)
    assert found, name
    index = found[0]
    seen = []

    def read(popup):
        chosen = [a for a in popup.actions() if a.objectName() == entry and a.isVisible() and a.isEnabled()]
        seen.append([a.objectName() for a in popup.actions() if a.isVisible()])
        return chosen[0] if chosen else None

    contextMenu(tree, rows.index(index.row(), column, index.parent()), read)
    assert seen and entry in seen[0], (entry, seen)
    settle(10)


chooseInTransformCell(volume.GetName(), "TransformCreateNew")
transform = volume.GetParentTransformNode()
assert transform is not None, "no transform was created"
chooseInTransformCell(volume.GetName(), "TransformEditProperties")
assert tarnel.app.moduleManager().module("Transforms").widgetRepresentation().isEntered, "Transforms not shown"
settle(20)
# The Transforms panel's own tree shows the transform as its current item.
handler = tarnel.qTarnelSubjectHierarchyPluginHandler.instance()
matrix = vtk.vtkMatrix4x4()
matrix.SetElement(0, 3, 15.5)
transform.SetMatrixTransformToParent(matrix)
settle(5)
# The plug-ins' current item was moved by that panel, not by the user.
movedAway = handler.currentItem() != volumeItem

tarnel.util.selectModule("Data")
settle(30)
tree = child(QtWidgets.QTreeView, "SubjectHierarchyTreeView", visible=True)
assert PythonQt.fromPyQt(tree).currentItem() == volumeItem, "the Data tree lost its selection"
chooseInTransformCell(volume.GetName(), "TransformHarden")
assert volume.GetParentTransformNode() is None, "the transform was not hardened"
originAfter = volume.GetOrigin()
assert abs(originAfter[0] - originBefore[0] - 15.5) < 1e-6, (originBefore, originAfter)
assert abs(originAfter[1] - originBefore[1]) < 1e-6 and abs(originAfter[2] - originBefore[2]) < 1e-6
print("harden after editing ok (current item moved away by the Transforms panel: %s)" % movedAway)

# Two models in a folder, made a segmentation from the folder's menu.
folder = subjectHierarchy.CreateFolderItem(subjectHierarchy.GetSceneItemID(), "Organs")
for name, centre in (("Left", (-30.0, 0.0, 0.0)), ("Right", (30.0, 0.0, 0.0))):
    sphere = vtk.vtkSphereSource()
    sphere.SetCenter(centre)
    sphere.SetRadius(12.0)
    sphere.Update()
    model = scene.AddNewNodeByClass("vtkKSDLModelNode", name)
    model.SetAndObservePolyData(sphere.GetOutput())
    model.CreateDefaultDisplayNodes()
    subjectHierarchy.SetItemParent(subjectHierarchy.GetItemByDataNode(model), folder)
settle(10)
tree.expandAll()
settle(5)
segmentationsBefore = scene.GetNumberOfNodesByClass("vtkKSDLSegmentationNode")
bridged.setCurrentItem(folder)
settle(5)
found = rowsNamed(rows, "Organs")
assert found


shownEntries = []


def convert(popup):
    shownEntries.extend(a.objectName() or a.text() for a in popup.actions() if a.isVisible())
    chosen = [a for a in popup.actions() if a.objectName() == "ConvertModelsToSegmentationAction" and a.isVisible()]
    return chosen[0] if chosen else None


contextMenu(tree, found[0], convert)
settle(20)
assert scene.GetNumberOfNodesByClass("vtkKSDLSegmentationNode") == segmentationsBefore + 1, shownEntries
segmentation = scene.GetNodesByClass("vtkKSDLSegmentationNode").GetItemAsObject(segmentationsBefore)
assert segmentation.GetSegmentation().GetSourceRepresentationName() == "Closed surface"
segmentationName = segmentation.GetName()

seen = {}


def answerQuestion():
    box = qapp.activeModalWidget()
    if isinstance(box, QtWidgets.QMessageBox):
        box.done(QtWidgets.QMessageBox.Yes)


def proposeAndSave():
    try:
        proposeAndSaveAsAUser()
    except Exception as error:  # noqa: BLE001 (reported after the dialog is closed)
        seen["exception"] = repr(error)
        if qapp.activeModalWidget():
            qapp.activeModalWidget().reject()


def proposeAndSaveAsAUser():
    dialog = qapp.activeModalWidget()
    table = dialog.findChild(QtWidgets.QTableWidget, "FileWidget")
    for row in range(table.rowCount()):
        if table.item(row, 4) is not None and table.item(row, 4).text() == segmentationName:
            seen["name"] = table.item(row, 0).text()
            seen["format"] = table.item(row, 1).text()
            seen["checked"] = table.item(row, 0).checkState() == QtCore.Qt.Checked
    QtCore.QMetaObject.invokeMethod(dialog, "setDirectory", QtCore.Qt.DirectConnection, QtCore.Q_ARG(str, output))
    table.item(0, 0).setText("harden-and-save.ksdl")
    timer = QtCore.QTimer(dialog)
    timer.timeout.connect(answerQuestion)
    timer.start(50)
    save = [b for b in dialog.findChildren(QtWidgets.QPushButton) if b.text().replace("&", "") == "Save"]
    assert save, "no Save button"
    save[0].click()
    timer.stop()
    seen["error"] = dialog.findChild(QtWidgets.QLabel, "ErrorLabel").text() if dialog.isVisible() else ""
    if dialog.isVisible():
        dialog.reject()


QtCore.QTimer.singleShot(0, proposeAndSave)
app = tarnel.app
app.ioManager().openSaveDataDialog()
settle()
assert seen.get("format") == "Segmentation (.seg.vtm)", seen
assert seen.get("name") == segmentationName + ".seg.vtm", seen
assert seen.get("checked"), seen
assert not seen.get("error"), seen
assert os.path.isfile(os.path.join(output, segmentationName + ".seg.vtm")), os.listdir(output)
assert os.path.isfile(os.path.join(output, "harden-and-save.ksdl")), os.listdir(output)
print("harden and save ok")
