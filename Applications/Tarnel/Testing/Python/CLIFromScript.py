"""Run by the program test: a script runs a command-line tool of the running
application through its module logic. Reads the tool's parameters, sets one
the tool does not have (refused, with an error naming the tool's
parameters), runs without the input volume and with an input that is not in
the scene (both refused before the tool starts, naming the parameter), then
runs it as it should be run and checks the output voxels against the input.
Writes done.txt into the folder named by TARNEL_PROGRAM_TEST_OUTPUT. A failed
check raises, which ends the run with status 1."""
import os

import numpy
import tarnel
import vtk
from vtk.util import numpy_support

output = os.environ["TARNEL_PROGRAM_TEST_OUTPUT"]
app = tarnel.app
scene = app.ksdlScene()
source = scene.GetFirstNodeByClass("vtkKSDLScalarVolumeNode")
assert source is not None, "the volume of the command line is not loaded"

logic = tarnel.modules.thresholdscalarvolume.logic()
assert logic.GetClassName() == "vtkTarnelCLIModuleLogic", logic.GetClassName()
node = logic.CreateNodeInScene()

# The parameters, in the order of the tool's description, with their kinds.
names = vtk.vtkStringArray()
node.GetParameterNames(names)
listed = [names.GetValue(i) for i in range(names.GetNumberOfValues())]
assert listed[:2] == ["InputVolume", "OutputVolume"], listed
for name in ("ThresholdType", "Lower", "Upper", "OutsideValue", "Negate"):
    assert name in listed, (name, listed)
assert node.GetParameterTag("InputVolume") == "image"
assert node.GetParameterChannel("OutputVolume") == "output"
assert node.GetParameterTag("Negate") == "boolean"
assert node.GetParameterLabel("OutsideValue") == "Outside Value"
assert node.IsModuleParameter("Lower") and not node.IsModuleParameter("lower")

# A name the tool does not have: refused, the error lists the parameters.
errors = []


def onError(caller, event, callData=None):
    errors.append(callData)


onError.CallDataType = vtk.VTK_STRING
observer = node.AddObserver(vtk.vtkCommand.ErrorEvent, onError)
assert node.SetParameterAsString("lower", "60") is False
node.RemoveObserver(observer)
assert len(errors) == 1, errors
assert '"lower"' in errors[0] and "InputVolume, OutputVolume" in errors[0], errors[0]
assert node.GetParameterAsString("Lower") == "1", node.GetParameterAsString("Lower")
assert not node.HasParameter("lower")

# No input volume: the run is refused before the tool starts.
logic.ApplyAndWait(node)
assert node.GetStatusString() == "CompletedWithErrors", node.GetStatusString()
assert "InputVolume" in node.GetErrorText() and "no node" in node.GetErrorText(), node.GetErrorText()

# An input that is not in the scene.
assert node.SetParameterAsString("InputVolume", "vtkKSDLScalarVolumeNode999")
logic.ApplyAndWait(node)
assert node.GetStatusString() == "CompletedWithErrors", node.GetStatusString()
assert "vtkKSDLScalarVolumeNode999" in node.GetErrorText(), node.GetErrorText()
assert "not in the scene" in node.GetErrorText(), node.GetErrorText()

# A run as it should be: the voxels outside [60, 120] become 7.
result = scene.AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Thresholded")
assert node.SetParameterAsNode("InputVolume", source)
assert node.SetParameterAsNode("OutputVolume", result)
assert node.SetParameterAsString("Lower", "60")
assert node.SetParameterAsString("Upper", "120")
assert node.SetParameterAsString("OutsideValue", "7")
logic.ApplyAndWait(node)
assert node.GetStatusString() == "Completed", (node.GetStatusString(), node.GetErrorText())
before = numpy_support.vtk_to_numpy(source.GetImageData().GetPointData().GetScalars()).astype(float)
after = numpy_support.vtk_to_numpy(result.GetImageData().GetPointData().GetScalars()).astype(float)
assert before.shape == after.shape, (before.shape, after.shape)
inside = (before >= 60) & (before <= 120)
assert inside.any() and (~inside).any()
assert numpy.array_equal(after[inside], before[inside])
assert (after[~inside] == 7).all()

with open(os.path.join(output, "done.txt"), "w") as f:
    f.write("ran\n")
