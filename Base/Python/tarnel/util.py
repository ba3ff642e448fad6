"""Helpers of the application's Python side."""

import fnmatch
import importlib
import importlib.machinery
import importlib.util
import os
import sys

__all__ = [
    "importVTKClassesFromDirectory",
    "importQtClassesFromDirectory",
    "importClassesFromDirectory",
    "getTarnelRCFileName",
    "loadTarnelRCFile",
    "mainWindow",
    "selectModule",
    "loadScene",
]


def _libraryModuleName(fileName):
    """Module name of a library or source file: its name up to the first dot."""
    return fileName.split(".", 1)[0]


def _loadModuleFromFile(moduleName, filePath):
    """Imports the file as the module moduleName (once: a module already
    loaded under that name is reused)."""
    if moduleName in sys.modules:
        return sys.modules[moduleName]
    spec = importlib.util.spec_from_file_location(moduleName, filePath)
    if spec is None or spec.loader is None:
        raise ImportError("cannot import %r from %r: not a Python module" % (moduleName, filePath))
    module = importlib.util.module_from_spec(spec)
    sys.modules[moduleName] = module
    try:
        spec.loader.exec_module(module)
    except BaseException:
        del sys.modules[moduleName]
        raise
    return module


def _isImportable(fileName):
    suffixes = importlib.machinery.all_suffixes()
    return any(fileName.endswith(suffix) for suffix in suffixes)


# The folders whose classes were added, by (folder, destination name, kind,
# pattern): the folder's file names at that time and the destination module.
# Every module loaded from one folder asks for the same patterns; the answer
# is the same while the folder holds the same files.
_importedFolders = {}


def importClassesFromDirectory(directory, dest_module_name, type_name, filematch="*"):
    """Imports every Python module of directory whose file name matches
    filematch and adds its classes to the module dest_module_name.

    type_name is 'vtkobject' (VTK classes: names starting with "vtk") or
    'qtclass' (every public class). Raises on failure: a missing directory,
    a file that does not import, or an unknown type name. A call that repeats
    an earlier successful one (same folder holding the same files, same
    module, kind and pattern) has nothing left to do.
    """
    if type_name not in ("vtkobject", "qtclass"):
        raise ValueError("unknown class kind %r" % (type_name,))
    if not os.path.isdir(directory):
        raise FileNotFoundError("not a folder: %r" % (directory,))
    destination = importlib.import_module(dest_module_name)
    key = (os.path.abspath(directory), dest_module_name, type_name, filematch)
    fileNames = sorted(os.listdir(directory))
    done = _importedFolders.get(key)
    if done is not None and done[0] == fileNames and done[1] is destination:
        return
    _addClassesFromDirectory(directory, fileNames, destination, type_name, filematch)
    _importedFolders[key] = (fileNames, destination)


def _addClassesFromDirectory(directory, fileNames, destination, type_name, filematch):
    # A wrapped library imports the libraries it links by module name, which
    # may be files of the same folder not loaded yet: the folder is searched
    # while its files load.
    folder = os.path.abspath(directory)
    searched = folder in sys.path
    if not searched:
        sys.path.append(folder)
    try:
        seen = set()
        for fileName in fileNames:
            if not fnmatch.fnmatchcase(fileName, filematch) or not _isImportable(fileName):
                continue
            filePath = os.path.join(directory, fileName)
            if not os.path.isfile(filePath):
                continue
            moduleName = _libraryModuleName(fileName)
            if moduleName in seen:
                continue
            seen.add(moduleName)
            module = _loadModuleFromFile(moduleName, filePath)
            for name in dir(module):
                if name.startswith("_"):
                    continue
                value = getattr(module, name)
                if not isinstance(value, type):
                    continue
                if type_name == "vtkobject" and not name.startswith("vtk"):
                    continue
                setattr(destination, name, value)
    finally:
        if not searched and folder in sys.path:
            sys.path.remove(folder)


def importVTKClassesFromDirectory(directory, dest_module_name, filematch="*"):
    """Adds the VTK classes of the Python-wrapped VTK libraries of directory
    (file names matching filematch) to the module dest_module_name."""
    importClassesFromDirectory(directory, dest_module_name, "vtkobject", filematch)


def importQtClassesFromDirectory(directory, dest_module_name, filematch="*"):
    """Adds the classes of the Python-wrapped Qt libraries of directory (file
    names matching filematch) to the module dest_module_name."""
    importClassesFromDirectory(directory, dest_module_name, "qtclass", filematch)


def getTarnelRCFileName():
    """Full path of the user's start-up script: the TARNELRC environment
    variable when set, else ".tarnelrc.py" in the home folder."""
    rcfile = os.environ.get("TARNELRC", "")
    if rcfile:
        return os.path.abspath(os.path.expanduser(rcfile))
    return os.path.join(os.path.expanduser("~"), ".tarnelrc.py")


def loadTarnelRCFile():
    """Runs the user's start-up script, when it exists, in the main module."""
    rcfile = getTarnelRCFileName()
    if not os.path.isfile(rcfile):
        return
    print("Loading Tarnel RC file [%s]" % (rcfile,))
    import __main__

    with open(rcfile, "rb") as stream:
        source = stream.read()
    namespace = __main__.__dict__
    previous = namespace.get("__file__", None)
    namespace["__file__"] = rcfile
    try:
        exec(compile(source, rcfile, "exec"), namespace)
    finally:
        if previous is None:
            namespace.pop("__file__", None)
        else:
            namespace["__file__"] = previous


def _application():
    """The running application object; RuntimeError outside the application."""
    import tarnel

    app = getattr(tarnel, "app", None)
    if app is None:
        raise RuntimeError("no running application: this works only inside Tarnel")
    return app


def mainWindow():
    """The application's main window as its own class (qTarnelMainWindow:
    moduleSelector(), pythonConsole(), ... and Qt's QMainWindow methods), or
    None when the application runs without one."""
    window = _application().mainWindow()
    if window is None:
        return None
    import PythonQt

    try:
        return PythonQt.fromPyQt(window)
    except TypeError:
        # Already the bridge's own object.
        return window


def selectModule(module):
    """Shows the module (its name, e.g. 'SegmentEditor', or the module
    object) in the main window, as choosing it in the module selector does.
    Raises ValueError for a module that is not loaded and RuntimeError when
    there is no main window."""
    app = _application()
    name = module if isinstance(module, str) else getattr(module, "name", None)
    if not isinstance(name, str) or not name:
        raise ValueError("not a module or module name: %r" % (module,))
    if app.moduleManager().module(name) is None:
        raise ValueError("no loaded module is named %r" % (name,))
    window = mainWindow()
    if window is None:
        raise RuntimeError("the application has no main window to show module %r in" % (name,))
    window.moduleSelector().selectModule(name)


def loadScene(filename, properties=None):
    """Loads the scene file (.ksdl, .ksb bundle or data-bundle folder) into
    the application's scene; the dictionary properties is passed to the
    scene reader ({'clear': True} empties the scene first; by default the
    file's nodes are added). Raises RuntimeError, with the reader's messages,
    when the scene is not loaded."""
    import tarnel

    app = _application()
    parameters = dict(properties or {})
    parameters["fileName"] = os.fspath(filename)
    messages = tarnel.vtkKSDLMessageCollection()
    if not app.ioManager().loadNodes("SceneFile", parameters, None, messages):
        text = messages.GetAllMessagesAsString()
        raise RuntimeError("cannot load scene %r%s" % (parameters["fileName"], (": " + text) if text else ""))
