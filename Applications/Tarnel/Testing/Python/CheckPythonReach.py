"""Run by the program test: a script reaches the views, panels, console,
error log, options, module logics and helpers of the running application,
each as its own class, and calls a method of each. Writes done.txt into the
folder named by TARNEL_PROGRAM_TEST_OUTPUT. A failed check raises, which ends
the run with status 1."""
import sys

# The Python modules the start-up imported, before this script imports its
# own.
atStartup = set(sys.modules)

import os  # noqa: E402

import PythonQt  # noqa: E402
import tarnel  # noqa: E402
import tarnel.util  # noqa: E402
import vtk  # noqa: E402
from PyQt5 import QtWidgets  # noqa: E402
from programtest import settle  # noqa: E402

output = os.environ["TARNEL_PROGRAM_TEST_OUTPUT"]

# Every Python file of the application that the start-up imported has its
# byte code beside it: the start compiles none of them.
import importlib.util  # noqa: E402

home = os.path.realpath(tarnel.app.tarnelHome)
uncompiled = [module.__file__ for name, module in list(sys.modules.items())
              if name in atStartup and (getattr(module, "__file__", None) or "").endswith(".py")
              and os.path.realpath(module.__file__).startswith(home + os.sep)
              and not os.path.exists(importlib.util.cache_from_source(module.__file__))]
assert not uncompiled, uncompiled

# The Python modules of the application libraries' Qt classes are imported
# when one of their classes is first asked for: some still wait after the
# start, their classes listed in the package all the same.
waiting = [name for name in tarnel._libraries.QT_LIBRARIES if "tarnel." + name not in sys.modules]
assert waiting, "the Qt classes of every library were imported at start"
for name in waiting:
    with open(os.path.join(os.path.dirname(tarnel.__file__), name + ".classes"), encoding="utf-8") as stream:
        classes = [line.strip() for line in stream if line.strip()]
    assert classes, name
    assert set(classes) <= set(tarnel._deferredClassNames()), name
widgetsWaiting = "tarnel.qKSDLWidgetsPythonQt" not in sys.modules

# The VTK classes of the application's wrapped libraries and of the module
# libraries are imported together when first needed, PyQt5's modules when a
# Qt class of theirs is: the start-up needed none of the VTK classes and none
# of PyQt5's modules.
wrappedLibraries = ["tarnel." + name for name in tarnel._libraries.LIBRARIES]
moduleLibraries = [name for name in atStartup if name.startswith("vtkTarnel") and name.endswith("Python")]
assert not [name for name in wrappedLibraries if name in atStartup], "imported at start-up"
assert not moduleLibraries, moduleLibraries
assert not [name for name in ("PyQt5.QtCore", "PyQt5.QtGui", "PyQt5.QtWidgets", "vtkmodules.vtkCommonDataModel")
            if name in atStartup]

app = tarnel.app
scene = app.ksdlScene()
# The scene was the first VTK object to reach Python: the classes were
# imported before it did, and objects of a module library's class handed
# out by the scene's methods arrive as their own class.
assert [name for name in wrappedLibraries if name not in sys.modules] == []
assert "vtkTarnelSequencesModuleKSDLPython" in sys.modules
browser = scene.AddNewNodeByClass("vtkKSDLSequenceBrowserNode")
assert type(browser) is tarnel.vtkKSDLSequenceBrowserNode, type(browser)
assert type(scene.GetNodeByID(browser.GetID())) is tarnel.vtkKSDLSequenceBrowserNode
scene.RemoveNode(browser)
del browser


def own(obj, className):
    """obj is the bridge's object of exactly that class."""
    assert obj is not None, className
    assert type(obj).__name__ == className, (type(obj).__name__, className)
    assert obj.className() == className, (obj.className(), className)
    return obj


