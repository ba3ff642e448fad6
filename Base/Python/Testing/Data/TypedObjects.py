# Objects handed from C++ arrive as their most derived wrapped class.
import tarnel
from vtkmodules.vtkCommonCore import vtkCollection, vtkObject

app = _qTarnelCoreApplicationInstance
scene = app.ksdlScene()
assert type(scene) is tarnel.vtkKSDLScene, type(scene)
logic = app.applicationLogic()
assert isinstance(logic, tarnel.vtkTarnelApplicationLogic), type(logic)
assert logic.GetKSDLScene() is scene

for className in ("vtkKSDLScalarVolumeNode", "vtkKSDLLabelMapVolumeNode", "vtkKSDLModelNode",
                  "vtkKSDLLinearTransformNode", "vtkKSDLSegmentationNode", "vtkKSDLTableNode"):
    scene.AddNewNodeByClass(className)
    scene.AddNewNodeByClass(className)

volumes = scene.GetNodesByClass("vtkKSDLScalarVolumeNode")
assert isinstance(volumes, vtkCollection), type(volumes)
# A label map volume is a scalar volume too.
assert volumes.GetNumberOfItems() == 4, volumes.GetNumberOfItems()
assert sorted(type(node).__name__ for node in volumes) == [
    "vtkKSDLLabelMapVolumeNode", "vtkKSDLLabelMapVolumeNode",
    "vtkKSDLScalarVolumeNode", "vtkKSDLScalarVolumeNode"], [type(node) for node in volumes]
for node in scene.GetNodesByClass("vtkKSDLNode"):
    assert type(node) is getattr(tarnel, node.GetClassName()), (type(node), node.GetClassName())
first = scene.GetFirstNodeByClass("vtkKSDLSegmentationNode")
assert type(first) is tarnel.vtkKSDLSegmentationNode, type(first)
assert type(scene.GetNodeByID(first.GetID())) is tarnel.vtkKSDLSegmentationNode

shNode = tarnel.vtkKSDLSubjectHierarchyNode.ResolveSubjectHierarchy(scene)
assert type(shNode) is tarnel.vtkKSDLSubjectHierarchyNode, type(shNode)
assert type(scene.GetSubjectHierarchyNode()) is tarnel.vtkKSDLSubjectHierarchyNode
assert tarnel.vtkKSDLSubjectHierarchyNode.GetSubjectHierarchyNode(scene) is shNode

# SafeDownCast to the right class gives the object, to another class None.
asObject = vtkObject.SafeDownCast(first)
assert asObject is first
assert tarnel.vtkKSDLSegmentationNode.SafeDownCast(asObject) is first
assert tarnel.vtkKSDLStorableNode.SafeDownCast(asObject) is first
assert tarnel.vtkKSDLVolumeNode.SafeDownCast(asObject) is None
assert tarnel.vtkKSDLNode.SafeDownCast(None) is None
assert issubclass(tarnel.vtkKSDLScalarVolumeNode, tarnel.vtkKSDLVolumeNode)
# Functions that return a new reference hand it to Python: the object lives
# as long as the Python object and no longer.
volumes = scene.GetNodesByClass("vtkKSDLScalarVolumeNode")
assert volumes.GetReferenceCount() == 1, volumes.GetReferenceCount()
assert scene.GetNodesByName(first.GetName()).GetReferenceCount() == 1
created = scene.CreateNodeByClass("vtkKSDLModelNode")
assert type(created) is tarnel.vtkKSDLModelNode and created.GetReferenceCount() == 1, created.GetReferenceCount()
instance = first.CreateNodeInstance()
assert type(instance) is tarnel.vtkKSDLSegmentationNode and instance.GetReferenceCount() == 1
storage = scene.AddNewNodeByClass("vtkKSDLScalarVolumeNode").CreateDefaultStorageNode()
assert isinstance(storage, tarnel.vtkKSDLStorageNode) and storage.GetReferenceCount() == 1
scene.AddNode(created)
createdID = created.GetID()
del created
assert type(scene.GetNodeByID(createdID)) is tarnel.vtkKSDLModelNode  # the scene keeps it
print("typed objects ok")
