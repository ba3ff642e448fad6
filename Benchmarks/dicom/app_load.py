"""The application's side of the in-application DICOM loading benchmark, run
by the program (Tarnel --python-script): a series imported into a fresh
DICOM database (not timed), the DICOM module's panel shown as a user opens
it, then, with BENCH_DICOM_MODE "examine", the series examined as its Load
button examines it (prints "examine: <s>", the first examination of the
session), or else loaded as its Load button loads it, twice (prints
"load: <s>", the first load of the session: examination, read, volume node
and data tree items, and "repeated: <s>", the same again). With
BENCH_DICOM_MODE "prepare" the series is only imported; with "fresh" the
database is one a "prepare" run made, and the series is loaded at once
(twice, timed as above), without the module's panel: the first load of a
freshly started program, with every first use it makes. Arguments come in
the environment: BENCH_DICOM_SERIES (the folder of the series),
BENCH_DICOM_DATABASE (a new folder for the database)."""
import os
import sys
import time

import tarnel
import tarnel.util
from PyQt5 import QtWidgets

import DICOMLib

series = os.environ["BENCH_DICOM_SERIES"]
mode = os.environ.get("BENCH_DICOM_MODE")
assert DICOMLib.DICOMUtils.openDatabase(os.environ["BENCH_DICOM_DATABASE"])
if mode != "fresh":
    DICOMLib.DICOMUtils.importDicom(series, False)
db = tarnel.app.dicomDatabase()
uids = [uid for patient in db.patients() for study in db.studiesForPatient(patient) for uid in db.seriesForStudy(study)]
assert len(uids) == 1, uids
if mode == "prepare":
    sys.stdout.flush()
    sys.exit(0)


def load():
    """Loads the series twice, as the module's Load button does, timed."""
    for key in ("load", "repeated"):
        start = time.perf_counter()
        nodes = DICOMLib.DICOMUtils.loadSeriesByUID(uids)
        print("%s: %.6f" % (key, time.perf_counter() - start))
        assert len(nodes) == 1
    print("voxels: %d %d %d" % nodes[0].GetImageData().GetDimensions())
    sys.stdout.flush()


if mode == "fresh":
    load()
    sys.exit(0)

# The module's panel, as the user opens it, and the moment it takes to
# settle before the user picks the series.
tarnel.util.selectModule("DICOM")
for _ in range(20):
    QtWidgets.QApplication.processEvents()
time.sleep(0.5)
QtWidgets.QApplication.processEvents()

if os.environ.get("BENCH_DICOM_MODE") == "examine":
    start = time.perf_counter()
    DICOMLib.DICOMUtils.loadableSeries(uids)
    print("examine: %.6f" % (time.perf_counter() - start))
else:
    load()
sys.stdout.flush()
sys.exit(0)
