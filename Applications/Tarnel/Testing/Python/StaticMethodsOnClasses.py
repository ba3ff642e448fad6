"""Run by the program test: a script calls static operations of the
application's classes on the classes themselves, through the tarnel package,
with lists in and out, and the same operations through an object; a method
that needs an object, called on its class, raises a TypeError and leaves the
application running. Writes done.txt into TARNEL_PROGRAM_TEST_OUTPUT."""
import os

import tarnel
import vtk
from programtest import settle, start

output, scene, window = start()

# The navigator's name of a terminology entry, on the navigator's class.
liver = ("Segmentation category and type - General anatomy|123037004:SCT:Anatomical Structure|"
         "10200004:SCT:Liver|::|Anatomic codes|::|::")
entry = tarnel.vtkTarnelTerminologyEntry()
assert tarnel.vtkTarnelTerminologiesModuleLogic.DeserializeTerminologyEntry(liver, entry)
navigator = tarnel.qTarnelTerminologyNavigatorWidget
name = navigator.nameFromTerminology(entry)
assert name == "Liver", repr(name)
color = navigator.recommendedColorFromTerminology(entry)
expected = entry.GetTypeObject().GetRecommendedDisplayRGBValue()
assert (color.red(), color.green(), color.blue()) == tuple(expected), (color, expected)
# The same through an object of the class.
widget = tarnel.qTarnelTerminologyNavigatorWidget()
assert widget.nameFromTerminology(entry) == name

# The segment list's tooltip of a segment, on the model's class.
segment = tarnel.vtkSegment()
segment.SetTerminology(liver)
tooltip = tarnel.qKSDLSegmentsModel.terminologyTooltipForSegment(segment)
assert tooltip == tarnel.vtkTarnelTerminologiesModuleLogic.GetInfoStringFromTerminologyEntry(entry), tooltip
assert "Type: Liver" in tooltip, tooltip

# A matrix into a list the call fills, on the utilities' class.
matrix = vtk.vtkMatrix4x4()
matrix.SetElement(0, 3, 12.5)
matrix.SetElement(2, 1, -3.0)
values = []
tarnel.qKSDLUtils.vtkMatrixToQVector(matrix, values)
assert values == [matrix.GetElement(r, c) for r in range(4) for c in range(4)], values
# A list of texts out of the file dialog's class.
filters = tarnel.qTarnelFileDialog.nameFilters("SceneFile")
assert isinstance(filters, list) and filters and all(isinstance(text, str) for text in filters), filters

# A method that needs an object, called on its class: a TypeError, and the
# application goes on.
for call in (lambda: navigator.terminologyEntry(entry), lambda: navigator.setRegionSectionVisible(True)):
    try:
        call()
        raise AssertionError("a method that needs an object ran on its class")
    except TypeError as error:
        assert "is not a static method" in str(error), error
settle()
# Through an object the same methods run.
widget.setRegionSectionVisible(False)
assert widget.regionSectionVisible is False
widget.setRegionSectionVisible(True)
assert widget.regionSectionVisible is True

with open(os.path.join(output, "done.txt"), "w", encoding="utf-8") as stream:
    stream.write("static methods\n")
