#!/usr/bin/python3.11
"""Two effects of the segment editor on 256 x 256 x 256 voxels, each against
the plain filter it calls, run on the same input by a plain Python program:

- grow: Grow from seeds with two seed segments on a two-region volume (short,
  with noise); ours is the time from a seed change (a stroke added to a seed
  segment) until the preview shows the new result, as a user waits for it
  (the effect's update delay included); the baseline one run of the filter
  on the merged seeds.
- fill: Fill between slices of a sphere drawn on every tenth slice; ours is
  the time from pressing Initialize until the preview shows the result; the
  baseline one run of the filter on the drawn labelmap.

Prints the best of three runs of each side and, per case, the ratios (ours /
baseline) of that time, of the process time with start-up and of the peak
memory. The last line holds one time ratio per case.
Usage: bench_segmenteditor.py <build dir>
(needs a display: xvfb-run -a /usr/bin/python3.11 bench_segmenteditor.py build)"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from benchmark_process import built_program, fastest_printed  # noqa: E402

program = built_program("Tarnel")
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
modules = os.path.join(build, "lib", "Tarnel-5.12", "qt-loadable-modules")
work = tempfile.mkdtemp(prefix="segmenteditor-")
N = 256

# The inputs, made the same way on both sides.
INPUTS = '''
import numpy
N = %d
def twoRegions():
    k, j, i = numpy.mgrid[0:N, 0:N, 0:N]
    noise = ((i * 7 + j * 13 + k * 5) %% 11) - 5
    return (numpy.where(i < 128 + j // 8, 100, 200) + noise).astype(numpy.int16)
def seeds():
    labels = numpy.zeros((N, N, N), numpy.int16)
    labels[100:156, 100:156, 40:50] = 1
    labels[100:156, 100:156, 220:230] = 2
    return labels
def sphereEveryTenthSlice():
    k, j, i = numpy.mgrid[0:N, 0:N, 0:N]
    inside = (i - 128.0) ** 2 + (j - 127.5) ** 2 + (k - 128.0) ** 2 <= 100.0 ** 2
    drawn = numpy.zeros((N, N, N), numpy.int16)
    drawn[38:219:10] = inside[38:219:10]
    return drawn
''' % N

OURS = INPUTS + '''
import sys, time
import tarnel, tarnel.util, vtk
from vtk.util import numpy_support
from PyQt5 import QtWidgets
qapp = QtWidgets.QApplication.instance()
case = sys.argv[-1]
def settle(count=20):
    for _ in range(count):
        qapp.processEvents()
scene = tarnel.app.ksdlScene()
volume = scene.AddNewNodeByClass("vtkKSDLScalarVolumeNode", "volume")
image = vtk.vtkImageData()
image.SetDimensions(N, N, N)
voxels = twoRegions() if case == "grow" else numpy.zeros((N, N, N), numpy.int16)
image.GetPointData().SetScalars(numpy_support.numpy_to_vtk(voxels.ravel(), deep=True))
volume.SetAndObserveImageData(image)
volume.CreateDefaultDisplayNodes()
segmentationNode = scene.AddNewNodeByClass("vtkKSDLSegmentationNode", "segmentation")
segmentationNode.CreateDefaultDisplayNodes()
def addSegment(name, voxels):
    labelmap = tarnel.vtkOrientedImageData()
    labelmap.SetDimensions(N, N, N)
    labelmap.GetPointData().SetScalars(numpy_support.numpy_to_vtk(voxels.astype(numpy.uint8).ravel(), deep=True))
    matrix = vtk.vtkMatrix4x4()
    volume.GetIJKToRASMatrix(matrix)
    labelmap.SetImageToWorldMatrix(matrix)
    segment = tarnel.vtkSegment()
    segment.SetName(name)
    segment.AddRepresentation("Binary labelmap", labelmap)
    segmentationNode.GetSegmentation().AddSegment(segment, name)
    return labelmap
if case == "grow":
    labels = seeds()
    first = addSegment("inside", labels == 1)
    addSegment("outside", labels == 2)
else:
    addSegment("drawn", sphereEveryTenthSlice() != 0)
tarnel.util.selectModule("SegmentEditor")
settle()
editor = tarnel.modules.segmenteditor.widgetRepresentation().editor()
editor.setSegmentationNode(segmentationNode)
editor.setSourceVolumeNode(volume)
settle()
editor.setActiveEffectByName("Grow from seeds" if case == "grow" else "Fill between slices")
effect = editor.activeEffect().self()
settle()
if case == "grow":
    effect.onInitialize()
    settle()
    shown = effect.previewLabels
    start = time.monotonic()
    # A stroke added to the first seed segment.
    values = numpy_support.vtk_to_numpy(first.GetPointData().GetScalars()).reshape(N, N, N)
    values[120:136, 60:200, 60] = 1
    first.Modified()
    segmentationNode.GetSegmentation().GetSegment("inside").Modified()
    while effect.previewLabels is shown and time.monotonic() - start < 60:
        qapp.processEvents()
else:
    start = time.monotonic()
    effect.onInitialize()
    settle(2)
seconds = time.monotonic() - start
assert effect.previewNode is not None
print("ours: %.3f s" % seconds)
'''

BASELINE = INPUTS + '''
import sys, time
import vtkTarnelSegmentationsModuleLogicPython as logic
from vtkmodules.util import numpy_support
from vtkmodules.vtkCommonDataModel import vtkImageData
case = sys.argv[-1]
def image(voxels):
    result = vtkImageData()
    result.SetDimensions(N, N, N)
    result.GetPointData().SetScalars(numpy_support.numpy_to_vtk(voxels.ravel(), deep=True))
    return result
if case == "grow":
    labels = seeds()
    labels[120:136, 60:200, 60] = 1
    volume, seedImage = image(twoRegions()), image(labels)
    start = time.monotonic()
    grow = logic.vtkTarnelGrowFromSeedsImageFilter()
    grow.SetInputData(volume)
    grow.SetSeedLabelVolume(seedImage)
    grow.Update()
else:
    drawn = image(sphereEveryTenthSlice())
    start = time.monotonic()
    fill = logic.vtkTarnelFillBetweenSlicesImageFilter()
    fill.SetInputData(drawn)
    fill.Update()
print("baseline: %.3f s" % (time.monotonic() - start))
'''

scripts = {}
for name, text in (("ours", OURS), ("baseline", BASELINE)):
    scripts[name] = os.path.join(work, name + ".py")
    with open(scripts[name], "w") as script:
        script.write(text)


def best(command, side, environment=None):
    fields, run = fastest_printed(command, r"%s: ([0-9.]+) s" % side, environment)
    return float(fields[0]), run


# The plain program imports the filters from the module library's Python module
# (which needs the package of the libraries below it).
environment = dict(os.environ, PYTHONPATH=os.pathsep.join(
    [modules, os.path.join(build, "lib", "Tarnel-5.12", "python"), os.environ.get("PYTHONPATH", "")]))
ratios = []
for case, title in (("grow", "grow from seeds, preview after a seed change"),
                    ("fill", "fill between slices, preview after Initialize")):
    ours, ours_process = best([program, "--testing", "--disable-settings", "--no-splash", "--python-code",
                               "import sys; sys.argv.append(%r); exec(open(%r).read())" % (case, scripts["ours"])],
                              "ours")
    base, base_process = best([sys.executable, scripts["baseline"], case], "baseline", environment)
    print("%s: %.3f s / %.3f s = %.2f" % (title, ours, base, ours / base))
    print("  process: %.3f s / %.3f s = %.2f (time with start-up)" % (
        ours_process.seconds, base_process.seconds, ours_process.seconds / base_process.seconds))
    print("  memory: %.0f MiB / %.0f MiB = %.2f (peak)" % (ours_process.peak_mib, base_process.peak_mib,
                                                         ours_process.peak_kib / base_process.peak_kib))
    ratios.append("%s %.2f" % (case, ours / base))
print(", ".join(ratios))
