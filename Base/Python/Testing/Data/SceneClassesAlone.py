# tarnel._importSceneVTKClasses imports the wrapped libraries of the scene's
# classes (the scene library, the node layers of the module libraries and
# the module libraries asked for) and no other: the scene's objects, and
# the nodes its methods hand out, arrive as their own classes, while an
# object of another class reaching Python first makes every library import.
import os
import sys

import tarnel
import tarnel.util
from tarnel._libraries import LIBRARIES


def imported(name):
    return "tarnel." + name in sys.modules


assert not any(imported(name) for name in LIBRARIES)
# The markups module's libraries, deferred as module loading defers them.
modules = os.path.join(os.environ["TARNEL_BINARY_DIR"], "lib", "Tarnel-5.12", "qt-loadable-modules")
tarnel.util.deferClassesFromDirectory(modules, "tarnel", "vtkobject", filematch="vtkTarnelMarkupsModule*Python.*")
tarnel._importSceneVTKClasses()
assert "vtkTarnelMarkupsModuleKSDLPython" in sys.modules
assert "vtkTarnelMarkupsModuleLogicPython" not in sys.modules
assert imported("KSDLCorePython")
waiting = [name for name in ("KSDLLogicPython", "KSDLDisplayableManagerPython", "TarnelBaseLogicPython")
           if not imported(name)]
assert waiting, "every library was imported with the scene's"
# Nodes of a module's node layer are among them.
assert "vtkKSDLMarkupsFiducialNode" in vars(tarnel)

scene = _qTarnelCoreApplicationInstance.ksdlScene()  # noqa: F821 (the application's own name)
assert type(scene) is tarnel.vtkKSDLScene, type(scene)
assert all(not imported(name) for name in waiting), [n for n in waiting if imported(n)]
volume = scene.AddNewNodeByClass("vtkKSDLScalarVolumeNode")
assert type(volume) is tarnel.vtkKSDLScalarVolumeNode, type(volume)
markups = scene.AddNewNodeByClass("vtkKSDLMarkupsFiducialNode")
assert type(scene.GetNodeByID(markups.GetID())) is tarnel.vtkKSDLMarkupsFiducialNode
segmentation = scene.AddNewNodeByClass("vtkKSDLSegmentationNode")
assert type(segmentation.GetSegmentation()).__name__ == "vtkSegmentation", type(segmentation.GetSegmentation())
assert all(not imported(name) for name in waiting), [n for n in waiting if imported(n)]
# Asked again, nothing changes.
tarnel._importSceneVTKClasses()

# An object of a class of another library: everything is imported first.
logic = _qTarnelCoreApplicationInstance.applicationLogic()  # noqa: F821
assert all(imported(name) for name in LIBRARIES), [n for n in LIBRARIES if not imported(n)]
assert type(logic) is tarnel.vtkTarnelApplicationLogic, type(logic)
assert "vtkTarnelMarkupsModuleLogicPython" in sys.modules and "vtkTarnelMarkupsLogic" in vars(tarnel)
assert "vtkKSDLSliceLogic" in tarnel.__all__
print("scene classes alone ok")
