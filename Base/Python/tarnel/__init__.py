"""The application's Python package.

Importing it loads the Python-wrapped libraries of the application (scene,
logics, displayable managers, segmentations and the VTK bridges) and gives
their classes as attributes of the package: tarnel.vtkKSDLScene,
tarnel.vtkKSDLScalarVolumeNode, tarnel.vtkSegmentation, ... They take and
return VTK's own Python objects (vtkmodules).

Inside the running application, importQtLibraries() adds the Qt classes of
the application's libraries (views, node selectors, panels, the console,
...) as attributes too: tarnel.qKSDLSliceWidget, tarnel.qKSDLNodeComboBox,
... Objects of these classes handed out by the application arrive as their
own class, and widget classes can be created from Python (with their parent
as the only argument, or none).

Classes of loadable modules (Python-wrapped VTK and Qt classes shipped beside
a module's library) are added to this package as attributes by
tarnel.util.importVTKClassesFromDirectory and importQtClassesFromDirectory
when the module is loaded.
"""

import importlib as _importlib

from ._libraries import LIBRARIES as _LIBRARIES
from ._libraries import QT_LIBRARIES as _QT_LIBRARIES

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


def importQtLibraries():
    """Adds the Qt classes of the application's libraries to the package.
    Works only inside the running application (the classes reach Python
    through its bridge); raises ImportError elsewhere."""
    for name in _QT_LIBRARIES:
        _addLibrary(name)
