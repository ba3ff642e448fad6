"""Run by the program test: every type of the meta-object interface of the
application's classes (their properties, signals, slots, invokable methods
and constructors, as the bridge knows them once every class is imported)
crosses between Python and C++ both ways. For each distinct type a value is
made, converted to the C++ type as an argument would be and back as a
returned value would be, and compared with what went in. Prints the table,
one row a type, and writes done.txt into TARNEL_PROGRAM_TEST_OUTPUT when
every type converts; raises otherwise, naming the types that do not."""
import os
import re

import PythonQt
import tarnel
import vtk
from PyQt5 import QtCore, QtGui, QtNetwork, QtWidgets, QtXml, sip
from programtest import start

output, scene, window = start()
window.show()

# Every class of the application's libraries reaches the bridge.
classNames = dir(tarnel)
types = PythonQt._interfaceTypes()
assert len(types) > 100, types

INTEGERS = {"int", "uint", "unsigned", "unsigned int", "short", "ushort", "unsigned short", "long", "ulong",
            "unsigned long", "qlonglong", "qulonglong", "long long", "unsigned long long", "qint64", "quint64",
            "qint32", "quint32", "vtkIdType", "vtkMTimeType", "size_t", "int64_t", "uint64_t", "uchar",
            "unsigned char", "signed char", "char", "qint8", "quint8", "qint16", "quint16"}
REALS = {"double", "float", "qreal"}
LISTS = re.compile(r"^(QList|QVector|std::vector)<(.+)>$")

# Live objects of the application, by class, for pointer types: the main
# window's widgets and their children, the application object, the module
# manager, the layout manager and every module's objects.
liveObjects = []


def collect(obj):
    liveObjects.append(obj)


for qobject in [window] + window.findChildren(QtCore.QObject):
    wrapped = PythonQt.fromPyQt(qobject)
    if wrapped is not None:
        collect(wrapped)
app = tarnel.app
for extra in (app, app.layoutManager(), app.moduleManager(), app.ioManager(), app.coreIOManager(),
              app.pythonManager(), app.errorLogModel() if hasattr(app, "errorLogModel") else None):
    if extra is not None:
        collect(extra)
moduleManager = app.moduleManager()
for name in moduleManager.modulesNames() if hasattr(moduleManager, "modulesNames") else moduleManager.loadedModules:
    module = moduleManager.module(name)
    if module is not None:
        collect(module)
        for getter in ("widgetRepresentation", "logic"):
            try:
                part = getattr(module, getter)()
            except Exception:  # noqa: BLE001 (a module without that part)
                part = None
            if part is not None and hasattr(part, "className"):
                collect(part)
handler = tarnel.qTarnelSubjectHierarchyPluginHandler.instance()
collect(handler)
for plugin in handler.allPlugins():
    collect(plugin)


for extra in ("extensionsManagerModel", "applicationUpdateManager", "commandOptions", "settingsDialog"):
    getter = getattr(app, extra, None)
    obj = getter() if callable(getter) else None
    if obj is not None:
        collect(obj)
        if hasattr(obj, "findChildren"):
            for child in PythonQt.toPyQt(obj).findChildren(QtCore.QObject):
                wrapped = PythonQt.fromPyQt(child)
                if wrapped is not None:
                    collect(wrapped)
factoryManager = moduleManager.factoryManager() if hasattr(moduleManager, "factoryManager") else None
if factoryManager is not None:
    collect(factoryManager)
effectFactory = getattr(tarnel, "qTarnelSegmentEditorEffectFactory", None)
if effectFactory is not None:
    collect(effectFactory.instance())
    for effect in effectFactory.instance().registeredEffects():
        collect(effect)
collect(tarnel.qTarnelSubjectHierarchyPluginHandler.instance().pluginLogic())


def liveObjectOf(className):
    for obj in liveObjects:
        try:
            if obj.inherits(className):
                return obj
        except Exception:  # noqa: BLE001 (deleted meanwhile)
            continue
    # One made for the check, when the class can be made without arguments.
    cls = getattr(tarnel, className, None)
    if isinstance(cls, type):
        try:
            made = cls()
        except Exception:  # noqa: BLE001 (abstract, or made with arguments only)
            made = None
        if made is not None:
            collect(made)
            return made
    return None


def pyQtClass(name):
    for qtModule in (QtCore, QtGui, QtWidgets, QtXml, QtNetwork):
        cls = getattr(qtModule, name, None)
        if cls is not None:
            return cls
    return None


keepAlive = []
_vtkNames = []


def vtkClassNames():
    if not _vtkNames:
        _vtkNames.extend(name for name in dir(vtk) if name.startswith("vtk"))
    return _vtkNames


