# Every getter of a node class that returns a fixed number of values gives
# them as a tuple (or None), never as the text of a pointer: the
# declarations carry the number of values for the wrapping. Every node
# class of the libraries and of the module libraries is made and every
# getter that takes no argument is called.
import os
import re

import tarnel
import tarnel.util
from vtkmodules.vtkCommonCore import vtkObjectBase

binaryDir = os.environ["TARNEL_BINARY_DIR"]
entries = []
with open(os.environ["TARNEL_TEST_WRAPPED_CLASSES"], encoding="utf-8") as stream:
    for line in stream:
        if line.strip():
            entries.append(line.split())
folders = sorted({folder for module, folder, name in entries if not module.startswith("tarnel.")})
for folder in folders:
    tarnel.util.importVTKClassesFromDirectory(os.path.join(binaryDir, folder), "tarnel",
                                              filematch="vtkTarnel*Python.*")

pointerText = re.compile(r"_[0-9a-fA-F]+_p_")
# Getters that do work beyond reading a value (reading files, building
# pipelines) or that need a scene to mean anything.
skipped = {"GetPolyDataConnection", "GetImageDataConnection", "GetMeshConnection"}
nodeBase = tarnel.vtkKSDLNode
checked = 0
classes = 0
arrays = 0
problems = []
for module, folder, name in entries:
    cls = getattr(tarnel, name, None)
    if not isinstance(cls, type) or not issubclass(cls, nodeBase):
        continue
    try:
        node = cls()
    except TypeError:
        continue  # abstract
    classes += 1
    for attribute in sorted(dir(cls)):
        if not attribute.startswith("Get") or attribute in skipped:
            continue
        method = getattr(node, attribute, None)
        doc = getattr(method, "__doc__", None) or ""
        # Only the overloads that take no argument.
        if not re.search(r"^%s\(self\) -> " % attribute, doc, re.M):
            continue
        try:
            value = method()
        except TypeError:
            continue  # only overloads with arguments after all
        checked += 1
        if isinstance(value, str) and pointerText.search(value):
            problems.append("%s.%s() -> %r" % (name, attribute, value))
        if isinstance(value, tuple):
            arrays += 1
assert classes > 60, classes
assert checked > 1000, checked
assert not problems, "\n".join(problems)

# The camera's position, focal point and view-up are three numbers each.
camera = tarnel.vtkKSDLCameraNode()
camera.SetPosition(1.0, 2.0, 3.0)
assert camera.GetPosition() == (1.0, 2.0, 3.0), camera.GetPosition()
assert len(camera.GetFocalPoint()) == 3 and len(camera.GetViewUp()) == 3
print("array returns ok:", classes, "node classes,", checked, "getters,", arrays, "tuples")
