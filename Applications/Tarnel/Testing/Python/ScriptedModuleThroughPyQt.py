"""Run by the program test: a script selects a scripted module (one of an
additional module folder) through the module selector's slot, called as
PyQt5 calls Qt: QMetaObject.invokeMethod, direct and queued. PyQt5 lets the
interpreter lock go around such calls, so the module's panel is set up,
entered and left by Python code that must take the lock itself. Writes
done.txt into the folder named by TARNEL_PROGRAM_TEST_OUTPUT. A failed check
raises, which ends the run with status 1."""
import os

import __main__
import PythonQt
import tarnel
import tarnel.util
from PyQt5 import QtCore, QtWidgets
from programtest import settle

output = os.environ["TARNEL_PROGRAM_TEST_OUTPUT"]
app = tarnel.app
selector = PythonQt.toPyQt(tarnel.util.mainWindow().moduleSelector())
recording = app.moduleManager().module("RecordingPanel")
assert recording is not None, "the scripted module of the additional folder is not loaded"


def entered(name):
    return app.moduleManager().module(name).widgetRepresentation().isEntered


# Direct: the panel is made and set up, then entered.
QtCore.QMetaObject.invokeMethod(selector, "selectModule", QtCore.Q_ARG(str, "RecordingPanel"))
settle()
assert entered("RecordingPanel")
calls = list(__main__.recordingCalls)
assert calls[-2:] == ["setup", "enter"], calls

# Leaving it and coming back, queued: the calls happen in the event loop.
QtCore.QMetaObject.invokeMethod(selector, "selectModule", QtCore.Qt.QueuedConnection, QtCore.Q_ARG(str, "Data"))
QtCore.QMetaObject.invokeMethod(selector, "selectModule", QtCore.Qt.QueuedConnection,
                                QtCore.Q_ARG(str, "RecordingPanel"))
settle()
assert entered("RecordingPanel")
assert __main__.recordingCalls[len(calls):] == ["exit", "enter"], \
    __main__.recordingCalls

# The panel's own PyQt5 button, clicked through PyQt5, calls back into Python.
panel = PythonQt.toPyQt(recording.widgetRepresentation())
button = [b for b in panel.findChildren(QtWidgets.QPushButton) if b.objectName() == "RecordingApplyButton"][0]
button.click()
assert __main__.recordingCalls[-1] == "apply", __main__.recordingCalls

with open(os.path.join(output, "done.txt"), "w") as f:
    f.write("selected\n")
