"""Run by the program test: the Extensions Manager's catalogue page when only
the "Extensions server URL" of the settings names the catalogue server (no
front end, nothing in the environment). Types the address of the test server
named in TARNEL_PROGRAM_TEST_CATALOGUE on the Extensions settings page, opens
the manager from the View menu's action and goes to the Install Extensions
tab, as a user does: the server's page shows in the view. Then, with the
manager open, the address of a server that does not answer goes in: the
error page with its "Try Again" button shows; the good address again: the
catalogue page is back, without a restart. Writes server-page.png and
done.txt into the folder named by TARNEL_PROGRAM_TEST_OUTPUT. A failed check
raises, which ends the run with status 1.

With TARNEL_PROGRAM_TEST_FROM_ENVIRONMENT set, the server is the one of
TARNEL_EXTENSIONS_MANAGER_SERVER_URL instead (the settings page names none):
the catalogue page shows, then the run ends."""
import os
import time

import tarnel
from PyQt5 import QtWidgets
from programtest import child, childOfClass, whileModal

output = os.environ["TARNEL_PROGRAM_TEST_OUTPUT"]
server = os.environ["TARNEL_PROGRAM_TEST_CATALOGUE"]
nobody = os.environ["TARNEL_PROGRAM_TEST_NOBODY"]
app = tarnel.app
window = app.mainWindow()
model = app.extensionsManagerModel()

panel = childOfClass("qTarnelSettingsExtensionsPanel", parent=app.settingsDialog())
fields = {w.objectName(): w for w in panel.findChildren(QtWidgets.QLineEdit)}
serverField = fields["ExtensionsServerUrlLineEdit"]
assert fields["ExtensionsFrontendServerUrlLineEdit"].text() == "", fields["ExtensionsFrontendServerUrlLineEdit"].text()
fromEnvironment = bool(os.environ.get("TARNEL_PROGRAM_TEST_FROM_ENVIRONMENT"))
if fromEnvironment:
    assert os.environ["TARNEL_EXTENSIONS_MANAGER_SERVER_URL"] == server
    assert serverField.text() == "", serverField.text()
else:
    serverField.setText(server)
assert model.serverUrl().toString() == server, model.serverUrl()
assert model.frontendServerUrl().toString() == ""

catalogue = "%s/catalog/All/%s/%s" % (server, model.tarnelRevision, model.tarnelOs)
seen = {"step": "catalogue", "error": None, "pages": []}
deadline = time.monotonic() + 90


def pageAnswered(js, result):
    """What the page is, as it tells: its state, address, title and whether it
    has the "Try Again" button."""
    seen["page"] = result


def step():
    """One look at the page; moves on when it is the one waited for."""
    modal = QtWidgets.QApplication.activeModalWidget()
    name = modal.metaObject().className() if modal else ""
    if time.monotonic() > deadline:
        raise RuntimeError("stuck at %s, the page: %s" % (seen["step"], seen.get("page")))
    if name != "qTarnelExtensionsManagerDialog":
        return
    child(QtWidgets.QTabWidget, "tabWidget", parent=modal).setCurrentIndex(1)
    page = child(QtWidgets.QWidget, "ExtensionsServerWidget", parent=modal)
    if not seen.get("watching"):
        page.evalResult.connect(pageAnswered)
        seen["watching"] = page
    page.evalJS("document.readyState + ' ' + location.href + ' ' + document.title + ' '"
                " + (document.getElementById('errorTryAgain') ? 'try-again' : 'no-button')")
    shown = seen.get("page") or ""
    if seen["step"] == "catalogue" and shown == "complete %s Extensions catalogue no-button" % catalogue:
        seen["pages"].append(shown)
        modal.grab().save(os.path.join(output, "server-page.png"))
        if fromEnvironment:
            seen["step"] = "done"
            modal.reject()
            return True
        seen["step"] = "nobody"
        seen["page"] = None
        serverField.setText(nobody)
    elif seen["step"] == "nobody" and shown.startswith("complete ") and shown.endswith("try-again"):
        seen["pages"].append(shown)
        seen["step"] = "back"
        seen["page"] = None
        serverField.setText(server)
    elif seen["step"] == "back" and shown == "complete %s Extensions catalogue no-button" % catalogue:
        seen["pages"].append(shown)
        seen["step"] = "done"
        modal.reject()
        return True


action = child(QtWidgets.QAction, "ViewExtensionsManagerAction")
assert action.isVisible()
whileModal(action.trigger, step, seen)

assert seen["error"] is None, seen
assert seen["step"] == "done", seen
with open(os.path.join(output, "done.txt"), "w") as f:
    f.write("\n".join(seen["pages"]) + "\n")
