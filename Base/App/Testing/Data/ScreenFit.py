"""Run by the main window's program test on a screen of the size the test
chose, with a volume on the command line. The first window, its views, the
end of its tool bars and the error log button lie on the screen; Compare
with 5 and 8 viewers and back to Four-Up leave the window as wide as it was
and on the screen; the module panel keeps its width, and the views stay
where they are, when the Transforms, Markups (a plane) and Dynamic Modeler
panels are shown and when Paint, Erase, Scissors or Mask volume is chosen in
the Segment Editor; on a screen of the common size or wider, those effects'
options fit the panel's width. A failed check raises, which ends the run
with status 1; "screen fit ok" is printed at the end."""
import tarnel
import tarnel.util
from PyQt5 import QtCore, QtWidgets
from programtest import child, settle

app = tarnel.app
scene = app.ksdlScene()
window = app.mainWindow()
settle(milliseconds=500)
screen = window.screen().availableGeometry()
dock = window.findChild(QtWidgets.QDockWidget, "PanelDockWidget")


def globalRect(widget):
    return QtCore.QRect(widget.mapToGlobal(QtCore.QPoint(0, 0)), widget.size())


def onScreen(what):
    frame = window.frameGeometry()
    assert screen.contains(frame), (what, frame, screen)
    inside = QtCore.QRect(window.mapToGlobal(QtCore.QPoint(0, 0)), window.size())
    parts = [w for w in window.findChildren(QtWidgets.QWidget)
             if w.isVisible() and w.window() is window
             and (w.metaObject().className() in ("qKSDLSliceWidget", "qKSDLThreeDWidget") or
                  isinstance(w, QtWidgets.QToolBar))]
    parts.append(window.statusBar().findChild(QtWidgets.QToolButton))
    assert len(parts) > 4, (what, len(parts))
    for part in parts:
        assert part.isVisible(), (what, part.objectName())
        assert inside.contains(globalRect(part)), (what, part.objectName(), globalRect(part), inside)


def layout(actionName):
    action = child(QtWidgets.QAction, actionName)
    action.trigger()
    settle(milliseconds=300)


onScreen("first window")
width = window.frameGeometry().width()
for viewers in (5, 8):
    layout("ViewLayoutCompare_%d_viewersAction" % viewers)
    onScreen("compare %d" % viewers)
    assert window.frameGeometry().width() == width, (viewers, window.frameGeometry(), width)
    layout("ViewLayoutFourUpAction")
    onScreen("four-up after compare %d" % viewers)
    assert window.frameGeometry().width() == width, (viewers, window.frameGeometry(), width)

panelWidth = dock.width()
red = child(QtWidgets.QWidget, "qKSDLSliceWidgetRed")
redPlace = globalRect(red)


def unmoved(what):
    settle(milliseconds=200)
    assert dock.width() == panelWidth, (what, dock.width(), panelWidth)
    assert globalRect(red) == redPlace, (what, globalRect(red), redPlace)
    assert window.frameGeometry().width() == width, (what, window.frameGeometry(), width)


volume = scene.GetFirstNodeByClass("vtkKSDLScalarVolumeNode")
assert volume is not None
transform = scene.AddNewNodeByClass("vtkKSDLLinearTransformNode", "moved")
volume.SetAndObserveTransformNodeID(transform.GetID())
tarnel.util.selectModule("Transforms")
unmoved("Transforms panel")

plane = scene.AddNewNodeByClass("vtkKSDLMarkupsPlaneNode", "plane")
plane.CreateDefaultDisplayNodes()
tarnel.modules.markups.logic().SetActiveList(plane)
tarnel.util.selectModule("Markups")
unmoved("Markups panel with a plane")

tarnel.util.selectModule("DynamicModeler")
tools = [b for b in window.findChildren(QtWidgets.QPushButton)
         if b.objectName().endswith("ToolButton") and b.isVisible()]
assert tools, "no dynamic modeler tool"
for tool in tools:
    tool.click()
    unmoved("Dynamic Modeler " + tool.objectName())

tarnel.util.selectModule("SegmentEditor")
unmoved("Segment Editor")
child(QtWidgets.QPushButton, "AddSegmentButton").click()
unmoved("segment added")
scroll = next(s for s in dock.findChildren(QtWidgets.QScrollArea) if s.isVisible())


def fitsPanel(what):
    """The panel's content is no wider than the panel: nothing scrolls
    sideways, and the source volume selector and Show 3D lie in view."""
    viewport = scroll.viewport()
    assert scroll.widget().minimumSizeHint().width() <= viewport.width(), (
        what, scroll.widget().minimumSizeHint().width(), viewport.width())
    assert scroll.horizontalScrollBar().maximum() == 0, (what, scroll.horizontalScrollBar().maximum())
    shown = QtCore.QRect(viewport.mapToGlobal(QtCore.QPoint(0, 0)), viewport.size())
    for name in ("SourceVolumeNodeComboBox", "Show3DButton"):
        widget = child(QtWidgets.QWidget, name, parent=dock)
        place = globalRect(widget)
        assert place.left() >= shown.left() and place.right() <= shown.right(), (what, name, place, shown)


for effect in ("Paint", "Erase", "Scissors", "Mask volume"):
    button = child(QtWidgets.QToolButton, effect)
    button.click()
    assert button.isChecked(), effect
    unmoved(effect)
    # On a screen of the common size the panel's default width holds every
    # row of the effect's options.
    if screen.width() >= 1400:
        fitsPanel(effect)
print("screen fit ok:", screen.width(), "x", screen.height(), "window", width, "panel", panelWidth)
