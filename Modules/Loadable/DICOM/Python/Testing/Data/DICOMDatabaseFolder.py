"""Run by the DICOM module test: the folder of the application's DICOM
database cannot be made (a file stands where the user's documents folder
would be). The Load DICOM action shows the module's browser all the same,
which tells why no database is open and offers to open it again; once the
folder is there, Open again opens the database and a folder imports into
it. Writes done.txt into TARNEL_PROGRAM_TEST_OUTPUT; a failed check raises."""
import os

import PythonQt
import tarnel
import tarnel.util
from PyQt5 import QtWidgets
from DICOMTestSupport import SAMPLES, output, settle, write

documents = os.path.join(os.path.expanduser("~"), "Documents")
os.makedirs(os.path.dirname(documents), exist_ok=True)
with open(documents, "w") as stream:
    stream.write("not a folder\n")
folder = os.path.join(documents, "TarnelDICOMDatabase")
fileName = os.path.join(folder, "ctkDICOM.sql")

window = PythonQt.toPyQt(tarnel.util.mainWindow())
window.findChild(QtWidgets.QAction, "LoadDICOMAction").trigger()
settle()
browserWidget = getattr(tarnel.modules.DICOMInstance, "browserWidget", None)
assert browserWidget is not None, "the DICOM module's panel was not made"
browser = browserWidget.dicomBrowser
database = tarnel.app.dicomDatabase()
assert not database.isOpen
label = browser.findChild("ImportLabel").text
assert label == "The DICOM database %s cannot be created: its folder %s does not exist." % (fileName, folder), label
openAgain = browser.findChild("OpenDatabaseAgainButton")
assert not openAgain.isHidden()

# The folder is there now: Open again opens the database.
os.remove(documents)
os.makedirs(folder)
openAgain.click()
settle()
assert database.isOpen and database.databaseFilename == fileName, database.lastError
assert browser.findChild("ImportLabel").text.startswith("Database: "), browser.findChild("ImportLabel").text
assert openAgain.isHidden()
samples = os.path.join(output, "samples")
os.makedirs(samples)
for name in ("CT_small.dcm", "MR_small.dcm"):
    with open(os.path.join(SAMPLES, name), "rb") as source, open(os.path.join(samples, name), "wb") as target:
        target.write(source.read())
browser.importDirectory(samples, tarnel.ctkDICOMBrowser.ImportDirectoryAddLink)
settle()
assert browser.importedCount() == 2, (browser.importedCount(), list(browser.refusedFiles()))
assert len(database.allFiles()) == 2
write("done.txt", "ok")
