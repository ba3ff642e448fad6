"""Run by the program test: in every module's panel, each "Create new" entry
of a node selector makes a node of its type that the selector then shows as
its choice (a node type hidden from editors made that entry leave the
selector on None). Types the scene cannot make are left out. "new nodes
selected ok" at the end."""
import tarnel
from PyQt5 import QtWidgets

app = tarnel.app
qapp = QtWidgets.QApplication.instance()
scene = app.ksdlScene()
for _ in range(20):
    qapp.processEvents()


def selectors(widget):
    found = []
    for child in widget.children():
        if child.inherits("qKSDLNodeComboBox"):
            found.append(child)
        found += selectors(child)
    return found


manager = app.moduleManager()
checked = []
failed = []
for name in sorted(manager.modulesNames()):
    panel = manager.module(name).widgetRepresentation()
    if panel is None:
        continue
    for selector in selectors(panel):
        if not selector.addEnabled or selector.ksdlScene() is None:
            continue
        for nodeType in list(selector.nodeTypes):
            if not scene.IsNodeClassRegistered(nodeType):
                continue
            made = selector.addNode(nodeType)
            qapp.processEvents()
            current = selector.currentNode()
            checked.append((name, selector.objectName, nodeType))
            if made is None or current is None or current.GetID() != made.GetID():
                failed.append((name, selector.objectName, nodeType))
assert len(checked) > 50, checked
assert not failed, failed
print("new nodes selected ok (%d entries)" % len(checked))
