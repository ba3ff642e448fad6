"""Run by the program test under strace, which counts the opens of the
volume's files: loads the NRRD file TARNEL_TEST_VOLUME the way
TARNEL_TEST_HOW says (the IO manager's loadNodes, as Add Data loads, or
loadFile, which first tells the file's type; "command line": the program was
given the file) and prints what was loaded: "loaded <node class> <storage
node class> <components>". A failed check raises, which ends the run with
status 1."""
import os

import tarnel
from programtest import settle

path = os.environ["TARNEL_TEST_VOLUME"]
how = os.environ["TARNEL_TEST_HOW"]
app = tarnel.app
messages = tarnel.vtkKSDLMessageCollection()
if how == "loadNodes":
    assert app.ioManager().loadNodes("VolumeFile", {"fileName": path}, None, messages), messages.GetAllMessagesAsString()
elif how == "loadFile":
    assert app.ioManager().loadFile(path, messages), messages.GetAllMessagesAsString()
settle()

scene = app.ksdlScene()
volumes = [scene.GetNthNodeByClass(i, "vtkKSDLVolumeNode") for i in range(scene.GetNumberOfNodesByClass("vtkKSDLVolumeNode"))]
loaded = [v for v in volumes if v.GetStorageNode() and v.GetStorageNode().GetFileName() == path]
assert len(loaded) == 1, [v.GetID() for v in volumes]
volume = loaded[0]
print("loaded %s %s %d" % (volume.GetClassName(), volume.GetStorageNode().GetClassName(),
                           volume.GetImageData().GetNumberOfScalarComponents()))
