"""Run by the program test: a file offered by a web page in the Extensions
Manager is loaded into the scene. Opens the manager from the View menu's
action, goes to the Install Extensions tab (the catalogue page of the test
server named in TARNEL_EXTENSIONS_MANAGER_FRONTEND_SERVER_URL), follows a
download link of the page, answers "Load..." and then the add-data dialog's
OK, as a user does. Checks the model arrives in the scene. Writes
download.png and done.txt into the folder named by TARNEL_PROGRAM_TEST_OUTPUT.
A failed check raises, which ends the run with status 1."""
import os
import time

import tarnel
from PyQt5 import QtWidgets
from programtest import whileModal

output = os.environ["TARNEL_PROGRAM_TEST_OUTPUT"]
server = os.environ["TARNEL_EXTENSIONS_MANAGER_FRONTEND_SERVER_URL"]
app = tarnel.app
window = app.mainWindow()
scene = app.ksdlScene()

seen = {"question": None, "files": None, "step": "catalogue", "error": None}
deadline = time.monotonic() + 90


def named(parent, kind, name):
    found = [w for w in parent.findChildren(kind) if w.objectName() == name]
    return found[0] if found else None


def clickButton(dialog, text):
    for button in dialog.findChildren(QtWidgets.QAbstractButton):
        if button.text().replace("&", "") == text:
            button.click()
            return True
    return False


def modelNames():
    return [scene.GetNthNodeByClass(i, "vtkKSDLModelNode").GetName()
            for i in range(scene.GetNumberOfNodesByClass("vtkKSDLModelNode"))]


def pageAnswered(js, result):
    """Once the catalogue page has loaded, it goes to a file to save, as its
    download links do."""
    if seen["step"] == "catalogue" and result.startswith("complete " + server):
        seen["step"] = "question"
        seen["watching"].evalJS("window.location.href = '%s/files/cube.vtk';" % server)


def step():
    """One look at the dialogs on screen; moves on when the next one is there."""
    modal = QtWidgets.QApplication.activeModalWidget()
    name = modal.metaObject().className() if modal else ""
    if time.monotonic() > deadline:
        raise RuntimeError("stuck at %s with %s open" % (seen["step"], name))
    if seen["step"] == "catalogue" and name == "qTarnelExtensionsManagerDialog":
        named(modal, QtWidgets.QTabWidget, "tabWidget").setCurrentIndex(1)
        page = named(modal, QtWidgets.QWidget, "ExtensionsServerWidget")
        if not seen.get("watching"):
            page.evalResult.connect(pageAnswered)
            seen["watching"] = page
        # Asked again until the catalogue page has loaded.
        page.evalJS("document.readyState + ' ' + location.href")
    elif seen["step"] == "question" and isinstance(modal, QtWidgets.QMessageBox):
        seen["question"] = modal.text()
        seen["step"] = "add data"
        clickButton(modal, "Load...")
    elif seen["step"] == "add data" and name == "qTarnelDataDialogPrivate":
        table = named(modal, QtWidgets.QTableWidget, "FileWidget")
        seen["files"] = [table.item(row, 0).text() for row in range(table.rowCount())]
        seen["step"] = "loaded"
        clickButton(modal, "OK")
    elif seen["step"] == "loaded" and name == "qTarnelExtensionsManagerDialog" and "cube" in modelNames():
        window.grab().save(os.path.join(output, "download.png"))
        seen["step"] = "done"
        modal.reject()
        return True


action = [a for a in window.findChildren(QtWidgets.QAction) if a.objectName() == "ViewExtensionsManagerAction"][0]
assert action.isVisible()
whileModal(action.trigger, step, seen)

assert seen["error"] is None, seen
assert seen["step"] == "done", seen
assert seen["question"] == "Load data into Tarnel or download to separate location.", seen
temporary = os.path.join(app.temporaryPath, "cube.vtk")
assert seen["files"] == [temporary], (seen, temporary)
node = scene.GetFirstNodeByName("cube")
assert node is not None and node.GetPolyData().GetNumberOfPoints() == 8, modelNames()
with open(os.path.join(output, "done.txt"), "w") as f:
    f.write("downloaded and loaded\n")
