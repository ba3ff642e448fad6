"""Run by the program test: Python code that Qt calls back (here the slot of
a menu action the user triggers) raises; the error is reported with its
traceback and the application goes on, instead of ending on the spot. Writes
done.txt into the folder named by TARNEL_PROGRAM_TEST_OUTPUT after the
callback has failed."""
import os

import tarnel
from PyQt5 import QtWidgets

output = os.environ["TARNEL_PROGRAM_TEST_OUTPUT"]
calls = []


def failing():
    calls.append("failing")
    raise RuntimeError("raised in a slot called back by Qt")


action = QtWidgets.QAction("Fails", tarnel.app.mainWindow())
action.triggered.connect(failing)
action.trigger()
assert calls == ["failing"], calls

with open(os.path.join(output, "done.txt"), "w") as f:
    f.write("ran\n")
