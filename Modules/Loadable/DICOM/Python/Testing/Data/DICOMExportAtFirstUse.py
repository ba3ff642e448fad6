"""Run by the DICOM module test: right after the start, before anything
opened the application's DICOM database, a volume is exported into the
database through the data tree's "Export to DICOM...": the export opens the
database of the settings (the default folder in the user's documents),
imports the written series into it and shows it in the module's browser.
Writes done.txt into TARNEL_PROGRAM_TEST_OUTPUT; a failed check raises."""
import os

import tarnel
import tarnel.util
from PyQt5 import QtWidgets
from DICOMTestSupport import NIFTI, exportFromDataTree, loadVolume, write

database = tarnel.app.dicomDatabase()
assert not database.isOpen, "the DICOM database was opened at start-up"
volume = loadVolume(NIFTI)
boxes = []


def handle(widget):
    if widget.objectName() == "CreatePatientAndStudyQuestion":
        widget.button(QtWidgets.QMessageBox.Ok).click()
        return True
    if isinstance(widget, QtWidgets.QMessageBox):
        boxes.append(widget.windowTitle() + ": " + widget.text())
        widget.button(QtWidgets.QMessageBox.Ok).click()
        return False
    table = widget.findChild(QtWidgets.QTableWidget, "TagsTable")
    if table is None or table.rowCount() == 0:
        return True
    for row in range(table.rowCount()):
        if table.item(row, 0) is not None and table.item(row, 0).text() == "SeriesDescription":
            table.item(row, 1).setText("Exported at first use")
    toFolder = widget.findChild(QtWidgets.QCheckBox, "ExportToFolderCheckBox")
    assert not toFolder.isChecked()
    widget.findChild(QtWidgets.QPushButton, "ExportButton").click()
    return True


exportFromDataTree(volume, handle)
assert boxes == ["Export successful: DICOM dataset successfully exported to the DICOM database"], boxes
folder = os.path.join(os.path.expanduser("~"), "Documents", "TarnelDICOMDatabase")
assert database.isOpen and database.databaseFilename == os.path.join(folder, "ctkDICOM.sql"), database.databaseFilename
series = [uid for patient in database.patients() for study in database.studiesForPatient(patient)
          for uid in database.seriesForStudy(study)]
assert len(series) == 1, series
files = database.filesForSeries(series[0])
assert len(files) == volume.GetImageData().GetDimensions()[2], len(files)
assert all(f.startswith(os.path.join(folder, "dicom")) for f in files), files[:2]
# The export switched to the module, whose browser lists the new series.
table = tarnel.modules.DICOMInstance.browserWidget.dicomBrowser.dicomTableManager().seriesTable()
assert [table.cellText(key, "Series description") for key in table.shownKeys()] == ["Exported at first use"]
write("done.txt", "ok")
