"""Run by the module test: browsing a multi-frame volume as a user does.

Makes a six-frame NRRD file from the toolkit's example T1 MRI (frame k: the
MRI with the brain, as its skull-stripped version marks it, brightened by
20 % per frame, as contrast uptake looks; frame times 0..150 s), loads it
with the program's file loading, picks "MultiVolumeExplorer" in the module
selector's menu, and drags the panel's frame slider: the Red slice view must
show each frame (brighter brain as the frames go on). The mouse over the
Red view draws the signal of every frame at that voxel. Writes
multivolume.png, multivolume-last-frame.png and done.txt into the folder named by
TARNEL_PROGRAM_TEST_OUTPUT. A failed check raises, which ends the run with
status 1."""
import os
import sys

import PythonQt
import tarnel
import vtk
from PyQt5 import QtCore, QtWidgets

# The program tests' helpers (their folder last: it holds other scripts).
sys.path.append(os.environ["TARNEL_PROGRAM_TEST_HELPERS"])
from programtest import child, childOfClass, mouse, settle  # noqa: E402

output = os.environ["TARNEL_PROGRAM_TEST_OUTPUT"]
data = os.environ.get("ITK_EXAMPLES_DATA", "/usr/share/doc/insighttoolkit5-examples/examples/Data")
app = tarnel.app
scene = app.ksdlScene()
window = app.mainWindow()
window.resize(1400, 900)
FRAMES = 6


def readImage(name):
    """The image and IJK-to-RAS matrix of an example volume (not added to
    the scene)."""
    storage = tarnel.vtkKSDLVolumeArchetypeStorageNode()
    storage.SetFileName(os.path.join(data, name))
    storage.SetSingleFile(1)
    volume = tarnel.vtkKSDLScalarVolumeNode()
    assert storage.ReadData(volume), name
    matrix = vtk.vtkMatrix4x4()
    volume.GetIJKToRASMatrix(matrix)
    return volume.GetImageData(), matrix


def writeFrames(path):
    t1, ijkToRAS = readImage("KmeansTest_T1UCharRaw.nii.gz")
    brain, _ = readImage("KmeansTest_T1RawSkullStrip.nii.gz")
    mask = vtk.vtkImageThreshold()
    mask.SetInputData(brain)
    mask.ThresholdByUpper(1)
    mask.SetInValue(1)
    mask.SetOutValue(0)
    mask.SetOutputScalarTypeToFloat()
    t1Float = vtk.vtkImageCast()
    t1Float.SetInputData(t1)
    t1Float.SetOutputScalarTypeToFloat()
    inBrain = vtk.vtkImageMathematics()
    inBrain.SetOperationToMultiply()
    inBrain.SetInputConnection(0, t1Float.GetOutputPort())
    inBrain.SetInputConnection(1, mask.GetOutputPort())
    append = vtk.vtkImageAppendComponents()
    keep = []
    for k in range(FRAMES):
        scaled = vtk.vtkImageMathematics()
        scaled.SetOperationToMultiplyByK()
        scaled.SetConstantK(0.2 * k)
        scaled.SetInputConnection(inBrain.GetOutputPort())
        added = vtk.vtkImageMathematics()
        added.SetOperationToAdd()
        added.SetInputConnection(0, t1Float.GetOutputPort())
        added.SetInputConnection(1, scaled.GetOutputPort())
        cast = vtk.vtkImageCast()
        cast.SetInputConnection(added.GetOutputPort())
        cast.SetOutputScalarTypeToShort()
        append.AddInputConnection(cast.GetOutputPort())
        keep += [scaled, added, cast]
    append.Update()
    writer = tarnel.vtkNrrdBridgeNRRDWriter()
    writer.SetInputData(append.GetOutput())
    writer.SetFileName(path)
    writer.SetIJKToRASMatrix(ijkToRAS)
    writer.SetVectorAxisKind("list")
    writer.SetAttribute("MultiVolume.NumberOfFrames", str(FRAMES))
    writer.SetAttribute("MultiVolume.FrameLabels", ",".join(str(30 * k) for k in range(FRAMES)))
    writer.SetAttribute("MultiVolume.FrameIdentifyingDICOMTagName", "AcquisitionTime")
    writer.SetAttribute("MultiVolume.FrameIdentifyingDICOMTagUnits", "s")
    writer.Write()
    assert writer.GetWriteSucceeded(), writer.GetErrorString()


def meanGrey(image):
    total = count = 0
    for y in range(0, image.height(), 3):
        for x in range(0, image.width(), 3):
            pixel = image.pixel(x, y)
            total += (pixel >> 16 & 255) + (pixel >> 8 & 255) + (pixel & 255)
            count += 3
    return total / float(count)


path = os.path.join(output, "t1-contrast.nrrd")
writeFrames(path)

