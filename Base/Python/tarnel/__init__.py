"""The application's Python package.

Its attributes are the classes of the application's Python-wrapped libraries
(scene, logics, displayable managers, segmentations and the VTK bridges):
tarnel.vtkKSDLScene, tarnel.vtkKSDLScalarVolumeNode, tarnel.vtkSegmentation,
... They take and return VTK's own Python objects (vtkmodules). The wrapped
libraries, with the VTK modules they need, are imported together the first
time one of their classes is asked for (tarnel.vtkKSDLScene, from tarnel
import ..., dir(tarnel), tarnel.__all__), or when the application first hands
a VTK object to Python (the bridge calls _importVTKClasses first): VTK's
wrapping gives an object of a class it does not know yet the nearest base
class it knows, and keeps giving that class for it, so every wrapped class
is registered before any object reaches Python.

Inside the running application, importQtLibraries() adds the Qt classes of
the application's libraries (views, node selectors, panels, the console,
...) as attributes too: tarnel.qKSDLSliceWidget, tarnel.qKSDLNodeComboBox,
... (each library's Python module is imported when one of its classes is
first asked for) Objects of these classes handed out by the application arrive as their
own class, and widget classes can be created from Python (with their parent
as the only argument, or none). tarnel.ksdlScene is the application's scene.

Classes of loadable modules (Python-wrapped VTK and Qt classes shipped beside
a module's library) are added to this package as attributes by
tarnel.util.importVTKClassesFromDirectory and importQtClassesFromDirectory;
module loading adds them with tarnel.util.deferClassesFromDirectory, which
imports the Python module of a module library's Qt classes only when one of
its classes is first asked for (tarnel.qTarnelMarkupsModuleWidget, from
tarnel import ..., dir(tarnel)), and a module library's VTK classes with the
package's own.
"""

import importlib as _importlib
import os as _os
import sys as _sys

from ._libraries import LIBRARIES as _LIBRARIES
from ._libraries import QT_LIBRARIES as _QT_LIBRARIES

# The public names of the classes imported so far (tarnel.__all__ imports
# the rest first).
_exported = []


def _export(names):
    """Lists names among the package's public names."""
    for name in names:
        if name not in _exported:
            _exported.append(name)


def _addLibrary(name):
    """Imports the wrapped library name of the package and adds its public
    names to the package."""
    module = _importlib.import_module("." + name, __name__)
    namespace = globals()
    for attribute in dir(module):
        if attribute.startswith("_"):
            continue
        namespace[attribute] = getattr(module, attribute)
    _export(attribute for attribute in dir(module) if not attribute.startswith("_"))


# The wrapped libraries of the package not imported yet, and the folders of
# module libraries whose VTK classes wait for them: (folder, file pattern).
# Once they are imported (_vtkClassesImported), module libraries of folders
# added later are imported at once.
_pendingVTKLibraries = list(_LIBRARIES)
_pendingVTKFolders = []
_vtkClassesImported = False


def _deferVTKClasses(folder, filematch):
    """Records the module libraries of folder whose file names match
    filematch, imported with the package's own libraries; False when those
    are imported already (the caller imports the folder's libraries now)."""
    if _vtkClassesImported:
        return False
    if (folder, filematch) not in _pendingVTKFolders:
        _pendingVTKFolders.append((folder, filematch))
    return True


def _importVTKClasses():
    """Imports the wrapped libraries of the package and of the module
    folders recorded so far, and adds their classes to the package. A
    library of the package that fails to import raises its error and stays
    pending with the ones after it."""
    global _vtkClassesImported, _sceneVTKClasses
    while _pendingVTKLibraries:
        _addLibrary(_pendingVTKLibraries[0])
        del _pendingVTKLibraries[0]
    if _pendingVTKFolders:
        # (Imported by name: "from . import util" would look the name up in
        # the package first.)
        util = _importlib.import_module(__name__ + ".util")
        while _pendingVTKFolders:
            # A folder that fails raises once (as its module's loading did
            # when its libraries were imported then); the others follow.
            folder, filematch = _pendingVTKFolders.pop(0)
            _export(util._importFolderClasses(folder, _sys.modules[__name__], "vtkobject", filematch))
    _vtkClassesImported = True
    _sceneVTKClasses = None


# The wrapped libraries of the scene's classes: the scene library's and the
# command-line module node's, and the KSDL layers of the module libraries
# (their node classes). Imported alone by _importSceneVTKClasses.
_SCENE_LIBRARIES = ("KSDLCorePython", "KSDLCLIPython")
_SCENE_FOLDER_LIBRARY_SUFFIX = "ModuleKSDLPython"

