"""Shared by the markups benchmark scripts: the points both sides of
bench_edit.py place and move (point i of count on a helix of radius 40 mm,
turned by phase radians: 0 when added, 1 when moved), the resident memory of
the process, and the drawing of the program's four views."""
import math


def position(i, count, phase):
    angle = 0.05 * i + phase
    return (40.0 * math.cos(angle), 40.0 * math.sin(angle), -50.0 + 100.0 * i / count)


def resident_kib():
    """The resident memory of this process now (KiB)."""
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def draw_views(qapp, layout):
    """In the program: lets it handle what is pending and draws the four
    views of the layout manager layout."""
    for _ in range(3):
        qapp.processEvents()
    for name in ("Red", "Yellow", "Green"):
        layout.sliceWidget(name).sliceView().forceRender()
    layout.threeDWidget(0).threeDView().forceRender()
