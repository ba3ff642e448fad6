"""A scripted module of the program test: a panel with a PyQt5 button; the
panel's calls are recorded in the main module (recordingCalls)."""

import __main__


def _record(text):
    if not hasattr(__main__, "recordingCalls"):
        __main__.recordingCalls = []
    __main__.recordingCalls.append(text)


class RecordingPanel:
    def __init__(self, parent):
        parent.title = "Recording Panel"
        parent.categories = ["Examples"]
        parent.helpText = "Records the calls its panel receives."
        self.parent = parent


class RecordingPanelWidget:
    def __init__(self, parent):
        self.parent = parent

    def setup(self):
        from PyQt5 import QtWidgets
        import PythonQt
        panel = PythonQt.toPyQt(self.parent)
        self.button = QtWidgets.QPushButton("Apply")
        self.button.setObjectName("RecordingApplyButton")
        self.button.clicked.connect(lambda: _record("apply"))
        panel.layout().addWidget(self.button)
        _record("setup")

    def enter(self):
        _record("enter")

    def exit(self):
        _record("exit")
