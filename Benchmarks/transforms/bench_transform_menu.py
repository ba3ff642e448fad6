"""The transform submenu of the data tree with many transforms in the scene:
building its entries (one checkable entry per transform, refreshed at each
opening) against what a user writes with plain PyQt5 for the same list (an
exclusive QActionGroup of checkable actions carrying the transform IDs, whose
texts are set again at each opening through a dictionary by ID).

Run inside the program:
  Tarnel --no-splash --python-script Benchmarks/transforms/bench_transform_menu.py
Prints, per number of transforms, the median time of one opening for ours and
for the plain list, then the growth of ours from 1,000 to 4,000 transforms
(linear: 4) and, last, the ratio ours / plain at 4,000.
"""
import statistics
import time

import tarnel
from PyQt5 import QtWidgets

RUNS = 7


def median_ms(call):
    times = []
    for _ in range(RUNS):
        start = time.perf_counter()
        call()
        times.append((time.perf_counter() - start) * 1000.0)
    return statistics.median(times)


def plain_menu(ids, names, group, entries):
    """The plain list: one entry per ID, made once, renamed at each opening."""
    for node_id, name in zip(ids, names):
        entry = entries.get(node_id)
        if entry is None:
            entry = QtWidgets.QAction(name, group)
            entry.setCheckable(True)
            entry.setVisible(False)
            entry.setData(node_id)
            group.addAction(entry)
            entries[node_id] = entry
        else:
            entry.setText(name)


scene = tarnel.app.ksdlScene()
plugin = tarnel.qTarnelSubjectHierarchyPluginHandler.instance().pluginByName("Transforms")
holder = QtWidgets.QWidget()
group = QtWidgets.QActionGroup(holder)
group.setExclusive(True)
entries = {}
ours = {}
for count in (1000, 2000, 4000):
    while scene.GetNumberOfNodesByClass("vtkKSDLTransformNode") < count:
        scene.AddNewNodeByClass("vtkKSDLLinearTransformNode")
    nodes = [scene.GetNthNodeByClass(i, "vtkKSDLTransformNode") for i in range(count)]
    ids = [node.GetID() for node in nodes]
    names = [node.GetName() for node in nodes]
    plugin.transformContextMenuActions()
    plain_menu(ids, names, group, entries)
    ours[count] = median_ms(plugin.transformContextMenuActions)
    plain = median_ms(lambda: plain_menu([n.GetID() for n in nodes], [n.GetName() for n in nodes], group, entries))
    print("%d transforms: ours %.1f ms, plain %.1f ms" % (count, ours[count], plain))
print("growth from 1,000 to 4,000 transforms: %.2f (linear: 4)" % (ours[4000] / ours[1000]))
print("%.2f" % (ours[4000] / plain))
tarnel.app.exit(0)
