"""Run by the program test: a scene of a volume and a model is saved with
the Save Data dialog and loaded again; then another program removes the
model's file (or the whole scene folder, with TARNEL_TEST_REMOVE=folder) and the
user changes the window and level. Save Data shows the nodes whose files are
gone modified and checked, Save writes them again from memory, and the scene
loads again whole. "removed files saved ok" at the end."""
import os
import shutil

import numpy
import tarnel
from PyQt5 import QtCore, QtWidgets
from programtest import settle

app = tarnel.app
qapp = QtWidgets.QApplication.instance()
scene = app.ksdlScene()
removeFolder = os.environ.get("TARNEL_TEST_REMOVE") == "folder"
root = os.environ["TARNEL_PROGRAM_TEST_OUTPUT"]
data = os.path.join(root, "data")
os.makedirs(data)

voxels = numpy.arange(120, dtype="<i2")
volumeFile = os.path.join(root, "small.nrrd")
with open(volumeFile, "wb") as f:
    f.write(b"NRRD0004\ntype: short\ndimension: 3\nspace: left-posterior-superior\nsizes: 6 5 4\n"
            b"space directions: (1,0,0) (0,1,0) (0,0,1)\nkinds: domain domain domain\n"
            b"endian: little\nencoding: raw\nspace origin: (0,0,0)\n\n")
    f.write(voxels.tobytes())
modelFile = os.path.join(root, "model.vtk")
with open(modelFile, "w") as f:
    f.write("# vtk DataFile Version 4.2\nm\nASCII\nDATASET POLYDATA\nPOINTS 4 float\n0 0 0 1 0 0 0 1 0 0 0 1\n"
            "POLYGONS 4 16\n3 0 1 2\n3 0 1 3\n3 0 2 3\n3 1 2 3\n")
assert app.coreIOManager().loadNodes("VolumeFile", {"fileName": volumeFile})
assert app.coreIOManager().loadNodes("ModelFile", {"fileName": modelFile})
settle()
seen = {}


def rows(dialog):
    table = dialog.findChild(QtWidgets.QTableWidget, "FileWidget")
    found = {}
    for row in range(table.rowCount()):
        if table.isRowHidden(row) or not table.item(row, 4):
            continue
        found[table.item(row, 4).text()] = (table.item(row, 0).checkState() == QtCore.Qt.Checked,
                                            table.item(row, 6).text())
    return found


def answerYes():
    box = qapp.activeModalWidget()
    if isinstance(box, QtWidgets.QMessageBox):
        box.done(QtWidgets.QMessageBox.Yes)


def saveEverything():
    dialog = qapp.activeModalWidget()
    table = dialog.findChild(QtWidgets.QTableWidget, "FileWidget")
    for row in range(table.rowCount()):
        table.item(row, 0).setCheckState(QtCore.Qt.Checked)
    QtCore.QMetaObject.invokeMethod(dialog, "setDirectory", QtCore.Qt.DirectConnection, QtCore.Q_ARG(str, data))
    for row in range(table.rowCount()):
        if table.item(row, 0).text().endswith(".ksdl"):
            table.item(row, 0).setText("saved.ksdl")
    QtCore.QMetaObject.invokeMethod(dialog, "accept", QtCore.Qt.DirectConnection)


def saveAsShown():
    dialog = qapp.activeModalWidget()
    seen["rows"] = rows(dialog)
    timer = QtCore.QTimer(dialog)
    timer.timeout.connect(answerYes)
    timer.start(50)
    QtCore.QMetaObject.invokeMethod(dialog, "accept", QtCore.Qt.DirectConnection)
    timer.stop()
    seen["stillOpen"] = dialog.isVisible()
    if dialog.isVisible():
        dialog.reject()


QtCore.QTimer.singleShot(0, saveEverything)
app.ioManager().openSaveDataDialog()
settle()
sceneFile = os.path.join(data, "saved.ksdl")
assert sorted(os.listdir(data)) == ["model.vtk", "saved.ksdl", "small.nrrd"], os.listdir(data)
assert app.coreIOManager().loadNodes("SceneFile", {"fileName": sceneFile, "clear": True})
settle()

if removeFolder:
    shutil.rmtree(data)
else:
    os.remove(os.path.join(data, "model.vtk"))
display = scene.GetFirstNodeByClass("vtkKSDLScalarVolumeNode").GetDisplayNode()
display.SetAutoWindowLevel(0)
display.SetWindowLevel(50, 30)

QtCore.QTimer.singleShot(0, saveAsShown)
app.ioManager().openSaveDataDialog()
settle()
assert not seen["stillOpen"], seen
assert seen["rows"]["model"] == (True, "Modified"), seen["rows"]
assert seen["rows"]["small"] == ((True, "Modified") if removeFolder else (False, "Not Modified")), seen["rows"]
assert sorted(os.listdir(data)) == ["model.vtk", "saved.ksdl", "small.nrrd"], os.listdir(data)

assert app.coreIOManager().loadNodes("SceneFile", {"fileName": sceneFile, "clear": True})
settle()
models = [node for node in scene.GetNodesByClass("vtkKSDLModelNode") if node.GetName() == "model"]
assert len(models) == 1 and models[0].GetPolyData().GetNumberOfPoints() == 4, models
from vtk.util import numpy_support
volume = scene.GetFirstNodeByClass("vtkKSDLScalarVolumeNode")
read = numpy_support.vtk_to_numpy(volume.GetImageData().GetPointData().GetScalars())
assert (read == voxels).all()
print("removed files saved ok")
