"""A scripted module of the tests that needs FixtureBase: it is set up after
it, and its panel edits text nodes."""

import __main__


class FixtureDependent:
    def __init__(self, parent):
        parent.title = "Fixture C++ / v1.2 Tools"
        parent.categories = ["Fixtures.Scripted", "Utilities"]
        parent.dependencies = ["FixtureBase"]
        parent.index = 3
        parent.associatedNodeTypes = ["vtkKSDLTextNode"]

    def setup(self):
        __main__.fixtureCalls.append("FixtureDependent.setup")


class FixtureDependentWidget:
    def __init__(self, parent):
        self.parent = parent
        self.editedNodes = []

    def setup(self):
        from PyQt5 import QtWidgets
        import PythonQt
        panel = PythonQt.toPyQt(self.parent)
        self.label = QtWidgets.QLabel("Dependent panel")
        self.label.setObjectName("FixtureDependentLabel")
        panel.layout().addWidget(self.label)

    def setEditedNode(self, node, role, context):
        self.editedNodes.append((node.GetName(), role, context))
        return True

    def nodeEditable(self, node):
        return 0.75 if node.IsA("vtkKSDLTextNode") else 0.0
