"""Run by the program test with a real volume on the command line: what a
user does in the first minutes (a label map loaded over the volume, a few
modules and layouts, a tool panel, the scene closed and a volume loaded
again, a segmentation saved and read with the scene, a Test Line opened for
editing), after which the program test reads the run's log file: it must hold
no warning and no error. The log file's name goes into log.txt of the
folder TARNEL_PROGRAM_TEST_OUTPUT."""
import os

import tarnel
import tarnel.util
from PyQt5 import QtCore, QtWidgets
from programtest import settle

app = tarnel.app
scene = app.ksdlScene()
output = os.environ["TARNEL_PROGRAM_TEST_OUTPUT"]


settle()
volume = scene.GetNodesByClass("vtkKSDLScalarVolumeNode").GetItemAsObject(0)
assert volume is not None
volumeFile = volume.GetStorageNode().GetFileName()
labels = os.environ["TARNEL_PROGRAM_TEST_LABELS"]
redSlice = scene.GetNodeByID("vtkKSDLSliceNodeRed")
redSlice.SetSliceOffset(redSlice.GetSliceOffset() + 9.0)
offset = redSlice.GetSliceOffset()
assert app.ioManager().loadNodes("VolumeFile", {"fileName": labels, "labelmap": True})
settle()
# The label map goes over the volume; the slice stays where the user put it.
red = scene.GetNodeByID("vtkKSDLSliceCompositeNodeRed")
assert red.GetBackgroundVolumeID() == volume.GetID(), red.GetBackgroundVolumeID()
assert red.GetLabelVolumeID() and red.GetLabelVolumeID() != volume.GetID()
assert abs(redSlice.GetSliceOffset() - offset) < 1e-6, (redSlice.GetSliceOffset(), offset)
for module in ("Volumes", "Models", "Segmentations", "Colors", "Data", "Cameras", "ThresholdScalarVolume", "DataProbe"):
    tarnel.util.selectModule(module)
    settle()
window = app.mainWindow()
for name in ("ViewLayoutConventionalAction", "ViewLayoutThreeOverThreeAction", "ViewLayoutFourUpAction"):
    window.findChild(QtWidgets.QAction, name).trigger()
    settle()
QtCore.QSettings().setValue("MainWindow/DontConfirmSceneClose", 0)
window.findChild(QtWidgets.QAction, "FileCloseSceneAction").trigger()
settle()
assert scene.GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode") == 0
assert app.ioManager().loadNodes("VolumeFile", {"fileName": volumeFile})
settle()

# A segmentation of two segments saved with the scene (read again with it
# below), and a Test Line edited as a user opens it from the data tree.
segmentation = scene.AddNewNodeByClass("vtkKSDLSegmentationNode", "Painted")
segmentation.CreateDefaultDisplayNodes()
segmentation.GetSegmentation().AddEmptySegment("first")
segmentation.GetSegmentation().AddEmptySegment("second")
assert segmentation.AddDefaultStorageNode()
segmentation.GetStorageNode().SetFileName(os.path.join(output, "painted.seg.nrrd"))
assert segmentation.GetStorageNode().WriteData(segmentation)
testLine = scene.AddNewNodeByClass("vtkKSDLMarkupsTestLineNode", "TL")
assert testLine is not None
testLine.CreateDefaultDisplayNodes()
testLine.AddControlPoint(0.0, 0.0, 0.0)
testLine.AddControlPoint(10.0, 0.0, 0.0)
settle()
app.openNodeModule(testLine)
settle()

# Saved and loaded again: one camera per 3D view, however often.
scenePath = os.path.join(output, "cycle.ksdl")
scene.SetURL(scenePath)
assert scene.Commit()
views = scene.GetNumberOfNodesByClass("vtkKSDLViewNode")
for _ in range(3):
    tarnel.util.loadScene(scenePath, {"clear": True})
    settle()
    cameras = scene.GetNodesByClass("vtkKSDLCameraNode")
    layoutNames = sorted(cameras.GetItemAsObject(i).GetLayoutName() for i in range(cameras.GetNumberOfItems()))
    assert len(layoutNames) == len(set(layoutNames)) and cameras.GetNumberOfItems() <= max(views, 1), layoutNames
print("scene cycles ok")
with open(os.path.join(output, "log.txt"), "w") as f:
    f.write(app.currentLogFile())
print("quiet log ok")
