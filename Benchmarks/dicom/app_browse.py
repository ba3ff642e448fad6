"""The application's side of the in-application DICOM browser benchmark, run
by the program (Tarnel --python-script): the application's DICOM database is
the one in BENCH_DICOM_DATABASE (a folder with a ctkDICOM.sql of many
patients, made before), the DICOM module's panel is shown as a user opens
it (prints "enter: <s>", until its tables are filled and drawn), a patient
is selected ("select: <s>", its studies and series shown), the Data module
is shown and the DICOM module again ("again: <s>", with the database
unchanged)."""
import os
import sys
import time

import tarnel
import tarnel.util
from PyQt5 import QtWidgets

import DICOMLib


def settle():
    for _ in range(5):
        QtWidgets.QApplication.processEvents()


assert DICOMLib.DICOMUtils.openDatabase(os.environ["BENCH_DICOM_DATABASE"])
settle()
start = time.perf_counter()
assert tarnel.util.selectModule("DICOM")
settle()
print("enter: %.6f" % (time.perf_counter() - start))
tables = tarnel.modules.DICOMInstance.browserWidget.dicomBrowser.dicomTableManager()
patients = tables.patientsTable()
keys = patients.shownKeys()
start = time.perf_counter()
patients.setCurrentSelection([keys[len(keys) // 2]])
settle()
print("select: %.6f" % (time.perf_counter() - start))
assert len(tables.studiesTable().shownKeys()) == 1
assert len(tables.seriesTable().shownKeys()) == 1
assert tarnel.util.selectModule("Data")
settle()
start = time.perf_counter()
assert tarnel.util.selectModule("DICOM")
settle()
print("again: %.6f" % (time.perf_counter() - start))
print("rows: %d" % len(patients.shownKeys()))
sys.stdout.flush()
sys.exit(0)
