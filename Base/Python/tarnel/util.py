"""Helpers of the application's Python side."""

import importlib
import importlib.machinery
import importlib.util
import os
import sys

__all__ = [
    "importVTKClassesFromDirectory",
    "importQtClassesFromDirectory",
    "importClassesFromDirectory",
    "deferClassesFromDirectory",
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
    if type_name == "vtkobject":
        # The package's own wrapped classes (and the module libraries waiting
        # with them) come first: every wrapped class of the application is
        # registered before an object of one can reach Python through a
        # wrapped method (see tarnel._importVTKClasses).
        importWaiting = getattr(destination, "_importVTKClasses", None)
        if importWaiting is not None:
            importWaiting()
    added = _importFolderClasses(directory, destination, type_name, filematch)
    export = getattr(destination, "_export", None)
    if export is not None:
        export(added)


def _importFolderClasses(directory, destination, type_name, filematch):
    """Imports the modules of directory matching filematch and adds their
    classes to destination, unless the same folder holding the same files
    was imported so already; the names added."""
    key = (os.path.abspath(directory), destination.__name__, type_name, filematch)
    fileNames = sorted(os.listdir(directory))
    done = _importedFolders.get(key)
    if done is not None and done[0] == fileNames and done[1] is destination:
        return []
    added = _addClassesFromDirectory(directory, fileNames, destination, type_name, filematch)
    _importedFolders[key] = (fileNames, destination)
    return added


def _matches(name, pattern):
    """Whether name matches the shell pattern (case-sensitive, as
    fnmatch.fnmatchcase). Patterns of literal text and '*' (those of the
    module folders) are matched here: the start-up needs no regular
    expressions for them."""
    if "?" in pattern or "[" in pattern:
        import fnmatch

        return fnmatch.fnmatchcase(name, pattern)
    parts = pattern.split("*")
    if len(parts) == 1:
        return name == pattern
    head, tail = parts[0], parts[-1]
    if len(name) < len(head) + len(tail) or not name.startswith(head) or not name.endswith(tail):
        return False
    position, end = len(head), len(name) - len(tail)
    for part in parts[1:-1]:
        found = name.find(part, position, end)
        if found < 0:
            return False
        position = found + len(part)
    return True


def _addClassesFromDirectory(directory, fileNames, destination, type_name, filematch):
    # A wrapped library imports the libraries it links by module name, which
    # may be files of the same folder not loaded yet: the folder is searched
    # while its files load.
    folder = os.path.abspath(directory)
    searched = folder in sys.path
    if not searched:
        sys.path.append(folder)
    added = []
    try:
        seen = set()
        for fileName in fileNames:
            if not _matches(fileName, filematch) or not _isImportable(fileName):
                continue
            filePath = os.path.join(directory, fileName)
            if not os.path.isfile(filePath):
                continue
            moduleName = _libraryModuleName(fileName)
            if moduleName in seen:
                continue
            seen.add(moduleName)
            module = _loadModuleFromFile(moduleName, filePath)
            added.extend(_addClassesOfModule(module, destination, type_name))
    finally:
        if not searched and folder in sys.path:
            sys.path.remove(folder)
    return added


# The folders whose classes were deferred, by (folder, destination name,
# kind, pattern): the folder's modification time then and the destination.
_deferredFolders = {}


def _indexedClasses(directory, moduleName):
    """The class names listed in the index beside the module moduleName of
    directory (<module>.classes, one name a line), or None without one."""
    try:
        with open(os.path.join(directory, moduleName + ".classes"), encoding="utf-8") as stream:
            return [line.strip() for line in stream if line.strip()]
    except OSError:
        return None


def deferClassesFromDirectory(directory, dest_module_name, type_name, filematch="*"):
    """Adds the classes of the Python modules of directory whose file name
    matches filematch to the module dest_module_name, as
    importClassesFromDirectory does, leaving the import of each module for
    the moment one of its classes is first asked for.

    Classes are deferred only into the tarnel package. Qt classes
    ('qtclass') are deferred from modules with the index of their classes
    beside them (<module>.classes, written by the build), each imported when
    one of its classes is first asked for (see tarnel._loadDeferredClasses);
    the others are imported at once. An object of a Qt class reaches Python
    as its own class whether the class's module was imported or not. VTK
    classes ('vtkobject') wait for the package's own wrapped libraries and
    are imported with them (tarnel._importVTKClasses), all before the first
    VTK object reaches Python: VTK's wrapping gives an object of a class it
    does not know yet the nearest base class it knows, and keeps giving that
    class for it. Raises as importClassesFromDirectory does."""
    if type_name not in ("vtkobject", "qtclass"):
        raise ValueError("unknown class kind %r" % (type_name,))
    if not os.path.isdir(directory):
        raise FileNotFoundError("not a folder: %r" % (directory,))
    destination = importlib.import_module(dest_module_name)
    if type_name == "vtkobject":
        deferVTK = getattr(destination, "_deferVTKClasses", None)
        if deferVTK is None or not deferVTK(os.path.abspath(directory), filematch):
            importClassesFromDirectory(directory, dest_module_name, type_name, filematch)
        return
    defer = getattr(destination, "_deferClasses", None)
    if defer is None:
        importClassesFromDirectory(directory, dest_module_name, type_name, filematch)
        return
    folder = os.path.abspath(directory)
    # Every module of a folder asks for the same patterns: a folder not
    # changed since the same request has nothing new.
    key = (folder, dest_module_name, type_name, filematch)
    stamp = os.stat(folder).st_mtime_ns
    done = _deferredFolders.get(key)
    if done is not None and done[0] == stamp and done[1] is destination:
        return
    undeferred = []
    seen = set()
    for fileName in sorted(os.listdir(folder)):
        if not _matches(fileName, filematch) or not _isImportable(fileName):
            continue
        filePath = os.path.join(folder, fileName)
        moduleName = _libraryModuleName(fileName)
        if moduleName in seen or not os.path.isfile(filePath):
            continue
        seen.add(moduleName)
        names = _indexedClasses(folder, moduleName)
        if names is None or moduleName in sys.modules:
            undeferred.append(fileName)
            continue
        defer(moduleName, filePath, type_name, names)
    if undeferred:
        added = _addClassesFromDirectory(folder, undeferred, destination, type_name, filematch)
        export = getattr(destination, "_export", None)
        if export is not None:
            export(added)
    _deferredFolders[key] = (stamp, destination)


def _addClassesOfModule(module, destination, type_name):
    """Adds the classes of the imported module to destination; the names
    added."""
    added = []
    for name in dir(module):
        if name.startswith("_"):
            continue
        value = getattr(module, name)
        if not isinstance(value, type):
            continue
        if type_name == "vtkobject" and not name.startswith("vtk"):
            continue
        setattr(destination, name, value)
        added.append(name)
    return added


def _importDeferredModule(moduleName, filePath, destination, type_name):
    """Imports the module of deferred classes and adds its classes to
    destination. Its folder is searched while it loads (a wrapped library
    imports the libraries it links by module name)."""
    folder = os.path.dirname(filePath)
    searched = folder in sys.path
    if not searched:
        sys.path.append(folder)
    try:
        module = _loadModuleFromFile(moduleName, filePath)
        return _addClassesOfModule(module, destination, type_name)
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
    app = _application()
    # The main window holds the application's layout manager: reached from
    # it as the bridge's own objects, with no need of PyQt5 (whose import
    # is left to the scripts that use it).
    layoutManager = getattr(app, "layoutManager", None)
    node = layoutManager() if layoutManager is not None else None
    while node is not None:
        if node.inherits("QMainWindow"):
            return node
        node = node.parent()
    window = app.mainWindow()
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
    True once shown. A loaded module that the module selector does not list
    (a hidden module, or a testing module: one without a category or only in
    "Testing" categories, listed in developer mode only) cannot be shown:
    that is said on the standard error stream and the result is False.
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
    selector = window.moduleSelector()
    # The selector only remembers a name its menu has no entry for, and
    # shows nothing: no success to keep quiet about.
    menu = selector.modulesMenu()
    if menu is not None and menu.moduleAction(name) is None:
        sys.stderr.write(
            "tarnel.util.selectModule: module %r is not shown: the module selector does not list it (a hidden"
            " module, or a testing module: no category or only 'Testing' categories, listed in developer mode"
            " only)\n" % (name,)
        )
        return False
    selector.selectModule(name)
    return True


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
