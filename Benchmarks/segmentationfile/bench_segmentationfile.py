#!/usr/bin/python3.11
"""Segmentations of 25, 50 and 100 segments on a 256^3 grid (one layer of
label values, the segments boxes in a regular pattern) saved as .seg.nrrd
(gzip) and loaded again in the running program, against the plain program a
user would write with numpy and zlib: the label array compressed with zlib
and written, then read, decompressed and shaped back. The load of ours is the
user's (the application's loader, as Add Data does); the saved file holds the
binary labelmap only, so no closed surface is made. Each side runs in a
process of its own per case and measure; prints the best of three runs of
each, and one ratio (ours / baseline) per case for the save time, the load
time and the peak memory of each process.
Usage: bench_segmentationfile.py <build dir>
(needs a display: xvfb-run -a /usr/bin/python3.11 bench_segmentationfile.py build)
SEGMENTATION_COUNTS=100 runs only the cases listed (comma-separated)."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from benchmark_process import built_program, fastest_printed  # noqa: E402

program = built_program("Tarnel")
work = tempfile.mkdtemp(prefix="segmentationfile-")

# The label array of a case: n boxes in a regular pattern of cells, each box
# a little smaller than its cell (background between them).
LABELS = '''
import numpy
def labels(count, size=256):
    cells = 1
    while cells ** 3 < count:
        cells += 1
    step = size // cells
    array = numpy.zeros((size, size, size), dtype=numpy.uint8)
    label = 0
    for k in range(cells):
        for j in range(cells):
            for i in range(cells):
                if label == count:
                    return array
                label += 1
                array[k * step + 1:(k + 1) * step - 1, j * step + 1:(j + 1) * step - 1,
                      i * step + 1:(i + 1) * step - 1] = label
    return array
'''

OURS_SAVE = LABELS + '''
import time, tarnel
from vtkmodules.util import numpy_support
from vtkmodules.vtkCommonDataModel import vtkImageData
count, path = %d, %r
array = labels(count)
image = vtkImageData()
image.SetDimensions(array.shape[2], array.shape[1], array.shape[0])
image.GetPointData().SetScalars(numpy_support.numpy_to_vtk(array.ravel(), deep=True))
scene = tarnel.app.ksdlScene()
labelmap = scene.AddNewNodeByClass("vtkKSDLLabelMapVolumeNode")
labelmap.SetAndObserveImageData(image)
segmentation = scene.AddNewNodeByClass("vtkKSDLSegmentationNode")
assert tarnel.vtkTarnelSegmentationsModuleLogic.ImportLabelmapToSegmentationNode(labelmap, segmentation, "", None)
assert segmentation.GetSegmentation().GetNumberOfSegments() == count
storage = tarnel.vtkKSDLSegmentationStorageNode()
storage.SetFileName(path)
storage.SetUseCompression(1)
start = time.monotonic()
assert storage.WriteData(segmentation)
print("ours save: %%.3f s" %% (time.monotonic() - start))
'''

OURS_LOAD = '''
import time, tarnel
count, path = %d, %r
start = time.monotonic()
assert tarnel.app.ioManager().loadNodes("SegmentationFile", {"fileName": path})
seconds = time.monotonic() - start
node = tarnel.app.ksdlScene().GetFirstNodeByClass("vtkKSDLSegmentationNode")
assert node and node.GetSegmentation().GetNumberOfSegments() == count
assert not node.GetSegmentation().ContainsRepresentation("Closed surface")
print("ours load: %%.3f s" %% seconds)
'''

PLAIN_SAVE = LABELS + '''
import time, zlib
count, path = %d, %r
array = labels(count)
start = time.monotonic()
with open(path, "wb") as f:
    f.write(zlib.compress(array.tobytes(), 6))
print("plain save: %%.3f s" %% (time.monotonic() - start))
'''

PLAIN_LOAD = '''
import time, zlib, numpy
count, path = %d, %r
start = time.monotonic()
with open(path, "rb") as f:
    array = numpy.frombuffer(zlib.decompress(f.read()), dtype=numpy.uint8).reshape(256, 256, 256)
seconds = time.monotonic() - start
assert int(array.max()) == count
print("plain load: %%.3f s" %% seconds)
'''


def script(name, text):
    path = os.path.join(work, name)
    with open(path, "w") as f:
        f.write(text)
    return path


def ours(name, text, measure):
    command = [program, "--testing", "--disable-settings", "--no-splash", "--no-main-window", "--python-code",
               "exec(open(%r).read())" % script(name, text)]
    fields, run = fastest_printed(command, r"ours %s: ([0-9.]+) s" % measure)
    return float(fields[0]), run


def plain(name, text, measure):
    fields, run = fastest_printed([sys.executable, script(name, text)], r"plain %s: ([0-9.]+) s" % measure)
    return float(fields[0]), run


COUNTS = tuple(int(c) for c in os.environ.get("SEGMENTATION_COUNTS", "25,50,100").split(","))
ratios = []
for count in COUNTS:
    ours_file = os.path.join(work, "ours%d.seg.nrrd" % count)
    plain_file = os.path.join(work, "plain%d.zlib" % count)
    ours_save, ours_save_run = ours("ours_save%d.py" % count, OURS_SAVE % (count, ours_file), "save")
    plain_save, plain_save_run = plain("plain_save%d.py" % count, PLAIN_SAVE % (count, plain_file), "save")
    ours_load, ours_run = ours("ours_load%d.py" % count, OURS_LOAD % (count, ours_file), "load")
    plain_load, plain_run = plain("plain_load%d.py" % count, PLAIN_LOAD % (count, plain_file), "load")
    print("%d segments: save %.3f s / %.3f s = %.2f" % (count, ours_save, plain_save, ours_save / plain_save))
    print("%d segments: save memory %.0f MiB / %.0f MiB = %.2f (peak of the process)"
          % (count, ours_save_run.peak_mib, plain_save_run.peak_mib, ours_save_run.peak_kib / plain_save_run.peak_kib))
    print("%d segments: load %.3f s / %.3f s = %.2f" % (count, ours_load, plain_load, ours_load / plain_load))
    print("%d segments: load memory %.0f MiB / %.0f MiB = %.2f (peak of the process)"
          % (count, ours_run.peak_mib, plain_run.peak_mib, ours_run.peak_kib / plain_run.peak_kib))
    ratios.append(ours_load / plain_load)
print("%.2f" % max(ratios))
