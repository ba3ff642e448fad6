# A Python observer on a node's modified event is called, with the node as
# the caller, and stops being called once removed.
import tarnel
from vtkmodules.vtkCommonCore import vtkCommand

scene = _qTarnelCoreApplicationInstance.ksdlScene()
node = scene.AddNewNodeByClass("vtkKSDLModelNode")
calls = []
tag = node.AddObserver(vtkCommand.ModifiedEvent, lambda caller, event: calls.append((caller, event)))
node.SetName("observed")
assert len(calls) == 1, calls
assert calls[0][0] is node and calls[0][1] == "ModifiedEvent", calls
node.Modified()
assert len(calls) == 2, calls
node.RemoveObserver(tag)
node.SetName("unobserved")
assert len(calls) == 2, calls

# Scene events with the node as call data.
from vtkmodules.util.misc import calldata_type
from vtkmodules.util.vtkConstants import VTK_OBJECT

added = []

@calldata_type(VTK_OBJECT)
def onNodeAdded(caller, event, callData):
    added.append(callData)

scene.AddObserver(tarnel.vtkKSDLScene.NodeAddedEvent, onNodeAdded)
text = scene.AddNewNodeByClass("vtkKSDLTextNode")
assert len(added) == 1 and added[0] is text, added
assert isinstance(added[0], tarnel.vtkKSDLTextNode), type(added[0])
print("observer ok")