# Views.
layoutManager = own(app.layoutManager(), "qTarnelLayoutManager")
red = own(layoutManager.sliceWidget("Red"), "qKSDLSliceWidget")
assert red.sliceOrientation == "Axial", red.sliceOrientation
assert red.ksdlSliceNode().GetLayoutName() == "Red"
sliceView = own(red.sliceView(), "qKSDLSliceView")
sliceView.scheduleRender()
threeD = own(layoutManager.threeDWidget(0), "qKSDLThreeDWidget")
assert threeD.ksdlViewNode().IsA("vtkKSDLViewNode")
own(threeD.threeDView(), "qKSDLThreeDView")
assert isinstance(red, tarnel.qKSDLSliceWidget)
# Handed out before its module was imported, the slice widget arrived as its
# own class; the class of the package is that class.
assert "tarnel.qKSDLWidgetsPythonQt" in sys.modules
assert type(red) is tarnel.qKSDLSliceWidget, (type(red), tarnel.qKSDLSliceWidget, widgetsWaiting)
assert "qKSDLSliceWidget" not in tarnel._deferredClassNames()
from tarnel import ctkCollapsibleButton  # noqa: E402

assert ctkCollapsibleButton().className() == "ctkCollapsibleButton"

# Console, error log, settings, options, interpreter manager.
console = own(app.pythonConsole(), "ctkPythonConsole")
console.executeScript("reachedFromConsole = 42")
import __main__  # noqa: E402

assert getattr(__main__, "reachedFromConsole", None) == 42
errorLog = own(app.errorLogModel(), "ctkErrorLogModel")
assert errorLog.logEntryCount() >= 0
assert errorLog.maximumEntryCount >= 0
settings = own(app.settingsDialog(), "ctkSettingsDialog")
assert settings.resetButton in (True, False)
options = own(app.commandOptions(), "qTarnelCommandOptions")
assert options.testingEnabled is True and options.pythonDisabled is False
assert options.noMainWindow is False
manager = own(app.pythonManager(), "qTarnelPythonManager")
assert manager.toPythonStringLiteral("a'b") == "'a\\'b'"

# Main window and module selection.
window = tarnel.util.mainWindow()
assert window.className() in ("qTarnelMainWindow", "qTarnelAppMainWindow"), window.className()
selector = own(window.moduleSelector(), "qTarnelModuleSelectorToolBar")
tarnel.util.selectModule("Data")
settle()
assert app.moduleManager().module("Data").widgetRepresentation().isEntered
tarnel.util.selectModule("Volumes")
settle()
# The main window as the application hands it out (a PyQt5 main window)
# has the window's own accessors too, and they give objects scripts can use.
pyQtWindow = app.mainWindow()
assert isinstance(pyQtWindow, QtWidgets.QMainWindow)
assert pyQtWindow.findChild(QtWidgets.QAction, "FileCloseSceneAction") is not None
# tarnel.util.mainWindow() is that window, as the bridge's object; the DICOM
# module showed its Load DICOM action at set-up.
assert PythonQt.fromPyQt(pyQtWindow) is window and PythonQt.toPyQt(window) is pyQtWindow
assert window.findChild("LoadDICOMAction").visible
own(pyQtWindow.moduleSelector(), "qTarnelModuleSelectorToolBar").selectModule("Models")
settle()
assert app.moduleManager().module("Models").widgetRepresentation().isEntered
own(pyQtWindow.pythonConsole(), "ctkPythonConsole")
own(pyQtWindow.errorLogWidget(), "ctkErrorLogWidget")
assert isinstance(pyQtWindow.errorLogDockWidget(), QtWidgets.QDockWidget)
tarnel.util.selectModule("Volumes")
settle()
try:
    tarnel.util.selectModule("NoSuchModule")
    raise AssertionError("an unknown module was selected")
except ValueError:
    pass

# Modules and their panels.
for name in ("Volumes", "Models", "Transforms", "Data", "Segmentations", "SegmentEditor"):
    module = getattr(tarnel.modules, name.lower())
    assert module.name == name, (module.name, name)
    assert getattr(tarnel.moduleNames, name.lower()) == name
volumesPanel = tarnel.modules.volumes.widgetRepresentation()
assert volumesPanel.className() == "qTarnelVolumesModuleWidget", volumesPanel.className()
assert volumesPanel.isEntered
editorPanel = tarnel.modules.segmenteditor.widgetRepresentation()
assert editorPanel.className() == "qTarnelSegmentEditorModuleWidget"
# The Qt classes of the module libraries are attributes of the package, the
# very classes of the objects handed out (their Python modules are imported
# when first asked for).
assert isinstance(editorPanel, tarnel.qTarnelSegmentEditorModuleWidget)
from tarnel import qTarnelVolumesModuleWidget  # noqa: E402

