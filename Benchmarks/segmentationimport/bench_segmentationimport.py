#!/usr/bin/python3.11
"""A label map of 117 labels (an atlas-like map: regions grown from random
seeds inside the head of the ITK examples' T1 MRI, on a 1 mm grid of about
4 million voxels) imported into a segmentation in the running program, with
the Segmentations panel shown and a segment per label in its table, against
a plain VTK program that labels the connected regions of the same image
(vtkImageConnectivityFilter, all regions of every label value). Prints the
best of three runs of each and one ratio (ours / baseline) per measure: the
import against the labelling, the process time with start-up and the peak
memory.
Usage: bench_segmentationimport.py <build dir>
(needs a display: xvfb-run -a /usr/bin/python3.11 bench_segmentationimport.py build)"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from benchmark_process import built_program, fastest_printed  # noqa: E402

program = built_program("Tarnel")
here = os.path.dirname(os.path.abspath(__file__))
work = tempfile.mkdtemp(prefix="segmentationimport-")
atlas = os.path.join(work, "atlas117.nii.gz")
subprocess.run([sys.executable, os.path.join(here, "make_atlas.py"), atlas], check=True)

ours_script = os.path.join(work, "ours.py")
with open(ours_script, "w") as script:
    script.write('''
import os, time, tarnel, tarnel.util
from PyQt5 import QtWidgets
qapp = QtWidgets.QApplication.instance()
def settle():
    for _ in range(20):
        qapp.processEvents()
app = tarnel.app
scene = app.ksdlScene()
assert app.ioManager().loadNodes("VolumeFile", {"fileName": %r, "labelmap": True})
labels = scene.GetNodesByClass("vtkKSDLLabelMapVolumeNode").GetItemAsObject(0)
segmentation = scene.AddNewNodeByClass("vtkKSDLSegmentationNode")
segmentation.CreateDefaultDisplayNodes()
tarnel.util.selectModule("Segmentations")
settle()
start = time.monotonic()
assert tarnel.vtkTarnelSegmentationsModuleLogic.ImportLabelmapToSegmentationNode(labels, segmentation, "", None)
settle()
seconds = time.monotonic() - start
assert segmentation.GetSegmentation().GetNumberOfSegments() == 117
print("ours: %%.3f s" %% seconds)
''' % atlas)

baseline_script = os.path.join(work, "baseline.py")
with open(baseline_script, "w") as script:
    script.write('''
import time
from vtkmodules.vtkIOImage import vtkNIFTIImageReader
from vtkmodules.vtkImagingMorphological import vtkImageConnectivityFilter
reader = vtkNIFTIImageReader()
reader.SetFileName(%r)
reader.Update()
start = time.monotonic()
image = reader.GetOutput()
labelling = vtkImageConnectivityFilter()
labelling.SetInputData(image)
labelling.SetScalarRange(1, 117)
labelling.SetExtractionModeToAllRegions()
labelling.SetLabelModeToSeedScalar()
labelling.GenerateRegionExtentsOn()
labelling.Update()
seconds = time.monotonic() - start
assert labelling.GetNumberOfExtractedRegions() >= 117
print("baseline: %%.3f s" %% seconds)
''' % atlas)


def best(command, side):
    fields, run = fastest_printed(command, r"%s: ([0-9.]+) s" % side)
    return float(fields[0]), run


ours, ours_process = best([program, "--testing", "--disable-settings", "--no-splash", "--python-code",
                           "exec(open(%r).read())" % ours_script], "ours")
base, base_process = best([sys.executable, baseline_script], "baseline")
print("import: %.3f s / labelling %.3f s = %.2f" % (ours, base, ours / base))
print("process: %.3f s / %.3f s = %.2f (time with start-up)" % (ours_process.seconds, base_process.seconds,
                                                                 ours_process.seconds / base_process.seconds))
print("memory: %.0f MiB / %.0f MiB = %.2f (peak)" % (ours_process.peak_mib, base_process.peak_mib,
                                                   ours_process.peak_kib / base_process.peak_kib))
print("%.2f" % (ours / base))
