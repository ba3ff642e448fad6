# Module libraries of one folder that import each other by module name load
# whatever their file-name order, as module loading imports them into the
# package; the search path is left as it was.
import os
import sys
import tempfile

import tarnel
import tarnel.util

folder = tempfile.mkdtemp()
with open(os.path.join(folder, "vtkTarnelAlphaModuleLogicPython.py"), "w", encoding="utf-8") as stream:
    # Sorted first, and needs the next one.
    stream.write("from vtkTarnelBetaModuleKSDLPython import vtkBetaNode\n"
                 "class vtkAlphaLogic(vtkBetaNode):\n    pass\n")
with open(os.path.join(folder, "vtkTarnelBetaModuleKSDLPython.py"), "w", encoding="utf-8") as stream:
    stream.write("import tarnel\nclass vtkBetaNode(object):\n    pass\n")

pathBefore = list(sys.path)
tarnel.util.importVTKClassesFromDirectory(folder, "tarnel", filematch="vtkTarnel*ModuleLogicPython.*")
tarnel.util.importVTKClassesFromDirectory(folder, "tarnel", filematch="vtkTarnel*ModuleKSDLPython.*")
assert sys.path == pathBefore, (pathBefore, sys.path)
assert issubclass(tarnel.vtkAlphaLogic, tarnel.vtkBetaNode)
# One module object per library, whichever way it was reached.
assert sys.modules["vtkTarnelBetaModuleKSDLPython"].vtkBetaNode is tarnel.vtkBetaNode

# The Segmentations module's wrapped displayable managers, from the real
# module folder: C++ objects of their classes arrive with their own class.
modules = os.path.join(os.environ["TARNEL_BINARY_DIR"], "lib", "Tarnel-5.12", "qt-loadable-modules")
tarnel.util.importVTKClassesFromDirectory(modules, "tarnel", filematch="vtkTarnel*ModuleKSDLDisplayableManagerPython.*")
manager = tarnel.vtkKSDLSegmentationsDisplayableManager2D()
assert isinstance(manager, tarnel.vtkKSDLAbstractDisplayableManager)
made = tarnel.vtkKSDLDisplayableManagerGroup.InstantiateDisplayableManager("vtkKSDLSegmentationsDisplayableManager2D")
assert type(made) is tarnel.vtkKSDLSegmentationsDisplayableManager2D, type(made)
assert made.GetReferenceCount() == 1
print("module libraries ok")
