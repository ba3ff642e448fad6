"""The application's Python package.

Importing it loads the Python-wrapped libraries of the application (scene,
logics, displayable managers, segmentations and the VTK bridges) and gives
their classes as attributes of the package: tarnel.vtkKSDLScene,
tarnel.vtkKSDLScalarVolumeNode, tarnel.vtkSegmentation, ... They take and
return VTK's own Python objects (vtkmodules).

Classes of loadable modules (Python-wrapped VTK and Qt classes shipped beside
a module's library) are added to this package as attributes by
tarnel.util.importVTKClassesFromDirectory and importQtClassesFromDirectory
when the module is loaded.
"""

import importlib as _importlib

from ._libraries import LIBRARIES as _LIBRARIES

__all__ = []


def _addLibrary(name):
    """Imports the wrapped library name of the package and adds its public
    names to the package."""
    module = _importlib.import_module("." + name, __name__)
    namespace = globals()
    for attribute in dir(module):
        if attribute.startswith("_"):
            continue
        namespace[attribute] = getattr(module, attribute)
        __all__.append(attribute)


for _name in _LIBRARIES:
    _addLibrary(_name)
del _name
