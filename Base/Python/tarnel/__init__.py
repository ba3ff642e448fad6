"""The application's Python package.

Importing it loads the Python-wrapped libraries of the application (scene,
logics, displayable managers, segmentations and the VTK bridges) and gives
their classes as attributes of the package: tarnel.vtkKSDLScene,
tarnel.vtkKSDLScalarVolumeNode, tarnel.vtkSegmentation, ... They take and
return VTK's own Python objects (vtkmodules).

Inside the running application, importQtLibraries() adds the Qt classes of
the application's libraries (views, node selectors, panels, the console,
...) as attributes too: tarnel.qKSDLSliceWidget, tarnel.qKSDLNodeComboBox,
... (each library's Python module is imported when one of its classes is
first asked for) Objects of these classes handed out by the application arrive as their
own class, and widget classes can be created from Python (with their parent
as the only argument, or none).

Classes of loadable modules (Python-wrapped VTK and Qt classes shipped beside
a module's library) are added to this package as attributes by
tarnel.util.importVTKClassesFromDirectory and importQtClassesFromDirectory;
module loading adds them with tarnel.util.deferClassesFromDirectory, which
imports the Python module of a module library's Qt classes only when one of
its classes is first asked for (tarnel.qTarnelMarkupsModuleWidget, from
tarnel import ..., dir(tarnel)).
"""

import importlib as _importlib
import os as _os
import sys as _sys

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
    through its bridge); raises ImportError elsewhere. A library with the
    index of its classes beside its module (<module>.classes) is imported
    when one of its classes is first asked for (tarnel.qKSDLSliceWidget,
    from tarnel import ..., dir(tarnel), an object of the class handed out
    by the application); the others are imported now."""
    import PythonQt  # noqa: F401 (the bridge: only inside the application)

    folder = _os.path.dirname(_os.path.abspath(__file__))
    for name in _QT_LIBRARIES:
        names = None
        if __name__ + "." + name not in _sys.modules:
            try:
                with open(_os.path.join(folder, name + ".classes"), encoding="utf-8") as stream:
                    names = [line.strip() for line in stream if line.strip()]
            except OSError:
                names = None
        if names is None:
            _addLibrary(name)
        else:
            _deferClasses(name, None, "package", names)


# Classes known from the index beside their module but not imported yet:
# class name -> module name, and module name -> (file, class kind, names).
_deferredClassModules = {}
_deferredModules = {}


def _deferClasses(moduleName, filePath, kind, names):
    """Records the class names of the module moduleName (the file
    filePath, of the class kind of tarnel.util.importClassesFromDirectory,
    or "package" for a library of the package, imported as its submodule)
    as attributes of the package, imported when first asked for. A class
    already in the package, or deferred to another module, keeps its
    place."""
    if moduleName in _deferredModules:
        return
    _deferredModules[moduleName] = (filePath, kind, list(names))
    namespace = globals()
    for name in names:
        if name not in namespace and name not in _deferredClassModules:
            _deferredClassModules[name] = moduleName


def _deferredClassNames():
    """The names of the classes not imported yet."""
    return list(_deferredClassModules)


def _importDeferredModule(moduleName):
    filePath, kind, names = _deferredModules.pop(moduleName)
    for name in names:
        if _deferredClassModules.get(name) == moduleName:
            del _deferredClassModules[name]
    if kind == "package":
        # A library of the package (importQtLibraries).
        _addLibrary(moduleName)
        return
    # (Imported by name: "from . import util" would look the name up in the
    # package first, which imports the deferred modules.)
    util = _importlib.import_module(__name__ + ".util")
    for name in util._importDeferredModule(moduleName, filePath, _sys.modules[__name__], kind):
        if name not in __all__:
            __all__.append(name)


def _loadDeferredClasses(name=None):
    """Imports the module of the deferred class name (every deferred module
    when name is None) and adds its classes to the package. True when a
    module was imported. A module that fails to import raises its error
    (the other deferred modules stay deferred)."""
    if name is not None:
        moduleName = _deferredClassModules.get(name)
        if moduleName is None:
            return False
        _importDeferredModule(moduleName)
        return True
    loaded = False
    while _deferredModules:
        _importDeferredModule(next(iter(_deferredModules)))
        loaded = True
    return loaded


def __getattr__(name):
    if not name.startswith("_"):
        # The module of the class, or, for a name no index lists (a module
        # may hold more classes than its index names), every deferred one.
        if _loadDeferredClasses(name) or _loadDeferredClasses():
            if name in globals():
                return globals()[name]
    raise AttributeError("module %r has no attribute %r" % (__name__, name))


def __dir__():
    _loadDeferredClasses()
    return sorted(globals())
