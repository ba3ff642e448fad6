"""Run by the program test: the effects written in Python, used from the
Segment Editor panel as a user does (effect buttons, option fields, Apply,
Undo). Checks the voxels each effect leaves in the segments against what
the effect means. Writes effects.png and done.txt into the folder named by
TARNEL_PROGRAM_TEST_OUTPUT. A failed check raises, which ends the run with
status 1."""
import os

import tarnel
import vtk
from PyQt5 import QtWidgets
from vtk.util import numpy_support
from programtest import child, settle, start

output, scene, window = start()


def click(kind, name):
    child(kind, name, visible=True).click()
    settle()


tarnel.util.selectModule("SegmentEditor")
settle()
editor = tarnel.modules.segmenteditor.widgetRepresentation().editor()
names = editor.availableEffectNames()
for name in ("Threshold", "Margin", "Smoothing", "Islands", "Logical operators"):
    assert name in names, names
click(QtWidgets.QPushButton, "AddSegmentButton")
segmentation = scene.GetFirstNodeByClass("vtkKSDLSegmentationNode").GetSegmentation()
first = segmentation.GetNthSegmentID(0)
source = scene.GetFirstNodeByClass("vtkKSDLScalarVolumeNode").GetImageData()
voxels = numpy_support.vtk_to_numpy(source.GetPointData().GetScalars())


def count(segmentID):
    segment = segmentation.GetSegment(segmentID)
    labelmap = segment.GetRepresentation("Binary labelmap")
    if labelmap is None or labelmap.GetPointData().GetScalars() is None:
        return 0
    values = numpy_support.vtk_to_numpy(labelmap.GetPointData().GetScalars())
    return int((values == segment.GetLabelValue()).sum())


# Threshold: exactly the voxels of the source volume in the range.
click(QtWidgets.QToolButton, "Threshold")
assert editor.activeEffect().name == "Threshold"
child(QtWidgets.QDoubleSpinBox, "ThresholdMinimum").setValue(100)
child(QtWidgets.QDoubleSpinBox, "ThresholdMaximum").setValue(180)
settle()
click(QtWidgets.QPushButton, "ThresholdApplyButton")
inRange = int(((voxels >= 100) & (voxels <= 180)).sum())
assert inRange > 0
assert count(first) == inRange, (count(first), inRange)
assert window.grab().save(os.path.join(output, "effects.png"))
click(QtWidgets.QToolButton, "UndoButton")
assert count(first) == 0, count(first)
click(QtWidgets.QToolButton, "RedoButton")
assert count(first) == inRange

# Islands: the largest piece only, one connected piece.
click(QtWidgets.QToolButton, "Islands")
operation = child(QtWidgets.QComboBox, "IslandsOperation")
operation.setCurrentIndex(operation.findData("KEEP_LARGEST_ISLAND"))
click(QtWidgets.QPushButton, "IslandsApplyButton")
largest = count(first)
assert 0 < largest < inRange, (largest, inRange)
labelmap = segmentation.GetSegment(first).GetRepresentation("Binary labelmap")
pieces = vtk.vtkImageConnectivityFilter()
pieces.SetInputData(labelmap)
pieces.SetScalarRange(segmentation.GetSegment(first).GetLabelValue(), segmentation.GetSegment(first).GetLabelValue())
pieces.Update()
assert pieces.GetNumberOfExtractedRegions() == 1, pieces.GetNumberOfExtractedRegions()

# Margin: shrinking removes voxels, growing adds them (by whole voxels: the head's are 2 mm apart in plane).
click(QtWidgets.QToolButton, "Margin")
child(QtWidgets.QDoubleSpinBox, "MarginSize").setValue(-2.0)
click(QtWidgets.QPushButton, "MarginApplyButton")
shrunk = count(first)
assert 0 < shrunk < largest, (shrunk, largest)
child(QtWidgets.QDoubleSpinBox, "MarginSize").setValue(2.0)
click(QtWidgets.QPushButton, "MarginApplyButton")
grown = count(first)
assert grown > shrunk, (grown, shrunk)

# Smoothing (closing) fills small holes: no voxel is lost.
click(QtWidgets.QToolButton, "Smoothing")
method = child(QtWidgets.QComboBox, "SmoothingMethod")
method.setCurrentIndex(method.findData("MORPHOLOGICAL_CLOSING"))
child(QtWidgets.QDoubleSpinBox, "SmoothingKernelSize").setValue(3.0)
click(QtWidgets.QPushButton, "SmoothingApplyButton")
closed = count(first)
assert closed >= grown, (closed, grown)

# Logical operators on a second segment; segments may overlap.
overwrite = child(QtWidgets.QComboBox, "OverwriteModeComboBox")
overwrite.setCurrentIndex(overwrite.findData(2))
settle()
click(QtWidgets.QPushButton, "AddSegmentButton")
second = segmentation.GetNthSegmentID(1)
assert editor.currentSegmentID() == second
click(QtWidgets.QToolButton, "Logical operators")
operation = child(QtWidgets.QComboBox, "LogicalOperation")
modifier = child(QtWidgets.QComboBox, "LogicalModifierSegment")
operation.setCurrentIndex(operation.findData("COPY"))
modifier.setCurrentIndex(modifier.findData(first))
settle()
click(QtWidgets.QPushButton, "LogicaloperatorsApplyButton")
assert count(second) == closed, (count(second), closed)
operation.setCurrentIndex(operation.findData("SUBTRACT"))
click(QtWidgets.QPushButton, "LogicaloperatorsApplyButton")
assert count(second) == 0, count(second)
operation.setCurrentIndex(operation.findData("FILL"))
click(QtWidgets.QPushButton, "LogicaloperatorsApplyButton")
filled = count(second)
assert filled == voxels.size, (filled, voxels.size)
operation.setCurrentIndex(operation.findData("INVERT"))
click(QtWidgets.QPushButton, "LogicaloperatorsApplyButton")
assert count(second) == 0, count(second)
# Overlapping was allowed: the first segment kept its voxels.
assert count(first) == closed, (count(first), closed)

# Threshold with fractional bounds on whole-number voxels keeps exactly the
# voxels within the range shown (the minimum rounded up, the maximum down).
editor.setCurrentSegmentID(first)
settle()
click(QtWidgets.QToolButton, "Threshold")
child(QtWidgets.QDoubleSpinBox, "ThresholdMinimum").setValue(100.5)
child(QtWidgets.QDoubleSpinBox, "ThresholdMaximum").setValue(179.5)
settle()
click(QtWidgets.QPushButton, "ThresholdApplyButton")
fractional = int(((voxels >= 100.5) & (voxels <= 179.5)).sum())
assert voxels.dtype.kind in "iu" and fractional < inRange, (voxels.dtype, fractional, inRange)
assert count(first) == fractional, (count(first), fractional)
with open(os.path.join(output, "done.txt"), "w") as f:
    f.write("effects used\n")
