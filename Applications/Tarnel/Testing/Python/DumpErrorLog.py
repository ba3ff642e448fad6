"""Run by the program test: copies the run's log file (which holds what the
error log received) and whether the main window is shown into the folder
named by TARNEL_PROGRAM_TEST_OUTPUT."""
import os

import tarnel

with open(tarnel.app.currentLogFile()) as f:
    entries = f.read()
with open(os.path.join(os.environ["TARNEL_PROGRAM_TEST_OUTPUT"], "errorlog.txt"), "w") as f:
    f.write(entries)
    f.write("\nwindowVisible=%s\n" % tarnel.app.mainWindow().isVisible())
