"""Run by the program test with a real volume on the command line: the
Threshold effect's bounds typed key by key into its boxes, as a user types
them. The boxes keep what is typed, the voxels in the range are shown over
the slice views while the effect is active, Apply keeps exactly the voxels
numpy counts in the range typed, and nothing is logged as a warning or an
error meanwhile. Writes threshold.png and done.txt into the folder named by
TARNEL_PROGRAM_TEST_OUTPUT. A failed check raises, which ends the run with
status 1."""
import os

import numpy
import tarnel
from PyQt5 import QtGui, QtTest, QtWidgets
from vtk.util import numpy_support
from programtest import child, settle, start

output, scene, window = start()
app = tarnel.app


def click(kind, name):
    child(kind, name, visible=True).click()
    settle()


def alarming(lines):
    return [line for line in lines if line.startswith(("[WARNING]", "[ERROR]", "[CRITICAL]", "[FATAL]"))]


def logLines():
    with open(app.currentLogFile(), encoding="utf-8", errors="replace") as log:
        return log.read().split("\n")


def redView():
    """The Red slice view as it is drawn now."""
    settle(milliseconds=300)
    widget = app.layoutManager().sliceWidget("Red")
    return widget.sliceView().grab().toImage().convertToFormat(QtGui.QImage.Format_RGB32)


def changedShare(first, second):
    a = numpy.frombuffer(first.constBits().asstring(first.sizeInBytes()), numpy.uint8)
    b = numpy.frombuffer(second.constBits().asstring(second.sizeInBytes()), numpy.uint8)
    return float((a.reshape(-1, 4)[:, :3] != b.reshape(-1, 4)[:, :3]).any(axis=1).mean())


volume = scene.GetFirstNodeByClass("vtkKSDLScalarVolumeNode")
voxels = numpy_support.vtk_to_numpy(volume.GetImageData().GetPointData().GetScalars())
tarnel.util.selectModule("SegmentEditor")
settle()
editor = tarnel.modules.segmenteditor.widgetRepresentation().editor()
click(QtWidgets.QPushButton, "AddSegmentButton")
segmentationNode = scene.GetFirstNodeByClass("vtkKSDLSegmentationNode")
segmentation = segmentationNode.GetSegmentation()
first = segmentation.GetNthSegmentID(0)
without = redView()
loggedBefore = len(logLines())

click(QtWidgets.QToolButton, "Threshold")
assert editor.activeEffect().name == "Threshold"
for name, typed in (("ThresholdMaximum", "150"), ("ThresholdMinimum", "80.5")):
    box = child(QtWidgets.QDoubleSpinBox, name, visible=True)
    box.setFocus()
    box.selectAll()
    QtTest.QTest.keyClicks(box, typed)
    settle()
    assert box.text() == typed, (name, box.text(), typed)
effect = editor.activeEffect()
assert effect.doubleParameter("MinimumThreshold") == 80.5, effect.doubleParameter("MinimumThreshold")
assert effect.doubleParameter("MaximumThreshold") == 150.0, effect.doubleParameter("MaximumThreshold")
inRange = int(((voxels >= 80.5) & (voxels <= 150)).sum())
assert 0 < inRange < voxels.size and inRange != int(((voxels >= 80) & (voxels <= 150)).sum())

# The preview: a segmentation over the segments, hidden from the data tree,
# holding the voxels in the range, drawn in the slice views.
preview = scene.GetFirstNodeByName(segmentationNode.GetName() + " preview")
assert preview is not None and preview.GetHideFromEditors()
shownSegment = preview.GetSegmentation().GetNthSegment(0)
shownVoxels = numpy_support.vtk_to_numpy(shownSegment.GetRepresentation("Binary labelmap").GetPointData().GetScalars())
assert int((shownVoxels == shownSegment.GetLabelValue()).sum()) == inRange
withPreview = redView()
assert window.grab().save(os.path.join(output, "threshold.png"))
share = changedShare(without, withPreview)
assert share > 0.05, share

click(QtWidgets.QPushButton, "ThresholdApplyButton")
labelmap = segmentation.GetSegment(first).GetRepresentation("Binary labelmap")
kept = numpy_support.vtk_to_numpy(labelmap.GetPointData().GetScalars())
assert int((kept == segmentation.GetSegment(first).GetLabelValue()).sum()) == inRange

# Another effect: the preview goes.
click(QtWidgets.QToolButton, "Paint")
settle()
assert scene.GetFirstNodeByName(segmentationNode.GetName() + " preview") is None
settle()
logged = alarming(logLines()[loggedBefore - 1:])
assert not logged, logged
with open(os.path.join(output, "done.txt"), "w") as f:
    f.write("threshold typed\n")
