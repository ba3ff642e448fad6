"""Run by the program test with settings that cannot be saved: the status bar
says so for the session, with the text the error log got at start. The run
ends with status 0 when all holds."""
import sys

import tarnel
from PyQt5 import QtWidgets
from programtest import settle

settle()
window = tarnel.app.mainWindow()
label = window.findChild(QtWidgets.QLabel, "SettingsWriteErrorLabel")
assert label is not None and label.isVisible(), "no settings message in the status bar"
assert label.text().startswith("The settings cannot be saved"), label.text()
assert label.text() == tarnel.app.settingsWriteError(), (label.text(), tarnel.app.settingsWriteError())
print("settings message shown")
sys.exit(0)
