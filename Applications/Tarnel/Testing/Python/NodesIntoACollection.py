"""Run by the program test: the first VTK object that crosses between the
script and the application is the script's own collection, which the
application fills with the nodes it loads. The nodes come out of the
collection as their own class (as everything handed out later by wrapped
methods), not as the nearest class VTK's wrapping knew at that time. Writes
done.txt into the folder named by TARNEL_PROGRAM_TEST_OUTPUT; a failed check
raises, which ends the run with status 1."""
import os
import sys

import tarnel
import vtk

assert not [name for name in tarnel._libraries.LIBRARIES if "tarnel." + name in sys.modules], "imported before"

loaded = vtk.vtkCollection()
assert tarnel.app.ioManager().loadNodes("VolumeFile", {"fileName": os.environ["TARNEL_PROGRAM_TEST_VOLUME"]}, loaded)
assert loaded.GetNumberOfItems() == 1, loaded.GetNumberOfItems()
volume = loaded.GetItemAsObject(0)
assert type(volume) is tarnel.vtkKSDLScalarVolumeNode, type(volume)
assert volume.GetImageData().GetDimensions()[0] > 0
assert type(tarnel.ksdlScene.GetNodeByID(volume.GetID())) is tarnel.vtkKSDLScalarVolumeNode

with open(os.path.join(os.environ["TARNEL_PROGRAM_TEST_OUTPUT"], "done.txt"), "w", encoding="utf-8") as stream:
    stream.write("ok\n")
tarnel.app.quit()