def vtkObjectOf(className):
    """A VTK object of the class or of a concrete class derived from it."""
    candidates = [getattr(tarnel, className, None), getattr(vtk, className, None)]
    for cls in candidates:
        if cls is None:
            continue
        try:
            obj = cls()
            if obj is not None:
                return obj
        except Exception:  # noqa: BLE001 (abstract)
            pass
    base = next((cls for cls in candidates if cls is not None), None)
    if base is None:
        return None
    for name in classNames + vtkClassNames():
        if not name.startswith("vtk"):
            continue
        cls = getattr(tarnel, name, None) or getattr(vtk, name, None)
        try:
            if isinstance(cls, type) and issubclass(cls, base) and cls is not base:
                return cls()
        except Exception:  # noqa: BLE001 (abstract)
            continue
    return None


STRUCTS = {
    "ctkErrorLogContext": lambda: {"category": "c", "file": "f.cxx", "function": "run", "line": 12, "message": "m"},
    "qTarnelTerminologyMetadata": lambda: {"name": "Liver", "nameAutoGenerated": False,
                                           "color": QtGui.QColor(200, 100, 50)},
    "TerminologyInfoBundle": lambda: {"name": "Liver", "nameAutoGenerated": False, "color": QtGui.QColor(1, 2, 3),
                                      "colorAutoGenerated": False, "generatedColor": QtGui.QColor(4, 5, 6)},
    "qTarnelTerminologyNavigatorWidget::TerminologyInfoBundle": lambda: STRUCTS["TerminologyInfoBundle"](),
}
MAPS = re.compile(r"^(QMap|QHash|std::map)<([^,]+),(.+)>$")
ARRAYS = re.compile(r"^(.+)\[(\d+)\]$")


def base(typeName):
    name = typeName.strip()
    if name.endswith("&"):
        name = name[:-1].strip()
    if name.startswith("const "):
        name = name[len("const "):]
    return name


def sample(typeName):
    """A value of the type."""
    name = base(typeName)
    if name in INTEGERS:
        return 7
    if name in REALS:
        return 0.5
    if name == "bool":
        return True
    if name in ("QString", "std::string"):
        return "n\u00b0 \u00e9"
    if name in ("IOFileType", "qTarnelIO::IOFileType"):
        return "VolumeFile"
    if name == "QChar":
        return "c"
    if name == "QByteArray":
        return b"ab\x00c"
    if name == "QStringList":
        return ["a", "b c"]
    if name in ("QVariant", "QVariantList"):
        return [1, "two", 2.5, None, {"k": [True]}]
    if name in ("QVariantMap", "QVariantHash", "IOProperties", "qTarnelIO::IOProperties", "ExtensionMetadataType",
                "qTarnelExtensionsManagerModel::ExtensionMetadataType"):
        return {"fileName": "x.nrrd", "n": 2, "list": [1, 2]}
    if name in ("TagsMap", "qTarnelDICOMExportable::TagsMap"):
        return {"PatientName": "Doe^J", "Modality": "CT"}
    if name in STRUCTS:
        return STRUCTS[name]()
    if name in ("char*", "const char*"):
        return "text"
    if name == "PyObject*":
        return (1, "two")
    if name == "QFileInfoList":
        return [QtCore.QFileInfo("/tmp/a.nrrd"), QtCore.QFileInfo("/tmp/b.nrrd")]
    match = LISTS.match(name)
    if match:
        item = sample(match.group(2))
        return [item, item]
    match = ARRAYS.match(name)
    if match:
        return [sample(match.group(1))] * int(match.group(2))
    match = MAPS.match(name)
    if match:
        key = sample(match.group(2))
        return {key: sample(match.group(3))}
    if name.endswith("*"):
        className = name[:-1].strip()
        if className.startswith("vtk"):
            obj = vtkObjectOf(className)
        elif className == "QStyle":
            obj = QtWidgets.QApplication.style()
        elif className == "QDropEvent":
            obj = QtGui.QDropEvent(QtCore.QPointF(1, 2), QtCore.Qt.CopyAction, QtCore.QMimeData(), QtCore.Qt.LeftButton,
                                   QtCore.Qt.NoModifier)
        elif pyQtClass(className) is not None and not className.startswith("q"):
            live = liveObjectOf(className)
            if live is not None:
                obj = PythonQt.toPyQt(live)
            else:
                try:
                    obj = pyQtClass(className)()
                except Exception:  # noqa: BLE001 (no default constructor)
                    obj = None
        else:
            obj = liveObjectOf(className)
        if obj is not None:
            keepAlive.append(obj)
        return obj
    cls = pyQtClass(name)
    if cls is not None:
        special = {
            "QColor": lambda: QtGui.QColor(10, 20, 30),
            "QSize": lambda: QtCore.QSize(3, 4),
            "QPoint": lambda: QtCore.QPoint(3, 4),
            "QPointF": lambda: QtCore.QPointF(3.5, 4.5),
            "QRect": lambda: QtCore.QRect(1, 2, 3, 4),
            "QUrl": lambda: QtCore.QUrl("https://example.invalid/a"),
            "QDateTime": lambda: QtCore.QDateTime(2026, 12, 31, 12, 0, 0),
            "QKeySequence": lambda: QtGui.QKeySequence("Ctrl+3"),
            "QFont": lambda: QtGui.QFont("Sans", 11),
            "QFileInfo": lambda: QtCore.QFileInfo("/tmp/scan.nrrd"),
            "QImage": lambda: QtGui.QImage(4, 3, QtGui.QImage.Format_RGB32),
            "QPixmap": lambda: QtGui.QPixmap(4, 3),
        }
        return special.get(name, cls)()
    live = liveObjectOf(name)
    if live is None and isinstance(getattr(tarnel, name, None), type):
        try:
            live = getattr(tarnel, name)()
        except Exception:  # noqa: BLE001 (not made without arguments)
            live = None
    if live is not None:
        # An object of the application's passed by reference.
        keepAlive.append(live)
        return live
    # An enumeration or a set of flags.
    return 1


