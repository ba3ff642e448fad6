"""Run by the program test: the web engine is loaded when a user first needs
a web page, not at start. After the start the process has neither the web
engine nor the application's web widgets library; the Help menu's keyboard
shortcuts dialog then shows its documentation page in a web view, the View
menu's Extensions Manager opens with its catalogue page, and a script makes
a web widget through the tarnel package; afterwards both libraries are in
the process. Writes shortcuts.png and shortcuts-more.png (the web page's
tab) into the folder named by TARNEL_PROGRAM_TEST_OUTPUT. A failed check
raises, which ends the run with status 1; "web engine on first use ok" is printed at the end."""
import os

import tarnel
from PyQt5 import QtCore, QtWidgets
from programtest import settle

output = os.environ["TARNEL_PROGRAM_TEST_OUTPUT"]
window = tarnel.app.mainWindow()
settle()


def loaded():
    """The file names of the web engine libraries mapped in the process."""
    with open("/proc/self/maps") as maps:
        names = {os.path.basename(line.split()[-1]) for line in maps if "/" in line}
    return {name for name in names if name.startswith(("libQt5WebEngine", "libqTarnelBaseQTGUIWebEngine"))}


assert not loaded(), loaded()

seen = {}


def action(name):
    found = [a for a in window.findChildren(QtWidgets.QAction) if a.objectName() == name]
    assert found, name
    return found[0]


def look():
    """Notes what the modal dialog on screen shows, then closes it."""
    modal = QtWidgets.QApplication.activeModalWidget()
    if modal is None:
        return
    timer.stop()
    name = modal.metaObject().className()
    views = [w for w in modal.findChildren(QtWidgets.QWidget) if w.metaObject().className() == "QWebEngineView"]
    seen[name] = [(w.objectName(), w.property("url").toString()) for w in views]
    if name == "qTarnelActionsDialog":
        modal.resize(900, 700)
        settle(milliseconds=300)
        modal.grab().save(os.path.join(output, "shortcuts.png"))
        tabs = modal.findChildren(QtWidgets.QTabWidget)
        if tabs:
            tabs[0].setCurrentIndex(tabs[0].count() - 1)
            settle(milliseconds=1500)
            modal.grab().save(os.path.join(output, "shortcuts-more.png"))
    modal.reject()


timer = QtCore.QTimer()
timer.setInterval(100)
timer.timeout.connect(look)

timer.start()
action("HelpKeyboardShortcutsAction").trigger()
timer.stop()
shortcuts = seen.get("qTarnelActionsDialog")
assert shortcuts, seen
assert [view for view in shortcuts if view[0] == "WebView" and view[1].endswith("#mouse-keyboard-shortcuts")], shortcuts
assert {name.split(".so")[0] for name in loaded()} >= {"libQt5WebEngineCore", "libqTarnelBaseQTGUIWebEngine"}, loaded()

timer.start()
action("ViewExtensionsManagerAction").trigger()
timer.stop()
assert "qTarnelExtensionsManagerDialog" in seen, seen
# The catalogue page is a web view of the manager.
assert seen["qTarnelExtensionsManagerDialog"], seen

# A script reaches the web widgets through the tarnel package.
widget = tarnel.qTarnelWebWidget()
assert widget.metaObject().className() == "qTarnelWebWidget"
views = [w for w in widget.findChildren(QtWidgets.QWidget) if w.metaObject().className() == "QWebEngineView"]
assert len(views) == 1, views
print("web engine on first use ok")
