# "import tarnel" imports none of the wrapped libraries (nor VTK's modules
# they need); the first class asked for, or the first VTK object the
# application hands to Python, imports them all, with the module libraries
# whose folders wait for them, so that an object handed out later by a
# wrapped method arrives as its own class.
import os
import sys
import tempfile

import tarnel
import tarnel.util
from tarnel._libraries import LIBRARIES


def imported(name):
    return name in sys.modules


assert not any(imported("tarnel." + name) for name in LIBRARIES), [n for n in LIBRARIES if imported("tarnel." + n)]
assert not imported("vtkmodules.vtkCommonDataModel")
assert "vtkKSDLScene" not in vars(tarnel)

# The module folders' file patterns are matched without regular
# expressions, as fnmatch would match them.
import fnmatch  # noqa: E402

for pattern, name in [("vtkTarnel*ModuleLogicPython.*", "vtkTarnelGammaModuleLogicPython.so"),
                      ("vtkTarnel*ModuleLogicPython.*", "vtkTarnelModuleLogicPython."),
                      ("vtkTarnel*ModuleLogicPython.*", "vtkTarnelGammaModuleKSDLPython.so"),
                      ("*PythonQt.*", "qTarnelModulesCorePythonQt.cpython-311-x86_64-linux-gnu.so"),
                      ("*PythonQt.*", "PythonQt"), ("a*a", "a"), ("a*a", "aa"), ("a*b*b", "abb"),
                      ("a*b*b", "ab"), ("*", ""), ("exact.py", "exact.py"), ("exact.py", "Exact.py"),
                      ("lib?.so", "libA.so"), ("lib[AB].so", "libC.so")]:
    assert tarnel.util._matches(name, pattern) == fnmatch.fnmatchcase(name, pattern), (pattern, name)

# A module folder of the kind module loading defers: two libraries, one
# linking the other by module name, and a file that is no library of the
# pattern.
folder = tempfile.mkdtemp()
with open(os.path.join(folder, "vtkTarnelGammaModuleLogicPython.py"), "w", encoding="utf-8") as stream:
    stream.write("from vtkTarnelDeltaModuleKSDLPython import vtkDeltaNode\n"
                 "class vtkGammaLogic(vtkDeltaNode):\n    pass\n")
with open(os.path.join(folder, "vtkTarnelDeltaModuleKSDLPython.py"), "w", encoding="utf-8") as stream:
    stream.write("import tarnel\nclass vtkDeltaNode(object):\n    pass\n")
with open(os.path.join(folder, "vtkTarnelOtherThing.py"), "w", encoding="utf-8") as stream:
    stream.write("raise RuntimeError('not a library of the pattern')\n")
pathBefore = list(sys.path)
for pattern in ("vtkTarnel*ModuleLogicPython.*", "vtkTarnel*ModuleKSDLPython.*"):
    tarnel.util.deferClassesFromDirectory(folder, "tarnel", "vtkobject", filematch=pattern)
assert not imported("vtkTarnelGammaModuleLogicPython") and not imported("vtkTarnelDeltaModuleKSDLPython")
assert not any(imported("tarnel." + name) for name in LIBRARIES)

# The application's scene is the first VTK object to reach Python: every
# wrapped library is imported before it does, the waiting folder's too.
scene = _qTarnelCoreApplicationInstance.ksdlScene()  # noqa: F821 (the application's own name)
assert all(imported("tarnel." + name) for name in LIBRARIES), [n for n in LIBRARIES if not imported("tarnel." + n)]
assert type(scene) is tarnel.vtkKSDLScene, type(scene)
assert imported("vtkTarnelGammaModuleLogicPython") and imported("vtkTarnelDeltaModuleKSDLPython")
assert not imported("vtkTarnelOtherThing")
assert issubclass(tarnel.vtkGammaLogic, tarnel.vtkDeltaNode)
assert sys.path == pathBefore, (pathBefore, sys.path)
# Objects handed out by wrapped methods arrive as their own class.
node = scene.AddNewNodeByClass("vtkKSDLSegmentationNode")
assert type(node) is tarnel.vtkKSDLSegmentationNode, type(node)
assert type(scene.GetNodeByID(node.GetID())) is tarnel.vtkKSDLSegmentationNode

# Every name is listed and found as before.
for name in ("vtkKSDLScene", "vtkSegmentation", "vtkGammaLogic"):
    assert name in tarnel.__all__, name
    assert name in dir(tarnel), name
namespace = {}
exec("from tarnel import *", namespace)
assert namespace["vtkKSDLScalarVolumeNode"] is tarnel.vtkKSDLScalarVolumeNode
assert namespace["vtkDeltaNode"] is tarnel.vtkDeltaNode
try:
    tarnel.vtkNoSuchClassAnywhere
except AttributeError as error:
    assert "vtkNoSuchClassAnywhere" in str(error), error
else:
    raise AssertionError("an unknown name was found")

# A folder deferred once the classes are there is imported at once.
later = tempfile.mkdtemp()
with open(os.path.join(later, "vtkTarnelEpsilonModuleLogicPython.py"), "w", encoding="utf-8") as stream:
    stream.write("class vtkEpsilonLogic(object):\n    pass\n")
tarnel.util.deferClassesFromDirectory(later, "tarnel", "vtkobject", filematch="vtkTarnel*ModuleLogicPython.*")
assert "vtkEpsilonLogic" in vars(tarnel) and "vtkEpsilonLogic" in tarnel.__all__
print("classes on first use ok")
