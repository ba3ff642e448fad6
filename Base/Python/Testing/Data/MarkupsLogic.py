# The markups logic from Python, its library imported the way module loading
# does: a new point list becomes the active list, the logic is found under
# "Markups" in the module-logic registry, points are measured and exported
# to a table.
import os

import tarnel
import tarnel.util

modules = os.path.join(os.environ["TARNEL_BINARY_DIR"], "lib", "Tarnel-5.12", "qt-loadable-modules")
tarnel.util.importVTKClassesFromDirectory(modules, "tarnel", filematch="vtkTarnelMarkupsModule*Python.*")

scene = tarnel.vtkKSDLScene()
appLogic = tarnel.vtkKSDLApplicationLogic()
appLogic.SetKSDLScene(scene)
logic = tarnel.vtkTarnelMarkupsLogic()
logic.SetKSDLApplicationLogic(appLogic)
logic.SetKSDLScene(scene)

assert list(logic.GetRegisteredMarkupsTypes())[:3] == ["Fiducial", "Line", "Angle"], logic.GetRegisteredMarkupsTypes()
found = appLogic.GetModuleLogic("Markups")
assert isinstance(found, tarnel.vtkTarnelMarkupsLogic), type(found)

line = logic.AddNewMarkupsNode("vtkKSDLMarkupsLineNode", "ruler", None)
assert isinstance(line, tarnel.vtkKSDLMarkupsLineNode), type(line)
assert logic.GetActiveListID() == line.GetID()
line.AddControlPoint(0.0, 0.0, 0.0)
line.AddControlPoint(6.0, 8.0, 0.0)
length = line.GetMeasurement("length")
assert abs(length.GetValue() - 10.0) < 1e-9, length.GetValue()
assert isinstance(line.GetMarkupsDisplayNode(), tarnel.vtkKSDLMarkupsDisplayNode)
assert tarnel.vtkKSDLMarkupsDisplayNode.GetGlyphTypeFromString("NoSuchGlyph") == 0

table = scene.AddNewNodeByClass("vtkKSDLTableNode")
assert tarnel.vtkTarnelMarkupsLogic.ExportControlPointsToTable(line, table, 0)
assert table.GetNumberOfRows() == 2
assert logic.LoadMarkups(os.path.join(modules, "no-such-file.mrk.json"), None, None) is None
print("markups logic ok")
