#!/usr/bin/python3.11
"""The effects of the segment editor on 256 x 256 x 256 voxels, each against
the simplest program a user would write with the image toolkit for the same
result (SegmentEditorPlain, built from this folder), on the same inputs:

- grow: Grow from seeds with two seed segments on a two-region volume (short,
  with noise); ours is the time from a seed change (a stroke added to a seed
  segment) until the preview shows the new result, as a user waits for it
  (the effect's update delay included); the baseline the toolkit's
  watershed from the seeds (with the stroke) on the gradient magnitude.
- fill: Fill between slices of a sphere drawn on every tenth slice; ours is
  the time from pressing Initialize until the preview shows the result; the
  baseline the drawn slices' signed distance maps interpolated linearly
  between them.
- fillapply: the same with Apply, until the result is in the segment.
- threshold, margin, hollow, islands: whole-segment edits, from Apply until
  the segment holds the result: Threshold of the two-region volume within
  150..250; Margin of 3 mm (1 mm voxels) of a ball and small cubes; Hollow
  (inside surface, 3 mm) of it; Islands (keep the largest) of it. The
  baselines: the toolkit's binary threshold, dilation and erosion with a
  ball of 3 voxels, connected components relabelled by size, each result
  written into a label map.

Each side runs as a process of its own, the two in turn, three times over;
prints the best run of each side and, per case, the ratios (ours /
baseline) of that time, of the whole process (start-up included) and of its
peak memory, and the voxels of both results where they are counted. The
last line holds one time ratio per case.
Usage: bench_segmenteditor.py <build dir> [case ...]
(needs a display: xvfb-run -a /usr/bin/python3.11 bench_segmenteditor.py build;
the script configures the build folder with -DTARNEL_BUILD_BENCHMARKS=ON and
builds the baseline)"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from benchmark_process import alternated, built_program, printed_fields, run_measured  # noqa: E402

program = built_program("Tarnel")
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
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
def ballAndCubes():
    k, j, i = numpy.mgrid[0:N, 0:N, 0:N]
    r2 = (i - 128.0) ** 2 + (j - 127.5) ** 2 + (k - 128.0) ** 2
    return (r2 <= 80.0 ** 2) | ((r2 > 90.0 ** 2) & (i %% 32 < 3) & (j %% 32 < 3) & (k %% 32 < 3))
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
WHOLE = {"threshold": "Threshold", "margin": "Margin", "hollow": "Hollow", "islands": "Islands"}
voxels = twoRegions() if case in ("grow", "threshold") else numpy.zeros((N, N, N), numpy.int16)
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
elif case == "threshold":
    addSegment("edited", numpy.zeros((N, N, N), bool))
elif case in WHOLE:
    addSegment("edited", ballAndCubes())
else:
    addSegment("drawn", sphereEveryTenthSlice() != 0)
tarnel.util.selectModule("SegmentEditor")
settle()
editor = tarnel.modules.segmenteditor.widgetRepresentation().editor()
editor.setSegmentationNode(segmentationNode)
editor.setSourceVolumeNode(volume)
settle()
editor.setActiveEffectByName({"grow": "Grow from seeds", "fill": "Fill between slices",
                              "fillapply": "Fill between slices"}.get(case) or WHOLE[case])
effect = editor.activeEffect().self()
settle()
if case in WHOLE:
    segmentationNode.GetDisplayNode().SetSegmentVisibility("edited", True)
    editor.setCurrentSegmentID("edited")
    if case == "threshold":
        effect.minimumBox.setValue(150.0)
        effect.maximumBox.setValue(250.0)
    elif case == "margin":
        effect.marginBox.setValue(3.0)
    elif case == "hollow":
        effect.thicknessBox.setValue(3.0)
    settle()
    start = time.monotonic()
    effect.onApply()
    seconds = time.monotonic() - start
    segment = segmentationNode.GetSegmentation().GetSegment("edited")
    labelmap = segment.GetRepresentation("Binary labelmap")
    label = segment.GetLabelValue() if segment.GetLabelValue() > 0 else 1
    print("voxels: %d" % int((numpy_support.vtk_to_numpy(labelmap.GetPointData().GetScalars()) == label).sum()))
elif case == "grow":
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
    if effect.previewLabels is shown:
        raise SystemExit("the preview did not follow the seed change within 60 s")
    seconds = time.monotonic() - start
else:
    start = time.monotonic()
    effect.onInitialize()
    settle(2)
    assert effect.previewNode is not None
    if case == "fillapply":
        effect.onApply()
        assert effect.previewNode is None
    seconds = time.monotonic() - start
print("ours: %.3f s" % seconds)
'''

script = os.path.join(work, "ours.py")
with open(script, "w") as f:
    f.write(OURS)
subprocess.run(["cmake", "-DTARNEL_BUILD_BENCHMARKS=ON", build], check=True, stdout=subprocess.DEVNULL)
subprocess.run(["ninja", "-C", build, "SegmentEditorPlain"], check=True, stdout=subprocess.DEVNULL)
plain = os.path.join(build, "bin", "SegmentEditorPlain")


def measured(command, side):
    run = run_measured(command)
    return float(printed_fields(run.output, r"%s: ([0-9.]+) s" % side, command)[0]), run


CASES = (("grow", "grow from seeds, preview after a seed change"),
         ("fill", "fill between slices, preview after Initialize"),
         ("fillapply", "fill between slices, Initialize and Apply"),
         ("threshold", "threshold, Apply"),
         ("margin", "margin 3 mm, Apply"),
         ("hollow", "hollow 3 mm inside, Apply"),
         ("islands", "islands, keep the largest, Apply"))
chosen = sys.argv[2:] or [case for case, _ in CASES]
ratios = []
for case, title in CASES:
    if case not in chosen:
        continue
    oursCommand = [program, "--testing", "--disable-settings", "--no-splash", "--python-code",
                   "import sys; sys.argv.append(%r); exec(open(%r).read())" % (case, script)]
    baseCase = "fill" if case == "fillapply" else case
    runs = alternated(3, lambda: measured(oursCommand, "ours"),
                      lambda: measured([plain, baseCase, str(N)], "baseline"))
    ours, ours_process = min(runs[0], key=lambda r: r[0])
    base, base_process = min(runs[1], key=lambda r: r[0])
    print("%s: %.3f s / %.3f s = %.2f" % (title, ours, base, ours / base))
    print("  process: %.3f s / %.3f s = %.2f (time with start-up)" % (
        ours_process.seconds, base_process.seconds, ours_process.seconds / base_process.seconds))
    print("  memory: %.0f MiB / %.0f MiB = %.2f (peak)" % (ours_process.peak_mib, base_process.peak_mib,
                                                         ours_process.peak_kib / base_process.peak_kib))
    counted = [printed_fields(run.output, r"voxels: ([0-9]+)", command) for run, command in
               ((ours_process, oursCommand), (base_process, [plain, baseCase]))] if case in (
        "threshold", "margin", "hollow", "islands") else None
    if counted:
        print("  voxels: %s / %s" % (counted[0][0], counted[1][0]))
    ratios.append("%s %.2f" % (case, ours / base))
print(", ".join(ratios))
