"""A scripted module of the tests: a panel with a label and a button, made
with PyQt5 inside the native panel; its setup and the widget's calls are
recorded in the main module (fixtureCalls)."""

import __main__


def _record(text):
    calls = getattr(__main__, "fixtureCalls", None)
    if calls is None:
        calls = []
        __main__.fixtureCalls = calls
    calls.append(text)


class FixtureBase:
    def __init__(self, parent):
        parent.title = "Fixture Base"
        parent.categories = ["Fixtures.Scripted"]
        parent.contributors = ["Test Writer"]
        parent.helpText = "Base module of the scripted fixtures."
        parent.acknowledgementText = "Written for the tests."
        parent.associatedNodeTypes = ["vtkKSDLTextNode"]
        self.parent = parent

    def setup(self):
        _record("FixtureBase.setup")


class FixtureBaseWidget:
    def __init__(self, parent):
        self.parent = parent

    def setup(self):
        from PyQt5 import QtWidgets
        import PythonQt
        panel = PythonQt.toPyQt(self.parent)
        self.label = QtWidgets.QLabel("Fixture base panel")
        self.label.setObjectName("FixtureBaseLabel")
        panel.layout().addWidget(self.label)
        self.button = QtWidgets.QPushButton("Apply")
        self.button.setObjectName("FixtureBaseApplyButton")
        self.button.clicked.connect(lambda: _record("FixtureBase.apply"))
        panel.layout().addWidget(self.button)
        _record("FixtureBaseWidget.setup")

    def enter(self):
        _record("FixtureBaseWidget.enter")

    def exit(self):
        _record("FixtureBaseWidget.exit")

    # Answers of the wrong types: an integer where a boolean and a floating
    # point number are expected.
    def setEditedNode(self, node, role, context):
        return 1

    def nodeEditable(self, node):
        return 1