assert isinstance(volumesPanel, qTarnelVolumesModuleWidget)
assert "qTarnelMarkupsModuleWidget" in dir(tarnel)
editor = own(editorPanel.editor(), "qKSDLSegmentEditorWidget")
assert editor.availableEffectNames()[:3] == ["Paint", "Erase", "Scissors"], editor.availableEffectNames()

# Module logics, with their own methods.
volumesLogic = tarnel.modules.volumes.logic()
assert volumesLogic.GetClassName() == "vtkTarnelVolumesLogic", volumesLogic.GetClassName()
volumeFile = os.environ["TARNEL_PROGRAM_TEST_VOLUME"]
volume = volumesLogic.AddArchetypeVolume(volumeFile, "ReachedVolume")
assert volume is not None and volume.GetImageData().GetNumberOfPoints() > 0
assert volume.GetName().startswith("ReachedVolume")

sphere = vtk.vtkSphereSource()
sphere.Update()
modelFile = os.path.join(output, "sphere.vtk")
writer = vtk.vtkPolyDataWriter()
writer.SetFileName(modelFile)
writer.SetInputData(sphere.GetOutput())
assert writer.Write() == 1
modelsLogic = tarnel.modules.models.logic()
assert modelsLogic.GetClassName() == "vtkTarnelModelsLogic", modelsLogic.GetClassName()
model = modelsLogic.AddModel(modelFile)
assert model is not None and model.GetPolyData().GetNumberOfPoints() == sphere.GetOutput().GetNumberOfPoints()

transformFile = os.path.join(output, "shift.tfm")
with open(transformFile, "w") as f:
    f.write("#Insight Transform File V1.0\n#Transform 0\nTransform: AffineTransform_double_3_3\n"
            "Parameters: 1 0 0 0 1 0 0 0 1 5 0 0\nFixedParameters: 0 0 0\n")
transformsLogic = tarnel.modules.transforms.logic()
assert transformsLogic.GetClassName() == "vtkTarnelTransformLogic", transformsLogic.GetClassName()
messages = tarnel.vtkKSDLMessageCollection()
transform = transformsLogic.AddTransform(transformFile, scene, messages)
assert transform is not None, messages.GetAllMessagesAsString()
assert tarnel.modules.data.logic().GetClassName() == "vtkTarnelDataModuleLogic"

# The testing utility and the slice view's lightbox manager.
testing = own(app.testingUtility(), "ctkQtTestingUtility")
assert isinstance(testing.objectName, str)
lightBox = sliceView.lightBoxRendererManager()
assert type(lightBox).__name__ == lightBox.GetClassName() == "vtkLightBoxRendererManager", type(lightBox).__name__
assert lightBox.GetRenderWindowRowCount() >= 1

# Every object our classes hand out through a method without arguments (the
# getters of the application, the views and the module panels) arrives as
# its own class. Methods that make, show, change or remove something are not
# called.
from PyQt5 import QtCore  # noqa: E402
from PyQt5 import sip  # noqa: E402

actions = ("create", "show", "exec", "open", "take", "exit", "quit", "close", "reset", "clear", "remove", "delete",
           "restart", "hide", "save", "load", "select", "set", "reload", "apply", "cancel", "update", "refresh")


def handedOut(root, path, seen, found, depth=0):
    pyqt = PythonQt.toPyQt(root)
    address = sip.unwrapinstance(pyqt)
    if address in seen or depth > 3:
        return
    seen.add(address)
    meta = pyqt.metaObject()
    for i in range(meta.methodCount()):
        method = meta.method(i)
        declared = bytes(method.typeName()).decode() if isinstance(method.typeName(), bytes) else method.typeName()
        name = bytes(method.name()).decode()
        if (method.parameterCount() != 0 or method.access() != QtCore.QMetaMethod.Public
                or method.methodType() not in (QtCore.QMetaMethod.Method, QtCore.QMetaMethod.Slot)
                or not declared.startswith(("q", "ctk", "vtk")) or not declared.endswith("*")
                or name.startswith(actions) or name in ("deleteLater", "self")):
            continue
        try:
            result = getattr(root, name)()
        except Exception as error:  # noqa: BLE001
            raise AssertionError("%s.%s(): %s" % (path, name, error))
        if result is None:
            continue
        ownName = result.className() if hasattr(result, "className") else result.GetClassName()
        # (A VTK class that Python has no wrapping of, such as the Qt
        # interactor of VTK, arrives as its nearest wrapped base.)
        known = hasattr(result, "className") or hasattr(tarnel, ownName) or hasattr(vtk, ownName)
        assert not known or type(result).__name__ == ownName, ("%s.%s()" % (path, name), declared, type(result).__name__, ownName)
        found.append("%s.%s()" % (path, name))
        if hasattr(result, "className"):
            handedOut(result, "%s.%s()" % (path, name), seen, found, depth + 1)


