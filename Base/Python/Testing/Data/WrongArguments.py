# Calls with arguments of the wrong type raise TypeError and leave the
# objects usable.
import tarnel
from vtkmodules.vtkCommonDataModel import vtkPolyData

scene = _qTarnelCoreApplicationInstance.ksdlScene()
volume = scene.AddNewNodeByClass("vtkKSDLScalarVolumeNode")
model = scene.AddNewNodeByClass("vtkKSDLModelNode")
segmentation = tarnel.vtkSegmentation()

calls = [
    ("AddNode with a string", lambda: scene.AddNode("vtkKSDLModelNode")),
    ("AddNode with a VTK object that is no node", lambda: scene.AddNode(vtkPolyData())),
    ("GetNodeByID with a number", lambda: scene.GetNodeByID(12)),
    ("AddNewNodeByClass without arguments", lambda: scene.AddNewNodeByClass()),
    ("SetAndObserveImageData with a model's polydata", lambda: volume.SetAndObserveImageData(vtkPolyData())),
    ("SetName with a list", lambda: model.SetName(["a"])),
    ("SetIJKToRASMatrix with a tuple", lambda: volume.SetIJKToRASMatrix((1, 0, 0))),
    ("AddSegment with None", lambda: segmentation.AddSegment(None, 3)),
    ("SafeDownCast with an int", lambda: tarnel.vtkKSDLNode.SafeDownCast(5)),
    ("unbound method without self", lambda: tarnel.vtkKSDLNode.GetID()),
]
for description, call in calls:
    try:
        call()
    except TypeError:
        continue
    raise AssertionError("no TypeError: " + description)

# Still working afterwards.
model.SetName("fine")
assert model.GetName() == "fine"
assert scene.GetNodeByID(volume.GetID()) is volume
print("wrong arguments ok")
