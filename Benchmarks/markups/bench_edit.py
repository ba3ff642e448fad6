#!/usr/bin/python3.11
"""Markups edited point by point with the main window open: in the program
(four-view layout, window 1400 x 900), a point list gets 1,000, 2,000, 4,000
and 10,000 control points added one by one from a script, then each moved one
by one, the views drawn after each phase, and is saved as a .mrk.json file;
against a plain VTK program that keeps the same points in a vtkPoints shown
as glyphs in a window of the same size and writes them as JSON
(edit_plain.py). Each side runs in its own process, alternately; the times
are the medians of the runs, measured inside each process around each phase
(the program's start-up is not part of them), and the whole process as a
user runs it is timed too. Both files must hold the same positions.

Prints, for each count, one line per case (add, move, save, process) with
both times and their ratio (ours / plain); the last line is the ratio of
adding 10,000 points.

With "each" as third argument, the views are drawn after each point added
and each point moved (as when a user places and drags points one by one;
the plain side draws its window after each point, with a label by each
point), for 150 and 300 points: one line per count and case with the mean
time of one step of both sides and their ratio, then one line per case with
the program's time a point at 300 points against that at 150 (the cost of a
point should not grow with the list); the last line is the ratio of moving a
point among 300.

Usage (under a display): xvfb-run -a -s "-screen 0 1600x1000x24"
  Benchmarks/markups/bench_edit.py [build folder] [runs] [each]"""
import json
import os
import statistics
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import benchmark_process as bp  # noqa: E402

COUNTS = (1000, 2000, 4000, 10000)
PHASES = ("add", "move", "save")


def saved_positions(path, ours):
    """The positions (RAS) a side saved."""
    with open(path) as handle:
        document = json.load(handle)
    if not ours:
        return [tuple(p) for p in document["points"]]
    markup = document["markups"][0]
    sign = -1.0 if markup.get("coordinateSystem", "LPS") == "LPS" else 1.0
    return [(sign * p["position"][0], sign * p["position"][1], p["position"][2]) for p in markup["controlPoints"]]


def main():
    program = bp.built_program("Tarnel")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    each = len(sys.argv) > 3 and sys.argv[3] == "each"
    counts = (150, 300) if each else COUNTS
    phases = ("add", "move") if each else PHASES
    headline = None
    per_point = {}
    with tempfile.TemporaryDirectory() as folder:
        ours_file = os.path.join(folder, "ours.mrk.json")
        plain_file = os.path.join(folder, "plain.json")
        for count in counts:
            environment = dict(os.environ, MARKUPS_POINTS=str(count), MARKUPS_OUTPUT=ours_file,
                               MARKUPS_EACH="1" if each else "0")
            ours_command = [program, "--testing", "--python-script", os.path.join(HERE, "edit_in_program.py")]
            plain_command = ["/usr/bin/python3.11", os.path.join(HERE, "edit_plain.py"), str(count), plain_file]
            if each:
                plain_command.append("each")
            ours_runs, plain_runs = bp.alternated(runs, lambda: bp.run_measured(ours_command, environment),
                                                  lambda: bp.run_measured(plain_command))
            if each:
                for phase in phases:
                    ours = statistics.median(bp.printed_value(r.output, phase, ours_command) for r in ours_runs)
                    plain = statistics.median(bp.printed_value(r.output, phase, plain_command) for r in plain_runs)
                    print("%5d points, %s a point, drawn after each: %.1f ms / %.1f ms = %.2f" %
                          (count, phase, 1000 * ours / count, 1000 * plain / count, ours / plain))
                    per_point.setdefault(phase, []).append(ours / count)
                    if count == counts[-1] and phase == "move":
                        headline = ours / plain
                sys.stdout.flush()
                continue
            ours_positions = saved_positions(ours_file, True)
            plain_positions = saved_positions(plain_file, False)
            if len(ours_positions) != count or len(ours_positions) != len(plain_positions) or any(
                    abs(a - b) > 1e-9 for p, q in zip(ours_positions, plain_positions) for a, b in zip(p, q)):
                raise SystemExit("%d points: the saved positions differ" % count)
            for phase in PHASES:
                ours = statistics.median(bp.printed_value(r.output, phase, ours_command) for r in ours_runs)
                plain = statistics.median(bp.printed_value(r.output, phase, plain_command) for r in plain_runs)
                print("%5d points, %s: %.3f s / %.3f s = %.2f" % (count, phase, ours, plain, ours / plain))
                if count == COUNTS[-1] and phase == "add":
                    headline = ours / plain
            ours = bp.median_run(ours_runs)
            plain = bp.median_run(plain_runs)
            print("%5d points, process: %.2f s / %.2f s = %.2f (start-up included), peak %.0f MiB / %.0f MiB = %.2f"
                  % (count, ours.seconds, plain.seconds, ours.seconds / plain.seconds, ours.peak_mib,
                     plain.peak_mib, ours.peak_kib / plain.peak_kib))
            sys.stdout.flush()
    if each:
        # A point should cost the same whatever the length of the list.
        for phase in phases:
            times = per_point[phase]
            print("%s a point, %d points against %d: %.1f ms / %.1f ms = %.2f (ours)" %
                  (phase, counts[-1], counts[0], 1000 * times[-1], 1000 * times[0], times[-1] / times[0]))
    print("%.2f" % headline)


if __name__ == "__main__":
    main()
