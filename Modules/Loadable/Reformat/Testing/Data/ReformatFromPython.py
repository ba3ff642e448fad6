"""Run by the module test: the Reformat panel and logic driven from a script
with lists of three numbers, as a user's script calls them. The module is
chosen in the module selector, the Red slice node picked in the panel's node
selector; the panel's slots setSliceNormal and setWorldPosition and the
logic's SetSliceNormal and SetSliceOrigin take a list (or a tuple) and move
the plane; a list of another length is refused with a TypeError and leaves
the plane as it was. Writes done.txt into TARNEL_PROGRAM_TEST_OUTPUT; a
failed check raises, which ends the run with status 1."""
import math
import os
import sys

import PythonQt
import tarnel

sys.path.append(os.environ["TARNEL_PROGRAM_TEST_HELPERS"])
from PyQt5 import QtWidgets  # noqa: E402
from programtest import child, pickNode, settle, start  # noqa: E402

output, scene, window = start()
tarnel.util.selectModule("Reformat")
settle()
panel = tarnel.app.moduleManager().module("Reformat").widgetRepresentation()
assert panel is not None and panel.isEntered
red = scene.GetNodeByID("vtkKSDLSliceNodeRed")
assert red is not None
pickNode(panel, "SliceNodeSelector", red)


def column(node, c):
    matrix = node.GetSliceToRAS()
    return [matrix.GetElement(r, c) for r in range(3)]


def close(a, b):
    return all(math.isclose(x, y, abs_tol=1e-9) for x, y in zip(a, b))


# The panel's slots, with a list and a tuple.
panel.setSliceNormal([0.0, 3.0, 4.0])
settle()
assert close(column(red, 2), [0.0, 0.6, 0.8]), column(red, 2)
panel.setSliceNormal((1, 0, 0))
settle()
assert close(column(red, 2), [1.0, 0.0, 0.0]), column(red, 2)
panel.setWorldPosition([12.5, -4.0, 30.0])
settle()
assert close(column(red, 3), [12.5, -4.0, 30.0]), column(red, 3)
# The panel's fields show what the script set.
normalField = PythonQt.fromPyQt(child(QtWidgets.QWidget, "NormalCoordinatesWidget", parent=panel))
shown = [float(value) for value in str(normalField.coordinates).split(",")]
assert close(shown, [1.0, 0.0, 0.0]), shown

# A list of another length: a TypeError, and the plane stays.
before = [column(red, c) for c in range(4)]
for bad in ([1.0, 2.0], [1.0, 2.0, 3.0, 4.0], ["a", "b", "c"]):
    for call in (panel.setSliceNormal, panel.setWorldPosition):
        try:
            call(bad)
            raise AssertionError("%s took %r" % (call, bad))
        except TypeError:
            pass
settle()
assert [column(red, c) for c in range(4)] == before

# The logic's static functions, with lists.
logic = tarnel.vtkTarnelReformatLogic
assert logic.SetSliceNormal(red, [0.0, 0.0, 2.0])
assert close(column(red, 2), [0.0, 0.0, 1.0]), column(red, 2)
assert logic.SetSliceOrigin(red, [1.0, 2.0, 3.0])
assert close(column(red, 3), [1.0, 2.0, 3.0]), column(red, 3)
center = [0.0] * 3
logic.GetCenterFromBounds([0, 10, -4, 4, 2, 8], center)
assert center == [5.0, 0.0, 5.0], center
# A zero normal is refused and changes nothing.
assert not logic.SetSliceNormal(red, [0.0, 0.0, 0.0])
assert close(column(red, 2), [0.0, 0.0, 1.0])

with open(os.path.join(output, "done.txt"), "w") as done:
    done.write("ok\n")
