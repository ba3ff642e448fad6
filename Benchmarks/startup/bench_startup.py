#!/usr/bin/python3.11
"""Start-up benchmark: build/bin/Tarnel from process start to its idle main
window with all modules loaded (--exit-after-startup, settings of a fresh
install), against a plain program that opens a QMainWindow with one VTK
render widget, both in this run.

Each program runs five times; the shortest time of each (the steady state on
a loaded machine) and the peak memory of that run are compared. The last
line is the time ratio (ours / plain).

Run from the top of the source tree after a build with
-DTARNEL_BUILD_BENCHMARKS=ON, with a display (for instance under
xvfb-run -a -s "-screen 0 1280x1024x24")."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from benchmark_process import run_measured  # noqa: E402

RUNS = 5


def best(command, environment):
    fastest = min((run_measured(command, environment) for _ in range(RUNS)), key=lambda run: run.seconds)
    return fastest.seconds, fastest.peak_kib


def main():
    build = os.environ.get("TARNEL_BUILD_DIR", "build")
    tarnel = os.path.join(build, "bin", "Tarnel")
    plain = os.path.join(build, "bin", "StartupPlainMainWindow")
    for program in (tarnel, plain):
        if not os.access(program, os.X_OK):
            raise SystemExit("missing %s: build with -DTARNEL_BUILD_BENCHMARKS=ON" % program)
    environment = dict(os.environ)
    environment.setdefault("LIBGL_ALWAYS_SOFTWARE", "1")
    ours_time, ours_memory = best([tarnel, "--disable-settings", "--exit-after-startup"], environment)
    plain_time, plain_memory = best([plain], environment)
    print("Tarnel start-up: %.3f s, %.0f MiB" % (ours_time, ours_memory / 1024.0))
    print("plain QMainWindow with one VTK render widget: %.3f s, %.0f MiB" % (plain_time, plain_memory / 1024.0))
    print("memory ratio: %.2f" % (ours_memory / plain_memory))
    print("time ratio: %.2f" % (ours_time / plain_time))


if __name__ == "__main__":
    main()
