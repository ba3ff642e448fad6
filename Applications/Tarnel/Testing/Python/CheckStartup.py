"""Run by the program test with --python-script: checks the scene and the
views of the started application, grabs the main window and switches layouts
through the main window's actions. Results go into the folder named by
TARNEL_PROGRAM_TEST_OUTPUT: fourup.png (model shown), fourup-nomodel.png
(model hidden) and views.json (where each view is in the grabs). A failed
check raises, which ends the run with status 1."""
import json
import os

import tarnel
from PyQt5 import QtCore, QtWidgets
from programtest import settle

output = os.environ["TARNEL_PROGRAM_TEST_OUTPUT"]
app = tarnel.app
scene = app.ksdlScene()


volumes = scene.GetNodesByClass("vtkKSDLScalarVolumeNode")
allModels = scene.GetNodesByClass("vtkKSDLModelNode")
# The slice views have models of their own (the slice planes of the 3D
# view); the loaded model is the one read from a file.
models = [allModels.GetItemAsObject(i) for i in range(allModels.GetNumberOfItems())
          if allModels.GetItemAsObject(i).GetStorageNode() is not None]
assert volumes.GetNumberOfItems() == 1, "volumes: %d" % volumes.GetNumberOfItems()
assert len(models) == 1, "models: %d" % len(models)
volume = volumes.GetItemAsObject(0)
model = models[0]
assert volume.GetImageData() is not None and volume.GetImageData().GetNumberOfPoints() > 0

layoutManager = app.layoutManager()
assert layoutManager.layout == 3, "layout %s" % layoutManager.layout
composites = scene.GetNodesByClass("vtkKSDLSliceCompositeNode")
backgrounds = sorted(
    (composites.GetItemAsObject(i).GetLayoutName(), composites.GetItemAsObject(i).GetBackgroundVolumeID())
    for i in range(composites.GetNumberOfItems()))
assert [b for b in backgrounds if b[0] in ("Red", "Yellow", "Green")] == [
    ("Green", volume.GetID()), ("Red", volume.GetID()), ("Yellow", volume.GetID())], backgrounds

window = app.mainWindow()
assert window.isVisible()
window.resize(1200, 900)
settle()

views = {}
for widget in window.findChildren(QtWidgets.QWidget):
    className = widget.metaObject().className()
    if className not in ("qKSDLSliceView", "qKSDLThreeDView") or not widget.isVisible():
        continue
    parent = widget.parentWidget()
    while parent is not None and parent.metaObject().className() not in ("qKSDLSliceWidget", "qKSDLThreeDWidget"):
        parent = parent.parentWidget()
    name = parent.objectName() if parent is not None else className
    corner = widget.mapTo(window, QtCore.QPoint(0, 0))
    views[name] = [corner.x(), corner.y(), widget.width(), widget.height()]
assert len(views) == 4, views
with open(os.path.join(output, "views.json"), "w") as f:
    json.dump(views, f)

assert window.grab().save(os.path.join(output, "fourup.png"))
model.GetDisplayNode().SetVisibility(False)
settle()
assert window.grab().save(os.path.join(output, "fourup-nomodel.png"))
model.GetDisplayNode().SetVisibility(True)

for actionName, layout in (("ViewLayoutOneUpRedSliceAction", 6), ("ViewLayoutConventionalAction", 2),
                           ("ViewLayoutOneUp3DAction", 4), ("ViewLayoutFourUpAction", 3)):
    action = window.findChild(QtWidgets.QAction, actionName)
    assert action is not None, actionName
    action.trigger()
    settle()
    assert layoutManager.layout == layout, (actionName, layoutManager.layout)
with open(os.path.join(output, "done.txt"), "w") as f:
    f.write("checked\n")
