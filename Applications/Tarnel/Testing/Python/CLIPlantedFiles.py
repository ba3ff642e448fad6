"""Run by the program test from an empty folder: a tool runs inside the
application on a volume of the scene while that folder holds another volume
under every file name the tool's reader could look for (the names the
application gives the volumes it hands over in memory, with the extension
the file format's reader tries). The tool must read the scene's volume, not
a file.
Writes done.txt into the folder named by TARNEL_PROGRAM_TEST_OUTPUT. A failed
check raises, which ends the run with status 1."""
import os
import shutil

import numpy
import tarnel
import vtk
from vtk.util import numpy_support

output = os.environ["TARNEL_PROGRAM_TEST_OUTPUT"]
planted = os.environ["TARNEL_PROGRAM_TEST_VOLUME"]
app = tarnel.app
scene = app.ksdlScene()
# A file read first, as a user would: the common file formats are registered
# before the tool's run brings the others.
assert app.ioManager().loadNodes("VolumeFile", {"fileName": planted})

image = vtk.vtkImageData()
image.SetDimensions(5, 6, 7)
image.AllocateScalars(vtk.VTK_SHORT, 1)
values = numpy_support.vtk_to_numpy(image.GetPointData().GetScalars())
values[:] = numpy.arange(values.size) % 200
source = scene.AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Small")
source.SetAndObserveImageData(image)

# The planted volume is a compressed NIfTI file: it is planted under the names
# with that format's extension (the NIfTI reader tries it on a name without
# one).
for count in range(1, 5):
    shutil.copy(planted, "tarnel:image-%d#%s.nii.gz" % (count, source.GetID()))

logic = tarnel.modules.castscalarvolume.logic()
node = logic.CreateNodeInScene()
result = scene.AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Cast")
assert node.SetParameterAsNode("InputVolume", source)
assert node.SetParameterAsNode("OutputVolume", result)
assert node.SetParameterAsString("Type", "Float")
logic.ApplyAndWait(node)
assert node.GetStatusString() == "Completed", (node.GetStatusString(), node.GetErrorText())
assert result.GetImageData().GetDimensions() == (5, 6, 7), result.GetImageData().GetDimensions()
after = numpy_support.vtk_to_numpy(result.GetImageData().GetPointData().GetScalars())
assert numpy.array_equal(after, values.astype(after.dtype))

with open(os.path.join(output, "done.txt"), "w") as f:
    f.write("ran\n")