def address(obj):
    """The C++ object behind a bridge or PyQt5 object."""
    try:
        return sip.unwrapinstance(obj)
    except TypeError:
        return sip.unwrapinstance(PythonQt.toPyQt(obj))


def same(typeName, value, back):
    name = base(typeName)
    if isinstance(value, float) or isinstance(back, float):
        return isinstance(back, (int, float)) and abs(back - value) < 1e-6
    if isinstance(value, (QtGui.QIcon, QtGui.QPixmap, QtGui.QImage)):
        return type(back) is type(value) and back.cacheKey() == value.cacheKey()
    if name == "QFileInfoList":
        return len(back) == len(value) and all(a.filePath() == b.filePath() for a, b in zip(value, back))
    if isinstance(value, QtCore.QFileInfo):
        return isinstance(back, QtCore.QFileInfo) and back.filePath() == value.filePath()
    if name.endswith("*") and value is not None and not isinstance(value, (str, tuple)):
        if back is value:
            return True
        if hasattr(value, "GetClassName"):
            return back is not None and back.__this__ == value.__this__
        return back is not None and address(back) == address(value)
    if isinstance(value, list) and isinstance(back, list):
        inner = LISTS.match(name) or ARRAYS.match(name)
        item = inner.group(2) if inner and inner.re is LISTS else (inner.group(1) if inner else "QVariant")
        return len(back) == len(value) and all(same(item, a, b) for a, b in zip(value, back))
    if isinstance(value, dict) and isinstance(back, dict) and name in STRUCTS:
        # The fields given come back; a struct has fields of its own too.
        return all(key in back and back[key] == value[key] for key in value)
    if not isinstance(value, (int, str, bytes, bool, dict, tuple, type(None))) and \
            hasattr(value, "className") and not hasattr(value, "__eq__"):
        return address(back) == address(value)
    if hasattr(value, "inherits") and hasattr(value, "className"):
        return address(back) == address(value)
    return back == value


rows = []
failed = []
nullOnly = []
for typeName in types:
    value = sample(typeName)
    try:
        back = PythonQt._convertBothWays(typeName, value)
        ok = same(typeName, value, back)
        detail = "" if ok else "came back as %r" % (back,)
    except Exception as error:  # noqa: BLE001 (the row says why)
        ok = False
        detail = "%s: %s" % (type(error).__name__, error)
    if ok and value is None:
        nullOnly.append(typeName)
    rows.append((typeName, "converts" if ok else "FAILS", detail))
    if not ok:
        failed.append("%s (%s)" % (typeName, detail))

width = max(len(row[0]) for row in rows)
for typeName, verdict, detail in rows:
    print("%s  %s  %s" % (typeName.ljust(width), verdict, detail))
print("interface types: %d, converting both ways: %d, with no object to send but None: %d"
      % (len(types), len(types) - len(failed), len(nullOnly)))
if nullOnly:
    print("passed as None only: " + ", ".join(nullOnly))
assert not failed, "types that do not convert both ways:\n  " + "\n  ".join(failed)

with open(os.path.join(output, "done.txt"), "w", encoding="utf-8") as stream:
    stream.write("%d types\n" % len(types))
