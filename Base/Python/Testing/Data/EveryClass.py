# Every wrapped class of the libraries is an attribute of the tarnel package
# after "import tarnel"; those of module libraries once their folder's
# wrappers are imported the way module loading does. Each one is a VTK class
# (or a namespace of constants) and its instances are made of the right class.
import os

import tarnel
import tarnel.util
from vtkmodules.vtkCommonCore import vtkObjectBase

binaryDir = os.environ["TARNEL_BINARY_DIR"]
entries = []
with open(os.environ["TARNEL_TEST_WRAPPED_CLASSES"], encoding="utf-8") as stream:
    for line in stream:
        if line.strip():
            entries.append(line.split())
assert len(entries) > 100, len(entries)

folders = sorted({folder for module, folder, name in entries if not module.startswith("tarnel.")})
for folder in folders:
    tarnel.util.importVTKClassesFromDirectory(os.path.join(binaryDir, folder), "tarnel",
                                              filematch="vtkTarnel*Python.*")

missing = []
for module, folder, name in entries:
    if name in ("vtkKSDLEventIds",):
        # A header of constants: its namespace is wrapped under its own name.
        name = "vtkKSDL"
    cls = getattr(tarnel, name, None)
    if cls is None:
        missing.append(name)
        continue
    if isinstance(cls, type):
        assert issubclass(cls, vtkObjectBase), (name, cls.__mro__)
        assert cls.__module__ == module, (name, cls.__module__, module)
assert not missing, missing

# Concrete classes make instances of their own class.
made = 0
for module, folder, name in entries:
    cls = getattr(tarnel, name, None)
    if not isinstance(cls, type):
        continue
    try:
        instance = cls()
    except TypeError:
        continue  # abstract: no New()
    assert type(instance) is cls and instance.GetClassName() == name, (name, type(instance))
    made += 1
assert made > 80, made
print("every class ok:", len(entries), "classes,", made, "instantiated")
