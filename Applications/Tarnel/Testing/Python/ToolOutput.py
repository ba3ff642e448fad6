"""Run by the program test with a real volume on the command line: a
command-line tool run on it with a new output volume. The output is shown
in the slice views (background), the layers the user arranged stay, and the
views keep their place. "tool output ok" at the end."""
import tarnel
from PyQt5 import QtWidgets

app = tarnel.app
qapp = QtWidgets.QApplication.instance()
scene = app.ksdlScene()
for _ in range(20):
    qapp.processEvents()
volume = scene.GetNodesByClass("vtkKSDLScalarVolumeNode").GetItemAsObject(0)
red = scene.GetNodeByID("vtkKSDLSliceCompositeNodeRed")
redSlice = scene.GetNodeByID("vtkKSDLSliceNodeRed")
assert red.GetBackgroundVolumeID() == volume.GetID()
offset = redSlice.GetSliceOffset() + 6.0
redSlice.SetSliceOffset(offset)
offset = redSlice.GetSliceOffset()

module = app.moduleManager().module("ThresholdScalarVolume")
assert module is not None, "no threshold tool"
logic = module.logic()
node = logic.CreateNodeInScene()
output = scene.AddNewNodeByClass("vtkKSDLScalarVolumeNode")
output.SetName("thresholded")
node.SetParameterAsString("InputVolume", volume.GetID())
node.SetParameterAsString("OutputVolume", output.GetID())
node.SetParameterAsDouble("ThresholdValue", 60)
logic.ApplyAndWait(node, True)
for _ in range(20):
    qapp.processEvents()
assert node.GetStatus() == node.Completed, node.GetStatusString()
assert output.GetImageData() is not None
for name in ("Red", "Yellow", "Green"):
    composite = scene.GetNodeByID("vtkKSDLSliceCompositeNode" + name)
    assert composite.GetBackgroundVolumeID() == output.GetID(), (name, composite.GetBackgroundVolumeID())
assert abs(redSlice.GetSliceOffset() - offset) < 1e-6, (redSlice.GetSliceOffset(), offset)

# A tool whose output is already shown leaves the views alone.
red.SetBackgroundVolumeID(volume.GetID())
red.SetForegroundVolumeID(output.GetID())
logic.ApplyAndWait(node, True)
assert red.GetBackgroundVolumeID() == volume.GetID()
assert red.GetForegroundVolumeID() == output.GetID()
print("tool output ok")
