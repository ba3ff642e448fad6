#!/usr/bin/python3.11
"""Times "import tarnel" with every Python-wrapped library loaded against
"import vtkmodules.all", the import a user writes to get all of VTK.

Each case runs in a fresh interpreter (Debian's python3.11) from an existing
build tree, the two sides alternating, several times. For each side it prints
the median wall time of the whole process (start-up included), the median
time of the import statement itself and the peak memory of the process, then
one ratio line per case (ours / baseline). Cases:

- "package": import tarnel, plus the wrapped module libraries of the
  loadable-modules folder imported into it the way module loading does,
  against import vtkmodules.all;
- "on top of VTK": import vtkmodules.all and then the same as above, against
  import vtkmodules.all alone (what the wrappers add for a script that uses
  all of VTK anyway).

The last line is the package case: "ratio: time T memory M".

Usage: bench_pythonimport.py [--build-dir DIR] [--runs N]
"""
import argparse
import os
import statistics
import sys

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "Benchmarks"))
from benchmark_process import alternated, printed_value, run_measured  # noqa: E402

PYTHON = "/usr/bin/python3.11"

CHILD = r"""
import time
start = time.perf_counter()
{code}
print("import: %r" % (time.perf_counter() - start))
"""

TARNEL = """
import os
import tarnel, tarnel.util
tarnel.util.importVTKClassesFromDirectory({modules!r}, "tarnel", filematch="vtkTarnel*Python.*")
assert hasattr(tarnel, "vtkKSDLScene")
"""
VTK_ALL = "import vtkmodules.all"


def run_once(code, package_dir):
    environment = dict(os.environ)
    environment["PYTHONPATH"] = package_dir
    environment.pop("PYTHONHOME", None)
    command = [PYTHON, "-c", CHILD.format(code=code)]
    run = run_measured(command, environment)
    return run.seconds, printed_value(run.output, "import", command), run.peak_kib


def measure(cases, package_dir, runs):
    samples = alternated(runs, *[lambda code=code: run_once(code, package_dir) for code in cases.values()])
    summary = {}
    for name, values in zip(cases, samples):
        summary[name] = (statistics.median(v[0] for v in values), statistics.median(v[1] for v in values),
                         max(v[2] for v in values))
        wall, statement, peak = summary[name]
        print("%-28s process %.3f s  import %.3f s  peak %.1f MiB" % (name, wall, statement, peak / 1024.0))
    return summary


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=9)
    args = parser.parse_args()
    lib = os.path.join(args.build_dir, "lib", "Tarnel-5.12")
    package_dir = os.path.join(lib, "python")
    modules_dir = os.path.join(lib, "qt-loadable-modules")
    if not os.path.isfile(os.path.join(package_dir, "tarnel", "_libraries.py")):
        sys.exit("no wrapped tarnel package in %s: build first" % package_dir)

    ours = TARNEL.format(modules=modules_dir)
    cases = {
        "tarnel (every wrapper)": ours,
        "vtkmodules.all": VTK_ALL,
        "vtkmodules.all + tarnel": VTK_ALL + "\n" + ours,
    }
    # One run of each first, so that the file cache is warm for both sides.
    for code in cases.values():
        run_once(code, package_dir)
    summary = measure(cases, package_dir, args.runs)

    def ratio(name, ours_name, base_name):
        o, b = summary[ours_name], summary[base_name]
        print("%s: process %.2f import %.2f memory %.2f" % (name, o[0] / b[0], o[1] / b[1], o[2] / b[2]))
        return o, b

    ratio("ratio on top of VTK", "vtkmodules.all + tarnel", "vtkmodules.all")
    o, b = summary["tarnel (every wrapper)"], summary["vtkmodules.all"]
    print("ratio: time %.2f memory %.2f" % (o[0] / b[0], o[2] / b[2]))


if __name__ == "__main__":
    main()
