"""Run by the program test with a volume on the command line: a script calls
the slice view's coordinate conversions, the data tree plug-in handler's
list operations and the Transforms plug-in's menu actions, passing Python
lists and getting Python lists back, and checks the numbers against the
slice node's own matrix. Writes done.txt into TARNEL_PROGRAM_TEST_OUTPUT."""
import os

import numpy
import tarnel
from PyQt5 import QtWidgets
from programtest import settle, start

output, scene, window = start()
window.show()
settle()

# The slice view's conversions: lists of numbers in and out, and the same
# numbers as the slice node's XY-to-RAS matrix gives.
sliceWidget = tarnel.app.layoutManager().sliceWidget("Red")
view = sliceWidget.sliceView()
sliceNode = view.ksdlSliceNode()
xyToRAS = numpy.array([[sliceNode.GetXYToRAS().GetElement(r, c) for c in range(4)] for r in range(4)])
ras = [10.0, -20.0, 5.0]
xyz = view.convertRASToXYZ(ras)
assert isinstance(xyz, list) and len(xyz) == 3 and all(isinstance(v, float) for v in xyz), xyz
expectedXYZ = numpy.linalg.solve(xyToRAS, numpy.array(ras + [1.0]))[:3]
assert numpy.allclose(xyz, expectedXYZ, atol=1e-6), (xyz, expectedXYZ)
back = view.convertXYZToRAS(xyz)
assert isinstance(back, list) and numpy.allclose(back, ras, atol=1e-6), back
# A tuple and a numpy array go in as well.
assert numpy.allclose(view.convertXYZToRAS(tuple(xyz)), ras, atol=1e-6)
assert numpy.allclose(view.convertRASToXYZ(numpy.array(ras)), xyz, atol=1e-6)
try:
    view.convertRASToXYZ(["a", 1, 2])
    raise AssertionError("a list of text was taken for numbers")
except TypeError:
    pass

# The plug-in handler: lists of plug-ins and of item IDs.
handler = tarnel.qTarnelSubjectHierarchyPluginHandler.instance()
registered = handler.registeredPlugins()
everything = handler.allPlugins()
assert isinstance(registered, list) and registered, registered
names = [plugin.name for plugin in registered]
assert "Volumes" in names and "Transforms" in names, names
assert all(isinstance(plugin, tarnel.qTarnelSubjectHierarchyAbstractPlugin) for plugin in everything)
assert len(everything) == len(registered) + 1, (len(everything), len(registered))
assert everything[-1].name == handler.defaultPlugin().name
volume = scene.GetFirstNodeByClass("vtkKSDLScalarVolumeNode")
assert volume is not None
adding = handler.pluginsForAddingNodeToSubjectHierarchy(volume)
assert "Volumes" in [plugin.name for plugin in adding], [plugin.name for plugin in adding]
shNode = scene.GetSubjectHierarchyNode()
volumeItem = shNode.GetItemByDataNode(volume)
folderItem = shNode.CreateFolderItem(shNode.GetSceneItemID(), "Folder")
reparenting = handler.pluginsForReparentingItemInSubjectHierarchy(volumeItem, folderItem)
assert isinstance(reparenting, list), reparenting
handler.setCurrentItems([volumeItem, folderItem])
assert handler.currentItems() == [volumeItem, folderItem], handler.currentItems()
handler.setCurrentItems([])
assert handler.currentItems() == []

# The Transforms plug-in's menu actions come back as Qt actions.
transformsPlugin = handler.pluginByName("Transforms")
actions = transformsPlugin.transformContextMenuActions()
assert isinstance(actions, list) and actions, actions
assert all(isinstance(action, QtWidgets.QAction) for action in actions), actions
texts = [action.text for action in actions] if not callable(actions[0].text) else [a.text() for a in actions]
assert any("Harden" in text for text in texts), texts

with open(os.path.join(output, "done.txt"), "w", encoding="utf-8") as stream:
    stream.write("lists\n")