seen = set()
found = []
roots = {"app": app, "layoutManager": layoutManager, "red": red, "threeD": threeD, "window": window}
for name in app.moduleManager().modulesNames():
    module = app.moduleManager().module(name)
    roots["module " + name] = module
    roots["panel " + name] = module.widgetRepresentation()
for path, root in roots.items():
    if root is not None:  # (a module without a panel)
        handedOut(root, path, seen, found)
for path in ("app.testingUtility()", "app.pythonConsole()", "red.sliceView()", "red.sliceView().lightBoxRendererManager()",
             "threeD.threeDView()", "module Volumes.widgetRepresentation()", "module Volumes.logic()"):
    assert path in found, (path, found)

# Scenes through the helper.
sceneFile = os.path.join(output, "reached.ksdl")
assert scene.Commit(sceneFile) == 1
volumes = scene.GetNodesByClass("vtkKSDLScalarVolumeNode").GetNumberOfItems()
tarnel.util.loadScene(sceneFile, {"clear": True})
assert scene.GetNodesByClass("vtkKSDLScalarVolumeNode").GetNumberOfItems() == volumes
try:
    tarnel.util.loadScene(os.path.join(output, "missing.ksdl"))
    raise AssertionError("a missing scene was loaded")
except RuntimeError:
    pass

# Widgets made from Python for a scripted panel, with and without a parent.
panel = QtWidgets.QWidget()
layout = QtWidgets.QVBoxLayout(panel)
selectorWidget = own(tarnel.qKSDLNodeComboBox(), "qKSDLNodeComboBox")
selectorWidget.nodeTypes = ["vtkKSDLScalarVolumeNode"]
selectorWidget.setKSDLScene(scene)
layout.addWidget(PythonQt.toPyQt(selectorWidget))
assert selectorWidget.currentNode() is not None
assert selectorWidget.currentNode().IsA("vtkKSDLScalarVolumeNode")
child = tarnel.ctkCollapsibleButton(panel)
assert PythonQt.toPyQt(child).parent() is panel
named = tarnel.qKSDLSliderWidget(parent=panel)
assert named.className() == "qKSDLSliderWidget"


class Section(tarnel.ctkCollapsibleButton):
    def __init__(self, parent=None):
        super().__init__(parent)
        self.text = "Section"


section = Section(panel)
assert section.text == "Section" and isinstance(section, tarnel.ctkCollapsibleButton)
try:
    tarnel.qKSDLNodeComboBox(1, 2)
    raise AssertionError("a widget was made from two arguments")
except TypeError:
    pass
try:
    tarnel.qTarnelAbstractModule()
    raise AssertionError("an abstract module was made")
except TypeError:
    pass

# The static invokable methods of the classes are called on the classes,
# without an object: the options widgets' registry is reached through its
# instance(), the helpers of classes that have no object at hand directly.
factory = tarnel.qKSDLMarkupsOptionsWidgetsFactory.instance()
assert factory is tarnel.qKSDLMarkupsOptionsWidgetsFactory.instance(), factory
assert isinstance(factory.registeredOptionsWidgetsClassNames(), list)
assert tarnel.qTarnelMarkupsModule.showMarkups(None) is True
assert tarnel.qTarnelCoreIOManager.forceFileNameValidCharacters("a/b") == "ab"
assert tarnel.qKSDLUtils.countVisibleViewNode(tarnel.app.ksdlScene()) >= 1
tarnel.qTarnelSegmentEditorScissorsEffect.setDebugOutputFolder("")

with open(os.path.join(output, "done.txt"), "w") as f:
    f.write("reached\n")
