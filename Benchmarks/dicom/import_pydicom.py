#!/usr/bin/python3.11
"""The plain side of the DICOM import benchmark: every file of a folder read
with pydicom (the header only, as an index needs) and its patient, study,
series and instance recorded in an SQLite file, in one transaction.
Usage: import_pydicom.py <folder> <database file>. Prints "import: <s>"."""
import os
import sqlite3
import sys
import time

import pydicom

start = time.monotonic()
folder, database = sys.argv[1], sys.argv[2]
connection = sqlite3.connect(database)
connection.executescript("""
CREATE TABLE IF NOT EXISTS Patients (UID INTEGER PRIMARY KEY AUTOINCREMENT, PatientsName TEXT, PatientID TEXT,
  PatientsBirthDate TEXT, PatientsSex TEXT, UNIQUE (PatientID, PatientsName));
CREATE TABLE IF NOT EXISTS Studies (StudyInstanceUID TEXT PRIMARY KEY, PatientsUID INTEGER, StudyID TEXT,
  StudyDate TEXT, StudyTime TEXT, StudyDescription TEXT);
CREATE TABLE IF NOT EXISTS Series (SeriesInstanceUID TEXT PRIMARY KEY, StudyInstanceUID TEXT, SeriesNumber TEXT,
  SeriesDescription TEXT, Modality TEXT);
CREATE TABLE IF NOT EXISTS Images (SOPInstanceUID TEXT PRIMARY KEY, Filename TEXT, SeriesInstanceUID TEXT);
""")
imported = 0
with connection:
    for root, _, names in os.walk(folder):
        for name in sorted(names):
            path = os.path.join(root, name)
            try:
                ds = pydicom.dcmread(path, stop_before_pixels=True)
            except Exception:
                continue
            get = lambda keyword: str(ds.get(keyword, ""))
            connection.execute("INSERT OR IGNORE INTO Patients (PatientsName, PatientID, PatientsBirthDate, "
                               "PatientsSex) VALUES (?, ?, ?, ?)",
                               (get("PatientName"), get("PatientID"), get("PatientBirthDate"), get("PatientSex")))
            patient = connection.execute("SELECT UID FROM Patients WHERE PatientID = ? AND PatientsName = ?",
                                         (get("PatientID"), get("PatientName"))).fetchone()[0]
            connection.execute("INSERT OR IGNORE INTO Studies VALUES (?, ?, ?, ?, ?, ?)",
                               (get("StudyInstanceUID"), patient, get("StudyID"), get("StudyDate"),
                                get("StudyTime"), get("StudyDescription")))
            connection.execute("INSERT OR IGNORE INTO Series VALUES (?, ?, ?, ?, ?)",
                               (get("SeriesInstanceUID"), get("StudyInstanceUID"), get("SeriesNumber"),
                                get("SeriesDescription"), get("Modality")))
            connection.execute("INSERT OR REPLACE INTO Images VALUES (?, ?, ?)",
                               (get("SOPInstanceUID"), path, get("SeriesInstanceUID")))
            imported += 1
connection.close()
print("import: %.6f" % (time.monotonic() - start))
print("imported: %d" % imported)
