#!/usr/bin/python3.11
"""The segment editor panel's refresh with 100, 400 and 1,600 segments,
against the plain Qt panel a user would write for the same list
(SegmentPanelPlain, built from this folder: a table of the segments and a
combo box of the masking choices, refreshed by setting every row again and
filling the combo box anew).

Ours: the program with a segmentation of N empty segments shown in the
Segment Editor panel; the time of one refresh of the panel from its
parameters (updateWidgetFromKSDL, the median of 9). Each side runs as a
process of its own, the two in turn, three times over; the best run of each
side is kept. Prints per count the ratio of the refresh times, of the whole
process (start-up included) and of the peak memory, then the growth
exponent of both sides from 100 to 1,600 segments (linear: 1).
Usage: bench_refresh.py <build dir>   (needs a display: xvfb-run -a; the
script configures the build folder with -DTARNEL_BUILD_BENCHMARKS=ON and
builds the baseline)"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from benchmark_process import built_baseline, built_program, compare_over_counts, program_script_command  # noqa: E402

program = built_program("Tarnel")
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
COUNTS = (100, 400, 1600)

OURS = '''
import os, statistics, sys, time
import tarnel, tarnel.util
from PyQt5 import QtWidgets
qapp = QtWidgets.QApplication.instance()
N = int(sys.argv[-1])
def settle(count=10):
    for _ in range(count):
        qapp.processEvents()
scene = tarnel.app.ksdlScene()
tarnel.app.mainWindow().resize(1400, 900)
segmentationNode = scene.AddNewNodeByClass("vtkKSDLSegmentationNode")
segmentationNode.CreateDefaultDisplayNodes()
segmentation = segmentationNode.GetSegmentation()
for i in range(N):
    segmentation.AddEmptySegment("Segment_%d" % i, "Segment_%d" % i)
tarnel.util.selectModule("SegmentEditor")
settle()
editor = tarnel.modules.segmenteditor.widgetRepresentation().editor()
editor.setSegmentationNode(segmentationNode)
settle()
times = []
for _ in range(9):
    start = time.perf_counter()
    editor.updateWidgetFromKSDL()
    times.append((time.perf_counter() - start) * 1000)
print("ours: %.4f ms" % statistics.median(times), flush=True)
os._exit(0)
'''

plain = built_baseline(build, "SegmentPanelPlain")
ours = program_script_command(program, OURS, "segmenteditor-refresh-")
compare_over_counts("refresh", "segments", "ms", COUNTS, ours, lambda count: [plain, str(count)])
