"""Run by the main window's program test, with a volume on the command line:
the mouse wheel turned over the sliders and spin boxes of the Transforms
panel, when the panel's contents are taller than the panel, scrolls the
panel and changes no value; a control the user has chosen (it has the
focus) takes the wheel. A failed check raises, which ends the run with
status 1; "panel wheel ok" is printed at the end."""
import tarnel
import tarnel.util
from PyQt5 import QtCore, QtGui, QtWidgets
from programtest import child, settle

app = tarnel.app
scene = app.ksdlScene()
window = app.mainWindow()
settle()

volume = scene.GetFirstNodeByClass("vtkKSDLScalarVolumeNode")
assert volume is not None
transform = scene.AddNewNodeByClass("vtkKSDLLinearTransformNode", "moved")
volume.SetAndObserveTransformNodeID(transform.GetID())
tarnel.util.selectModule("Transforms")
settle(milliseconds=300)
panel = child(QtWidgets.QWidget, "TransformsModuleWidget")
area = child(QtWidgets.QScrollArea, "ScrollArea")
bar = area.verticalScrollBar()
assert bar.maximum() > bar.minimum(), "the panel's contents fit: nothing to scroll"
controls = [w for w in panel.findChildren(QtWidgets.QWidget)
            if isinstance(w, (QtWidgets.QAbstractSlider, QtWidgets.QAbstractSpinBox)) and w.isVisible()]
assert len(controls) >= 6, len(controls)


def values():
    return [c.value() for c in controls]


def wheel(widget, steps):
    """Turns the wheel by steps notches over the middle of widget, as the
    window system delivers it: to the innermost widget there, then to each
    parent in turn while none has taken it (Qt passes on only the wheel
    events that come from the window system)."""
    centre = widget.mapToGlobal(widget.rect().center())
    receiver = QtWidgets.QApplication.widgetAt(centre)
    assert receiver is not None, widget.objectName()
    while receiver is not None:
        event = QtGui.QWheelEvent(QtCore.QPointF(receiver.mapFromGlobal(centre)), QtCore.QPointF(centre),
                                  QtCore.QPoint(), QtCore.QPoint(0, 120 * steps), QtCore.Qt.NoButton,
                                  QtCore.Qt.NoModifier, QtCore.Qt.NoScrollPhase, False)
        event.ignore()
        QtWidgets.QApplication.sendEvent(receiver, event)
        if event.isAccepted() or receiver.isWindow():
            break
        receiver = receiver.parentWidget()
    settle()


def shown(widget):
    """Whether the middle of widget lies in the visible part of the panel."""
    centre = widget.mapToGlobal(widget.rect().center())
    viewport = area.viewport()
    return QtCore.QRect(viewport.mapToGlobal(QtCore.QPoint(0, 0)), viewport.size()).contains(centre)


before = values()
positions = set()
wheeled = 0
for steps in (-1, 1):
    for control in controls:
        if not shown(control):
            continue
        wheel(control, steps)
        wheeled += 1
        positions.add(bar.value())
        assert values() == before, (control.objectName(), values(), before)
assert wheeled >= 6, wheeled
assert len(positions) > 1, "the panel did not scroll"

# A control the user chose takes the wheel.
spin = [c for c in controls if isinstance(c, QtWidgets.QAbstractSpinBox) and shown(c)][0]
QtWidgets.QApplication.setActiveWindow(window)
spin.setFocus(QtCore.Qt.MouseFocusReason)
settle()
assert spin.hasFocus()
value = spin.value()
wheel(spin, 1)
assert spin.value() != value, (spin.objectName(), value)
print("panel wheel ok:", wheeled, "wheel turns over", len(controls), "controls")
