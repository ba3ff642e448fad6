#!/usr/bin/python3.11
"""What markups point lists cost once drawn, each side in its own process:
in the program (main window 1400 x 900, four-view layout: three slice views
and a 3D view), 10, 50 and 100 point lists of 5 points each are made from a
script and the views drawn (lists_in_program.py); the plain side
(lists_plain.py) makes as many glyph actors of 5 points each, as a user of
VTK alone would, in a window of the same size. Both sides report the time to
make and draw the lists and the resident memory they added, measured inside
the process; the whole process (start-up included) is measured too.

Prints one line per count: memory and time per list of both sides and their
ratios, and the peak memory and time of the whole process; the last line is
the ratio of the memory per list at 100 lists.

Usage (under a display): xvfb-run -a -s "-screen 0 1600x1000x24"
  Benchmarks/markups/bench_lists.py [build folder] [runs]"""
import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import benchmark_process as bp  # noqa: E402

COUNTS = (10, 50, 100)


def main():
    program = bp.built_program("Tarnel")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    headline = None
    for count in COUNTS:
        environment = dict(os.environ, MARKUPS_LISTS=str(count))
        ours_command = [program, "--testing", "--python-script", os.path.join(HERE, "lists_in_program.py")]
        plain_command = ["/usr/bin/python3.11", os.path.join(HERE, "lists_plain.py"), str(count)]
        ours_runs, plain_runs = bp.alternated(runs, lambda: bp.run_measured(ours_command, environment),
                                              lambda: bp.run_measured(plain_command))

        def per_list(results, key, command):
            return statistics.median(bp.printed_value(r.output, key, command) for r in results) / count

        ours_kib = per_list(ours_runs, "resident", ours_command)
        plain_kib = per_list(plain_runs, "resident", plain_command)
        ours_ms = 1000 * per_list(ours_runs, "lists", ours_command)
        plain_ms = 1000 * per_list(plain_runs, "lists", plain_command)
        ours = bp.median_run(ours_runs)
        plain = bp.median_run(plain_runs)
        print("%4d lists of 5 points: %.1f KiB / %.1f KiB a list = %.2f (memory added), %.2f ms / %.2f ms a list = "
              "%.2f (made and drawn); process: peak %.0f MiB / %.0f MiB = %.2f, %.2f s / %.2f s = %.2f" % (
                  count, ours_kib, plain_kib, ours_kib / max(plain_kib, 1e-3), ours_ms, plain_ms, ours_ms / plain_ms,
                  ours.peak_mib, plain.peak_mib, ours.peak_kib / plain.peak_kib, ours.seconds, plain.seconds,
                  ours.seconds / plain.seconds))
        sys.stdout.flush()
        headline = ours_kib / max(plain_kib, 1e-3)
    print("%.2f" % headline)


if __name__ == "__main__":
    main()
