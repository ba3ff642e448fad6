"""Run by the program test under strace, which counts the opens of the
volume's files: loads the NRRD file TARNEL_TEST_VOLUME the way
TARNEL_TEST_HOW says (the IO manager's loadNodes, as Add Data loads;
loadFile, which first tells the file's type; "Add Data dialog": File > Add
Data, the file chosen in the file dialog, OK; "command line": the program was
given the file) and prints what was loaded: "loaded <node class> <storage
node class> <components>". A failed check raises, which ends the run with
status 1."""
import os

import tarnel
from PyQt5 import QtCore, QtWidgets
from programtest import settle, whileModal

path = os.environ["TARNEL_TEST_VOLUME"]
how = os.environ["TARNEL_TEST_HOW"]
app = tarnel.app
messages = tarnel.vtkKSDLMessageCollection()
if how == "loadNodes":
    assert app.ioManager().loadNodes("VolumeFile", {"fileName": path}, None, messages), messages.GetAllMessagesAsString()
elif how == "loadFile":
    assert app.ioManager().loadFile(path, messages), messages.GetAllMessagesAsString()
elif how == "Add Data dialog":
    window = app.mainWindow()
    settle()
    state = {"step": "choose"}

    def step():
        modal = QtWidgets.QApplication.activeModalWidget()
        if modal is None:
            return False
        if state["step"] == "choose" and modal.findChild(QtWidgets.QPushButton, "AddFilesButton"):
            state["dialog"] = modal
            QtCore.QTimer.singleShot(0, modal.findChild(QtWidgets.QPushButton, "AddFilesButton").click)
            state["step"] = "file"
        elif state["step"] == "file" and isinstance(modal, QtWidgets.QFileDialog):
            modal.selectFile(path)
            QtCore.QTimer.singleShot(0, modal.accept)
            state["step"] = "ok"
        elif state["step"] == "ok" and modal is state["dialog"]:
            buttons = modal.findChild(QtWidgets.QDialogButtonBox, "ButtonBox")
            QtCore.QTimer.singleShot(0, buttons.button(QtWidgets.QDialogButtonBox.Ok).click)
            return True
        return False

    seen = {}
    action = [a for a in window.findChildren(QtWidgets.QAction) if a.objectName() == "FileAddDataAction"][0]
    whileModal(action.trigger, step, seen)
    assert "error" not in seen, seen
settle()

scene = app.ksdlScene()
volumes = [scene.GetNthNodeByClass(i, "vtkKSDLVolumeNode") for i in range(scene.GetNumberOfNodesByClass("vtkKSDLVolumeNode"))]
loaded = [v for v in volumes if v.GetStorageNode() and v.GetStorageNode().GetFileName() == path]
assert len(loaded) == 1, [v.GetID() for v in volumes]
volume = loaded[0]
print("loaded %s %s %d" % (volume.GetClassName(), volume.GetStorageNode().GetClassName(),
                           volume.GetImageData().GetNumberOfScalarComponents()))