# Loading the file as any volume file: it becomes a multi-volume.
assert app.ioManager().loadFile(path)
settle(30)
volume = scene.GetFirstNodeByClass("vtkKSDLMultiVolumeNode")
assert volume is not None, "the multi-frame file did not become a multi-volume"
assert volume.GetName() == "t1-contrast", volume.GetName()
assert volume.GetImageData().GetNumberOfScalarComponents() == FRAMES
assert scene.GetNodesByClass("vtkKSDLVectorVolumeNode").GetNumberOfItems() == 0

# The module, from the module selector's menu.
settle()
menu = childOfClass("qTarnelModulesMenu", kind=QtWidgets.QMenu)


def menuActions(menu):
    """The actions of menu and of its submenus, as a user opens them."""
    for action in menu.actions():
        if action.menu() is not None:
            yield from menuActions(action.menu())
        else:
            yield action


categories = [a for a in menu.actions() if a.text() == "MultiVolume Support" and a.menu() is not None]
assert categories, "no MultiVolume Support category in the module selector's menu"
actions = [a for a in menuActions(categories[0].menu()) if a.text() == "MultiVolumeExplorer"]
assert actions, "no MultiVolumeExplorer in the module selector's menu"
actions[0].trigger()
settle(50)
slider = child(QtWidgets.QSlider, "FrameSlider", visible=True)
assert slider.isEnabled() and slider.maximum() == FRAMES - 1, (slider.isEnabled(), slider.maximum())
info = child(QtWidgets.QLabel, "InfoLabel", visible=True)
assert info.text().startswith("6 frames; AcquisitionTime (s) from 0 to 150"), info.text()
display = volume.GetMultiVolumeDisplayNode()
assert display is not None

red = PythonQt.toPyQt(app.layoutManager().sliceWidget("Red"))
redView = [w for w in red.findChildren(QtWidgets.QWidget) if w.objectName() == "VTKWidget"][0]
settle(30)
greys = []
for frame in range(FRAMES):
    slider.setValue(frame)
    settle(30, milliseconds=150)
    assert display.GetFrameComponent() == frame, (display.GetFrameComponent(), frame)
    label = child(QtWidgets.QLabel, "FrameLabel", visible=True).text()
    assert label == "AcquisitionTime (s): %d" % (30 * frame), label
    greys.append(meanGrey(redView.grab().toImage()))
# Each frame is brighter than the one before (one window/level for all).
assert all(b > a + 0.2 for a, b in zip(greys, greys[1:])), greys
window.grab().save(os.path.join(output, "multivolume-last-frame.png"))
slider.setValue(0)
settle(30, milliseconds=150)
assert abs(meanGrey(redView.grab().toImage()) - greys[0]) < 0.01, "frame 0 looks different the second time"

# The signal under the mouse: the frames of the voxel at the view's centre.
centre = QtCore.QPoint(redView.width() // 2, redView.height() // 2)
mouse(redView, QtCore.QEvent.MouseMove, centre, QtCore.Qt.NoButton, QtCore.Qt.NoButton)
settle(30)
panel = tarnel.modules.qTarnelMultiVolumeExplorerModuleWidget
curve = panel.curve
assert len(curve.values) == FRAMES, curve.values
assert curve.labels == [30.0 * k for k in range(FRAMES)], curve.labels
position = [0.0, 0.0, 0.0]
# On a loaded machine the view may hear of the pointer leaving before the
# position is read: the pointer is moved there again until it is known.
crosshair = scene.GetFirstNodeByClass("vtkKSDLCrosshairNode")
for _ in range(20):
    if crosshair.GetCursorPositionRAS(position):
        break
    mouse(redView, QtCore.QEvent.MouseMove, centre, QtCore.Qt.NoButton, QtCore.Qt.NoButton)
    settle(30, milliseconds=100)
assert crosshair.GetCursorPositionRAS(position)
index, values = sys.modules[type(panel).__module__].voxelSignal(volume, position)
assert values == curve.values, (values, curve.values)
image = volume.GetImageData()
assert [image.GetScalarComponentAsDouble(index[0], index[1], index[2], k) for k in range(FRAMES)] == values
window.grab().save(os.path.join(output, "multivolume.png"))

# A script reaches the logic and the nodes through the package.
logic = app.moduleManager().module("MultiVolumeExplorer").logic()
assert logic.IsA("vtkTarnelMultiVolumeExplorerLogic")
assert not logic.StoreVolumeNode([], os.path.join(output, "empty.nrrd"))
assert not os.path.exists(os.path.join(output, "empty.nrrd"))
assert scene.GetNodesByClass("vtkKSDLMultiVolumeNode").GetNumberOfItems() == 1

with open(os.path.join(output, "done.txt"), "w") as f:
    f.write("browsed\n")
