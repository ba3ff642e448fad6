"""What the program test scripts share: letting the application handle what
is pending, finding the widgets a user would reach, and mouse events sent to
a widget the way a user's presses, moves and releases arrive."""
import tarnel
from PyQt5 import QtCore, QtGui, QtWidgets


def settle(count=20):
    """Lets the application handle its pending events (deferred renders,
    queued signals, timers that are due)."""
    qapp = QtWidgets.QApplication.instance()
    for _ in range(count):
        qapp.processEvents()


def child(kind, name, visible=False, parent=None):
    """The first widget of type kind called name below parent (the main
    window by default); only a shown one when visible is set."""
    parent = parent or tarnel.app.mainWindow()
    found = [w for w in parent.findChildren(kind) if w.objectName() == name and (not visible or w.isVisible())]
    assert found, name
    return found[0]


def childOfClass(className, objectName=None, kind=QtWidgets.QWidget, parent=None):
    """The first widget of the class className (and called objectName, when
    given) below parent (the main window by default)."""
    parent = parent or tarnel.app.mainWindow()
    found = [w for w in parent.findChildren(kind)
             if w.metaObject().className() == className and (objectName is None or w.objectName() == objectName)]
    assert found, (className, objectName)
    return found[0]


def mouse(widget, kind, pos, button, buttons, modifiers=QtCore.Qt.NoModifier):
    """Sends widget a mouse event of the given kind at pos (widget pixels)."""
    event = QtGui.QMouseEvent(kind, QtCore.QPointF(pos), QtCore.QPointF(widget.mapToGlobal(pos)), button, buttons,
                              modifiers)
    QtWidgets.QApplication.sendEvent(widget, event)
