"""Run by the program test: what a user meets first. The window on most of
the screen with the module panel at its usual width and a module shown; the
trees of the Models, Volumes and Segmentations panels tall enough to use;
the colour table list with all its rows; nothing showing through a closed
section; every layout of the View menu with all its views in the
proportions of the layout. A failed check raises, which ends the run with
status 1; "user interface ok" is printed at the end."""
import tarnel
import tarnel.util
from PyQt5 import QtWidgets
from programtest import settle

app = tarnel.app
qapp = QtWidgets.QApplication.instance()


window = app.mainWindow()
settle()
screen = qapp.primaryScreen().availableGeometry()
assert window.width() >= 0.8 * screen.width() and window.height() >= 0.8 * screen.height(), (window.geometry(), screen)
dock = window.findChild(QtWidgets.QDockWidget, "PanelDockWidget")
assert dock.width() >= 300, dock.width()
# A module is shown at start (the home module).
selector = window.findChild(QtWidgets.QToolBar, "ModuleSelectorToolBar")
panel = window.findChild(QtWidgets.QWidget, "ModulePanel")
assert panel is not None
shown = [w for w in panel.findChildren(QtWidgets.QWidget) if w.objectName().endswith("ModuleWidget") and w.isVisible()]
assert shown, "no module shown at start"
# A first start shows the start page.
welcome = window.findChild(QtWidgets.QWidget, "WelcomeModuleWidget")
assert welcome is not None and welcome.isVisible(), [w.objectName() for w in shown]


def select(module):
    tarnel.util.selectModule(module)
    settle()
    widget = window.findChild(QtWidgets.QWidget, module + "ModuleWidget")
    assert widget is not None and widget.isVisible(), module
    return widget


# Trees of the panels: tall enough to list and pick nodes.
for module, tree in (("Models", "SubjectHierarchyTreeView"), ("Volumes", "ActiveVolumeNodeSelector"),
                     ("Segmentations", "KSDLNodeSelector_Segmentation")):
    widget = select(module)
    view = widget.findChild(QtWidgets.QAbstractItemView, tree)
    assert view is not None, (module, tree)
    assert view.isVisible() and view.height() >= 120, (module, tree, view.height())
    table = widget.findChild(QtWidgets.QTableView, "SegmentsTable")
    if module == "Segmentations":
        assert table is not None and table.height() >= 100, table.height() if table else None

# Nothing shows through the closed "Volume Information" section.
volumes = select("Volumes")
information = volumes.findChild(QtWidgets.QWidget, "InfoCollapsibleButton")
assert information.property("collapsed"), "the section is open at start"
inside = [w for w in information.findChildren(QtWidgets.QWidget) if w.isVisible()]
assert not inside, [w.objectName() for w in inside]

# The colour table list shows every table.
colors = select("Colors")
combo = [c for c in colors.findChildren(QtWidgets.QComboBox) if c.isVisible()][0]
combo.showPopup()
settle()
tree = combo.view()
model = tree.model()
rows = 0
index = model.index(0, 0, tree.rootIndex())
while index.isValid():
    rect = tree.visualRect(index)
    assert tree.viewport().rect().contains(rect), ("row %d not shown" % rows, rect, tree.viewport().rect())
    rows += 1
    index = tree.indexBelow(index)
assert rows >= 2, rows
combo.hidePopup()
settle()

# Every layout of the View menu: every view it holds is shown, none
# squeezed to its bar, and the conventional layouts give the 3D view and the
# slice row their halves.
layoutManager = app.layoutManager()
menu = window.findChild(QtWidgets.QMenu, "LayoutMenu")
viewClasses = ("qKSDLSliceWidget", "qKSDLThreeDWidget", "qKSDLTableWidget", "qKSDLPlotWidget")
checked = 0
for action in menu.actions():
    if action.isSeparator() or action.data() is None or action.menu() is not None:
        continue
    action.trigger()
    settle(30)
    layout = layoutManager.layout
    views = [w for w in window.findChildren(QtWidgets.QWidget)
             if w.metaObject().className() in viewClasses and w.isVisible()
             and w.window() is window]
    assert views, action.text()
    for view in views:
        assert view.height() >= 80 and view.width() >= 80, (action.text(), view.objectName(), view.size())
    if action.objectName() in ("ViewLayoutConventionalAction", "ViewLayoutThreeOverThreeAction"):
        heights = sorted({view.height() for view in views})
        assert heights[-1] - heights[0] <= 0.1 * heights[-1], (action.text(), heights)
    checked += 1
assert checked >= 20, checked
print("user interface ok:", checked, "layouts")
