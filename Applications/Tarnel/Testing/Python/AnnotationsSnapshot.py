"""Run by the program test: a user takes a scene snapshot with the capture
tool bar's screenshot button. Presses the button with a volume shown; checks
the Annotations module's snapshot dialog opened proposing "Screenshot" with
a captured image of the layout; chooses the red view, types a description
and presses OK; checks the scene holds a snapshot node with that name,
description, type and an image of the red view's size, that the next capture
proposes another name, that the stored snapshot loads back into the dialog
(name, description, image; capture controls off), and that a scene bundle
saved and read again brings the snapshot back with its image. Writes
dialog.png and done.txt into the folder named by TARNEL_PROGRAM_TEST_OUTPUT.
A failed check raises, which ends the run with status 1."""
import os

import tarnel
from PyQt5 import QtWidgets
from programtest import childOfClass, settle, start

output, scene, window = start()
assert scene.GetNodesByClass("vtkKSDLScalarVolumeNode").GetNumberOfItems() == 1, "the volume is not loaded"

# The module is loaded, hidden (no panel), and its classes reach Python.
assert tarnel.moduleNames.annotations == "Annotations"
assert tarnel.modules.annotations.name == "Annotations"
assert tarnel.vtkKSDLAnnotationSnapshotNode and tarnel.vtkTarnelAnnotationModuleLogic

toolBar = [t for t in window.findChildren(QtWidgets.QToolBar) if t.objectName() == "CaptureToolBar"][0]
toolBar.setVisible(True)
settle()
action = [a for a in toolBar.actions() if a.objectName() == "ScreenshotAction"][0]
button = toolBar.widgetForAction(action)
assert button is not None and button.isVisible(), "no screenshot button on the capture tool bar"
button.click()
settle()

dialogs = [w for w in QtWidgets.QApplication.topLevelWidgets()
           if w.metaObject().className() == "qTarnelAnnotationModuleSnapShotDialog" and w.isVisible()]
assert len(dialogs) == 1, "the snapshot dialog did not open"
dialog = dialogs[0]
assert dialog.windowTitle() == "Annotation Screenshot", dialog.windowTitle()
nameEdit = [w for w in dialog.findChildren(QtWidgets.QLineEdit) if w.objectName() == "nameEdit"][0]
assert nameEdit.text() == "Screenshot", nameEdit.text()
thumbnail = [w for w in dialog.findChildren(QtWidgets.QWidget) if w.objectName() == "ScreenshotWidget"][0]
settle()
window.grab().save(os.path.join(output, "window.png"))
dialog.grab().save(os.path.join(output, "dialog.png"))

# The user picks the red view, types a description and presses OK.
red = [w for w in dialog.findChildren(QtWidgets.QRadioButton) if w.objectName() == "redSliceViewRadio"][0]
red.click()
settle()
description = [w for w in dialog.findChildren(QtWidgets.QPlainTextEdit) if w.objectName() == "descriptionTextEdit"][0]
description.setPlainText("Axial slice through the head")
buttons = [w for w in dialog.findChildren(QtWidgets.QDialogButtonBox) if w.objectName() == "buttonBox"][0]
buttons.button(QtWidgets.QDialogButtonBox.Ok).click()
settle()
assert not dialog.isVisible(), "the dialog stayed open after OK"

snapshots = scene.GetNodesByClass("vtkKSDLAnnotationSnapshotNode")
assert snapshots.GetNumberOfItems() == 1, snapshots.GetNumberOfItems()
snapshot = snapshots.GetItemAsObject(0)
assert snapshot.GetName() == "Screenshot", snapshot.GetName()
assert snapshot.GetSnapshotDescription() == "Axial slice through the head", snapshot.GetSnapshotDescription()
assert snapshot.GetScreenShotType() == 1, snapshot.GetScreenShotType()
image = snapshot.GetScreenShot()
assert image is not None, "no image stored"
redWidget = childOfClass("qKSDLSliceWidget", "qKSDLSliceWidgetRed")
view = [w for w in redWidget.findChildren(QtWidgets.QWidget) if w.objectName() == "VTKWidget"][0]
dims = image.GetDimensions()
assert abs(dims[0] - view.width()) <= 2 and abs(dims[1] - view.height()) <= 2, (dims, view.width(), view.height())
# The captured view shows the head: not a single colour.
scalars = image.GetPointData().GetScalars()
low, high = scalars.GetRange(0)
assert high - low > 50, (low, high)

# The logic answers for it by ID, as scripts use it.
logic = tarnel.modules.annotations.logic()
assert logic.GetSnapShotScreenshotType(snapshot.GetID()) == 1
assert logic.GetSnapShotDescription(snapshot.GetID()) == "Axial slice through the head"

# The next capture proposes another name; Cancel stores nothing.
button.click()
settle()
assert dialog.isVisible()
assert nameEdit.text() == "Screenshot_1", nameEdit.text()
buttons.button(QtWidgets.QDialogButtonBox.Cancel).click()
settle()
assert scene.GetNodesByClass("vtkKSDLAnnotationSnapshotNode").GetNumberOfItems() == 1

# The stored snapshot loads back into the dialog to be edited.
dialog.loadNode(snapshot.GetID())
dialog.open()
settle()
assert nameEdit.text() == "Screenshot", nameEdit.text()
assert description.toPlainText() == "Axial slice through the head"
assert not red.isEnabled(), "capture controls are on while a snapshot is edited"
assert red.isChecked()
dialog.grab().save(os.path.join(output, "edit.png"))
nameEdit.setText("Head, axial")
buttons.button(QtWidgets.QDialogButtonBox.Ok).click()
settle()
assert scene.GetNodesByClass("vtkKSDLAnnotationSnapshotNode").GetNumberOfItems() == 1
assert snapshot.GetName() == "Head, axial", snapshot.GetName()

# Saved as a scene bundle and read again, the snapshot comes back with its image.
bundle = os.path.join(output, "snapshot.ksb")
assert scene.WriteToKSB(bundle), "the bundle was not written"
scene.Clear()
assert scene.GetNodesByClass("vtkKSDLAnnotationSnapshotNode").GetNumberOfItems() == 0
tarnel.util.loadScene(bundle)  # raises when it is not read
settle()
snapshots = scene.GetNodesByClass("vtkKSDLAnnotationSnapshotNode")
assert snapshots.GetNumberOfItems() == 1, snapshots.GetNumberOfItems()
back = snapshots.GetItemAsObject(0)
assert back.GetName() == "Head, axial", back.GetName()
assert back.GetScreenShotType() == 1
assert back.GetScreenShot() is not None and back.GetScreenShot().GetDimensions() == dims, \
    back.GetScreenShot() and back.GetScreenShot().GetDimensions()

with open(os.path.join(output, "done.txt"), "w") as done:
    done.write("ok\n")
