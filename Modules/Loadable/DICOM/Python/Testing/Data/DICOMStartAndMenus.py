"""Run by the DICOM module test: what the module's set-up at start-up left
for first use is not there after the start (the export dialog's library
with the DICOM writers and codecs, the open database, Qt's Python classes
for its settings), while the subject hierarchy plug-in "DICOM" is
registered and the Load DICOM action shown; a right-click in the Data
module's tree offers the plug-in's actions: on a volume "Export to
DICOM...", which places the volume under a new patient and study and opens
the export dialog (its library loaded then), on the scene "Create new
subject"; the Load DICOM action shows the browser, which opens the database
of the settings. Writes done.txt into TARNEL_PROGRAM_TEST_OUTPUT; a failed
check raises."""
import os


def loaded(fileName):
    with open("/proc/self/maps") as maps:
        return ("/" + fileName + "\n") in maps.read()


# Before this script touches anything.
import sys

WIDGETS = "libqTarnelDICOMLibModuleWidgets.so"
WRITER = "libDICOMSeriesWriter.so"
assert not loaded(WIDGETS), "the DICOM export widgets were loaded at start-up"
assert not loaded(WRITER), "the DICOM series writer was loaded at start-up"
# Reading the database's settings takes Qt's Python classes: not at start.
assert "PyQt5.QtCore" not in sys.modules, "the start-up imported PyQt5"

import PythonQt
import tarnel
import tarnel.util
import vtkmodules.vtkCommonCore as vtkCommonCore
from PyQt5 import QtCore, QtGui, QtWidgets
from DICOMTestSupport import NIFTI, answerModals, loadVolume, output, settle, write

database = tarnel.app.dicomDatabase()
assert not database.isOpen, "the DICOM database was opened at start-up"
handler = tarnel.qTarnelSubjectHierarchyPluginHandler.instance()
plugin = handler.pluginByName("DICOM")
assert plugin is not None and plugin.className() == "qTarnelSubjectHierarchyDICOMPlugin", plugin
window = PythonQt.toPyQt(tarnel.util.mainWindow())
assert window.findChild(QtWidgets.QAction, "LoadDICOMAction").isVisible()

volume = loadVolume(NIFTI)
scene = tarnel.app.ksdlScene()
sh = tarnel.vtkKSDLSubjectHierarchyNode.GetSubjectHierarchyNode(scene)
tarnel.util.selectModule("Data")
settle()
tree = [view for view in window.findChildren(QtWidgets.QTreeView, "SubjectHierarchyTreeView") if view.isVisible()]
assert tree, "the Data module's tree is not shown"
tree = tree[0]
PythonQt.fromPyQt(tree).setCurrentItem(sh.GetItemByDataNode(volume))
settle()


def rightClick(position):
    """A right-click in the tree at position (viewport pixels): the texts of
    the shown actions of the menu that opened, and those actions by text
    (the menu is closed again)."""
    seen = {}

    def inMenu():
        menu = QtWidgets.QApplication.activePopupWidget()
        if menu is None:
            QtCore.QTimer.singleShot(50, inMenu)
            return
        seen["actions"] = {action.text(): action for action in menu.actions()
                           if action.isVisible() and not action.isSeparator()}
        if "image" not in seen:
            seen["image"] = menu.grab()
        menu.close()

    QtCore.QTimer.singleShot(50, inMenu)
    viewport = tree.viewport()
    event = QtGui.QContextMenuEvent(QtGui.QContextMenuEvent.Mouse, position, viewport.mapToGlobal(position))
    QtWidgets.QApplication.sendEvent(viewport, event)
    settle()
    assert "actions" in seen, "no menu opened"
    return seen


# On the volume: the plug-in's export action.
row = tree.visualRect(tree.currentIndex())
assert row.isValid() and row.height() > 0
onVolume = rightClick(row.center())
assert "Export to DICOM..." in onVolume["actions"], sorted(onVolume["actions"])
assert not loaded(WIDGETS), "a menu loaded the export widgets"
onVolume["image"].save(os.path.join(output, "volume-menu.png"))

seen = {"question": False, "dialog": None}


def handle(widget):
    if widget.objectName() == "CreatePatientAndStudyQuestion":
        seen["question"] = True
        widget.button(QtWidgets.QMessageBox.Ok).click()
        return True
    if isinstance(widget, QtWidgets.QMessageBox):
        seen.setdefault("boxes", []).append(widget.windowTitle() + ": " + widget.text())
        widget.button(QtWidgets.QMessageBox.Ok).click()
        return True
    table = widget.findChild(QtWidgets.QTableWidget, "TagsTable")
    if table is None or table.rowCount() == 0:
        return True
    seen["dialog"] = widget.windowTitle()
    seen["tags"] = [table.item(r, 0).text() for r in range(table.rowCount()) if table.item(r, 0)]
    widget.grab().save(os.path.join(output, "export-dialog.png"))
    widget.reject()
    return False


state = answerModals(handle)
onVolume["actions"]["Export to DICOM..."].trigger()
state["done"] = True
settle()
assert seen["question"], seen
assert seen["dialog"] == "DICOM Export", seen
assert "PatientName" in seen["tags"] and "SeriesDescription" in seen["tags"], seen
assert "boxes" not in seen, seen
assert loaded(WIDGETS), "the export dialog opened without its library"
item = sh.GetItemByDataNode(volume)
assert sh.IsItemLevel(sh.GetItemParent(item), "Study")
assert sh.IsItemLevel(sh.GetItemParent(sh.GetItemParent(item)), "Patient")
# The study shows the plug-in's role and icon in the tree.
study = sh.GetItemParent(item)
assert handler.getOwnerPluginForSubjectHierarchyItem(study).name == "DICOM"

# On the scene (the empty area below the items): a new subject.
viewport = tree.viewport()
onScene = rightClick(QtCore.QPoint(viewport.width() // 2, viewport.height() - 5))
assert "Create new subject" in onScene["actions"], sorted(onScene["actions"])
onScene["image"].save(os.path.join(output, "scene-menu.png"))


def patientItems():
    ids = vtkCommonCore.vtkIdList()
    sh.GetItemChildren(sh.GetSceneItemID(), ids, False)
    return [ids.GetId(i) for i in range(ids.GetNumberOfIds()) if sh.IsItemLevel(ids.GetId(i), "Patient")]


before = patientItems()
onScene["actions"]["Create new subject"].trigger()
settle()
after = patientItems()
assert len(after) == len(before) + 1, (before, after)
window.grab().save(os.path.join(output, "data-tree.png"))

# The tool bar's Load DICOM: the module's browser opens the database of the
# settings (the default folder in the user's documents) as it first shows.
assert not database.isOpen
window.findChild(QtWidgets.QAction, "LoadDICOMAction").trigger()
settle()
browser = tarnel.modules.DICOMInstance.browserWidget
assert browser is not None and PythonQt.toPyQt(browser.dicomBrowser).isVisible()
folder = os.path.join(os.path.expanduser("~"), "Documents", "TarnelDICOMDatabase")
assert database.isOpen and database.databaseFilename == os.path.join(folder, "ctkDICOM.sql"), database.databaseFilename
assert browser.dicomBrowser.databaseDirectory == folder, browser.dicomBrowser.databaseDirectory
window.grab().save(os.path.join(output, "browser.png"))
write("done.txt", "ok")