# The names of the classes _importSceneVTKClasses imported, while the other
# wrapped libraries wait (None before it and once every library is there).
_sceneVTKClasses = None
# The (folder, file pattern, module libraries) that _importSceneVTKClasses
# imported already.
_sceneFolders = set()


def _importSceneVTKClasses(*moduleLibraries):
    """Imports, of the application's wrapped libraries, only those of the
    scene's classes and the libraries moduleLibraries (module names of the
    module folders recorded, such as "vtkTarnelDICOMLibModuleLogicPython"),
    and adds their classes to the package; the others stay for the first
    request of another class (tarnel.<class>, dir(tarnel)). For code that
    works with the scene and a few classes of its own: the scene's objects
    (nodes of every module included) reach Python as their own classes; the
    bridge imports everything first when it hands out an object of another
    class (_importVTKClassesFor). Raises the error of a library that does
    not import; nothing happens once every library is imported."""
    global _sceneVTKClasses
    if _vtkClassesImported:
        return
    names = set(_sceneVTKClasses or ())
    for library in _SCENE_LIBRARIES:
        if library in _pendingVTKLibraries:
            module = _importlib.import_module("." + library, __name__)
            _pendingVTKLibraries.remove(library)
            exported = [attribute for attribute in dir(module) if not attribute.startswith("_")]
            namespace = globals()
            for attribute in exported:
                namespace[attribute] = getattr(module, attribute)
            _export(exported)
            names.update(exported)
        else:
            module = _sys.modules.get(__name__ + "." + library)
            if module is not None:
                names.update(attribute for attribute in dir(module) if not attribute.startswith("_"))
    if _pendingVTKFolders:
        util = _importlib.import_module(__name__ + ".util")
        for folder, filematch in list(_pendingVTKFolders):
            key = (folder, filematch, moduleLibraries)
            if key in _sceneFolders:
                continue
            files = []
            for fileName in sorted(_os.listdir(folder)):
                moduleName = util._libraryModuleName(fileName)
                if moduleName.endswith(_SCENE_FOLDER_LIBRARY_SUFFIX) or moduleName in moduleLibraries:
                    files.append(fileName)
            added = util._addClassesFromDirectory(folder, files, _sys.modules[__name__], "vtkobject", filematch)
            _export(added)
            names.update(added)
            _sceneFolders.add(key)
    # The package's own libraries the scene's link (imported with them).
    for library in _LIBRARIES:
        module = _sys.modules.get(__name__ + "." + library)
        if module is not None and library in _pendingVTKLibraries:
            _addLibrary(library)
            _pendingVTKLibraries.remove(library)
            names.update(attribute for attribute in dir(module) if not attribute.startswith("_"))
    _sceneVTKClasses = names


def _importVTKClassesFor(className):
    """Called by the bridge before it hands an object of the class
    className to Python: every wrapped library is imported first unless the
    class is one that _importSceneVTKClasses imported (a scene's object,
    whose wrapped methods hand out scene objects). True once every library
    is imported."""
    if not _vtkClassesImported and (_sceneVTKClasses is None or className not in _sceneVTKClasses):
        _importVTKClasses()
    return _vtkClassesImported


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
    _export(util._importDeferredModule(moduleName, filePath, _sys.modules[__name__], kind))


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
    namespace = globals()
    if name == "__all__":
        # Every public class, the deferred ones imported first.
        _importVTKClasses()
        _loadDeferredClasses()
        return list(_exported)
    if name == "ksdlScene" and "app" in namespace:
        # The application's scene, asked for on first use (an object handed
        # to Python: it imports the wrapped classes).
        app = namespace["app"]
        try:
            scene = app.ksdlScene() if app is not None else None
        except Exception:
            scene = None
        namespace["ksdlScene"] = scene
        return scene
    if not name.startswith("_"):
        # The module of a deferred Qt class; then the wrapped VTK classes;
        # then, for a name no index lists (a module may hold more classes
        # than its index names), every deferred one.
        if _loadDeferredClasses(name) and name in namespace:
            return namespace[name]
        if not _vtkClassesImported:
            _importVTKClasses()
            if name in namespace:
                return namespace[name]
        if _loadDeferredClasses() and name in namespace:
            return namespace[name]
    raise AttributeError("module %r has no attribute %r" % (__name__, name))


def __dir__():
    _importVTKClasses()
    _loadDeferredClasses()
    return sorted(globals())
