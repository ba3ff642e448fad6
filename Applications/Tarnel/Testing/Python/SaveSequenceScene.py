"""Run by the program test: a 4-D NRRD of ten frames is loaded as a
sequence, and its scene saved with the Save Data dialog into the sequence's
own folder, as a user does (File > Save, the folder chosen in each row,
Save). No two rows get one file; a name the user makes the sequence's is questioned with
the sequence named; the sequence file is left as it was, and the scene loads
again with all ten frames, exact. Before the folder is chosen, the dialog
proposes the scene's folder or the user's documents or home folder, never
the folder the program was started in; each Directory cell holds its whole
path as its tool tip. "sequence save ok" at the end."""
import os

import numpy
import tarnel
from PyQt5 import QtCore, QtWidgets
from programtest import settle

app = tarnel.app
qapp = QtWidgets.QApplication.instance()
scene = app.ksdlScene()
data = os.path.join(os.environ["TARNEL_PROGRAM_TEST_OUTPUT"], "data")
os.makedirs(data)

# Ten frames of 6 x 5 x 4 voxels, each frame its own values.
frames = numpy.arange(10 * 4 * 5 * 6, dtype="<i2").reshape(10, 4, 5, 6)
sequenceFile = os.path.join(data, "seq_first.nrrd")
with open(sequenceFile, "wb") as f:
    f.write(b"NRRD0004\ntype: short\ndimension: 4\nspace: left-posterior-superior\nsizes: 6 5 4 10\n"
            b"space directions: (1,0,0) (0,1,0) (0,0,1) none\nkinds: domain domain domain list\n"
            b"endian: little\nencoding: raw\nspace origin: (0,0,0)\n\n")
    f.write(frames.tobytes())
with open(sequenceFile, "rb") as f:
    sequenceBytes = f.read()

assert app.coreIOManager().loadNodes("SequenceFile", {"fileName": sequenceFile})
settle()
sequences = scene.GetNodesByClass("vtkKSDLSequenceNode")
assert sequences.GetNumberOfItems() == 1
assert sequences.GetItemAsObject(0).GetNumberOfDataNodes() == 10

seen = {}


def answerQuestion(answer=QtWidgets.QMessageBox.Yes):
    box = qapp.activeModalWidget()
    if isinstance(box, QtWidgets.QMessageBox):
        seen.setdefault("questions", []).append(box.text())
        box.done(answer)


def nameProxyAsTheSequence():
    """The user gives the proxy volume the sequence's file name: the replace
    question says whose data the file holds, and No keeps it."""
    dialog = qapp.activeModalWidget()
    QtCore.QMetaObject.invokeMethod(dialog, "setDirectory", QtCore.Qt.DirectConnection, QtCore.Q_ARG(str, data))
    table = dialog.findChild(QtWidgets.QTableWidget, "FileWidget")
    for row in range(table.rowCount()):
        if table.item(row, 0).text() == "seq_first_1.nrrd":
            table.item(row, 0).setText("seq_first.nrrd")
    timer = QtCore.QTimer(dialog)
    timer.timeout.connect(lambda: answerQuestion(QtWidgets.QMessageBox.No))
    timer.start(50)
    QtCore.QMetaObject.invokeMethod(dialog, "accept", QtCore.Qt.DirectConnection)
    timer.stop()
    dialog.reject()


QtCore.QTimer.singleShot(0, nameProxyAsTheSequence)
app.ioManager().openSaveDataDialog()
settle()
assert seen.get("questions") and 'It holds the data of "seq_first" (Sequence)' in seen["questions"][0], seen
with open(sequenceFile, "rb") as f:
    assert f.read() == sequenceBytes, "the sequence file was replaced"
seen = {}


def fillAndSave():
    dialog = qapp.activeModalWidget()
    seen["proposed"] = dialog.findChild(QtWidgets.QWidget, "DirectoryButton").property("directory")
    table = dialog.findChild(QtWidgets.QTableWidget, "FileWidget")
    # The folder chosen in each row's own Directory cell, one row after the
    # other: the proposals are made distinct again at each change.
    for row in range(table.rowCount()):
        if not table.isRowHidden(row):
            # The folder field of the row, opened as a user opens it.
            table.openPersistentEditor(table.item(row, 2))
            table.cellWidget(row, 2).setProperty("currentPath", data)
    rows = []
    for row in range(table.rowCount()):
        if table.isRowHidden(row):
            continue
        directory = table.item(row, 2)
        rows.append((directory.text(), table.item(row, 0).text(), directory.toolTip()))
    seen["rows"] = rows
    timer = QtCore.QTimer(dialog)
    timer.timeout.connect(answerQuestion)
    timer.start(50)
    QtCore.QMetaObject.invokeMethod(dialog, "accept", QtCore.Qt.DirectConnection)
    timer.stop()
    if dialog.isVisible():
        seen["stillOpen"] = True
        dialog.reject()


QtCore.QTimer.singleShot(0, fillAndSave)
app.ioManager().openSaveDataDialog()
settle()

proposed = seen["proposed"]
home = os.environ["HOME"]
assert os.path.realpath(proposed) != os.path.realpath(os.getcwd()), proposed
assert proposed in (home, os.path.join(home, "Documents")), (proposed, home)
files = [os.path.join(folder, name).lower() for folder, name, _ in seen["rows"]]
assert len(files) == len(set(files)), seen["rows"]
for folder, name, tip in seen["rows"]:
    assert tip == folder, (tip, folder)
assert not seen.get("stillOpen"), seen
with open(sequenceFile, "rb") as f:
    assert f.read() == sequenceBytes, "the sequence file was replaced"

sceneFiles = [name for name in os.listdir(data) if name.endswith(".ksdl")]
assert len(sceneFiles) == 1, os.listdir(data)
assert app.coreIOManager().loadNodes("SceneFile", {"fileName": os.path.join(data, sceneFiles[0]), "clear": True})
settle()
sequences = scene.GetNodesByClass("vtkKSDLSequenceNode")
assert sequences.GetNumberOfItems() == 1
sequence = sequences.GetItemAsObject(0)
assert sequence.GetNumberOfDataNodes() == 10, sequence.GetNumberOfDataNodes()
from vtk.util import numpy_support
for index in range(10):
    image = sequence.GetNthDataNode(index).GetImageData()
    voxels = numpy_support.vtk_to_numpy(image.GetPointData().GetScalars()).reshape(4, 5, 6)
    assert (voxels == frames[index]).all(), index
print("sequence save ok")
