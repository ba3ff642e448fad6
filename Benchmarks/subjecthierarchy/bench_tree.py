#!/usr/bin/python3.11
"""The Data module's tree in the program against a plain QTreeView over a
QStandardItemModel: a rename from a script (node.SetName), a rename through
the tree's editor and expand-all through the tree's scene menu, at 250 and
2,000 items. Ours is tree_in_program.py in the program (main window 1400 x
900 with its views, the Data module open), run twice: with the tree in the
module panel, and with the tree moved into a window of its own (the tree's
own cost, without the composition of the main window's OpenGL views that
every repaint in that window brings). The peer is tree_plain.py in python3
with PyQt5, a window of 1400 x 900. The sides run alternately, each in its
own process; the times are measured inside each process around each case,
each case ends when the pending events are handled (which draws the
window). Prints, per count and case, the medians and the ratios ours /
plain, and what any change drawn in the main window costs there (a label's
text set): every repaint of a window that holds OpenGL views has Qt
compose the whole window again with them.

Usage (under a display): xvfb-run -a -s "-screen 0 1600x1000x24"
  Benchmarks/subjecthierarchy/bench_tree.py [build folder] [runs]
TREE_COUNTS=250,2000,10000 sets the item counts (250 and 2,000 by default)."""
import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import benchmark_process as bp  # noqa: E402

CASES = ("rename-script", "rename-editor", "expand-all")


def main():
    program = bp.built_program("Tarnel")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    ours_command = [program, "--testing", "--no-splash", "--python-script", os.path.join(HERE, "tree_in_program.py")]
    plain_command = ["/usr/bin/python3.11", os.path.join(HERE, "tree_plain.py")]
    counts = [int(c) for c in os.environ.get("TREE_COUNTS", "250,2000").split(",")]
    for count in counts:
        panel = dict(os.environ, TREE_ITEMS=str(count), LIBGL_ALWAYS_SOFTWARE="1")
        own = dict(panel, TREE_OWN_WINDOW="1")
        in_panel, in_own, plain = bp.alternated(runs, lambda: bp.run_measured(ours_command, panel),
                                                lambda: bp.run_measured(ours_command, own),
                                                lambda: bp.run_measured(plain_command, panel))

        def median(results, case, command):
            return statistics.median(bp.printed_value(r.output, case, command) for r in results)

        for case in CASES:
            ours = median(in_panel, case, ours_command)
            alone = median(in_own, case, ours_command)
            base = median(plain, case, plain_command)
            print("%5d items, %s: %.2f ms in the panel, %.2f ms in a window of its own / %.2f ms plain = "
                  "%.2f, %.2f" % (count, case, ours, alone, base, ours / base, alone / base), flush=True)
        print("  compositions of the main window with its views per rename from a script: %.2f" %
              median(in_panel, "rename-compositions", ours_command), flush=True)
        if count == 2000:
            print("  any change drawn in the program's main window (a status bar label): %.2f ms" %
                  median(in_panel, "window-repaint", ours_command), flush=True)


main()
