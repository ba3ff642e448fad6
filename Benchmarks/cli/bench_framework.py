#!/usr/bin/python3.11
"""A command-line tool run through the module framework vs the tool library
called directly, in this process, on a 256^3 volume already in the scene.

Each case runs CLIFrameworkBenchmark in separate processes, one after the
other and several times: "framework" runs the tool's parameter set with the
command-line logic in-process (the scene volumes handed to the tool in
memory, the entry point called with a registered progress block, the output
made a scene volume); "framework-files" does the same with in-memory
transfer switched off (the volumes written for the tool and read back);
"direct" calls the same library's entry point on files written beforehand
(not timed), as a program with its data on disk. The difference is the
hand-over of the nodes. Cases: Threshold on unsigned
8-bit, signed 16-bit and float volumes, Add on signed 16-bit volumes.

For every case it prints the median time of a run on each side and their
ratio (framework / direct), the same ratio through files, and the peak
memory of each process and their ratio; the framework side holds the output
volume in its scene as well. The last line names the worst ratios of the
in-memory framework runs.

Usage: bench_framework.py [--build-dir DIR] [--runs N] [--size N] [--jobs N]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "Benchmarks"))
from benchmark_process import printed_value, run_measured  # noqa: E402

CASES = [("Threshold u8", "ThresholdScalarVolume", "u8"), ("Threshold i16", "ThresholdScalarVolume", "i16"),
         ("Threshold f32", "ThresholdScalarVolume", "f32"), ("Add i16", "AddScalarVolumes", "i16")]


def build(build_dir, jobs):
    subprocess.run(["cmake", "-S", SOURCE, "-B", build_dir, "-DTARNEL_BUILD_BENCHMARKS=ON"], check=True,
                   stdout=subprocess.DEVNULL)
    targets = ["CLIFrameworkBenchmark"] + sorted({tool + "Cli" for _, tool, _ in CASES})
    subprocess.run(["ninja", "-C", build_dir, "-j", str(jobs)] + targets, check=True, stdout=subprocess.DEVNULL)


def run(command):
    """The median run time the program printed (s) and its peak memory (MiB)."""
    measured = run_measured(command)
    return printed_value(measured.output, "median", command, separator=" "), measured.peak_mib


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-dir", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=5, help="runs per process")
    parser.add_argument("--repeats", type=int, default=3, help="processes per side")
    parser.add_argument("--size", type=int, default=256)
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("TARNEL_JOBS", "4")))
    args = parser.parse_args()
    build(args.build_dir, args.jobs)
    program = os.path.join(args.build_dir, "Benchmarks", "cli", "CLIFrameworkBenchmark")
    modules = os.path.join(args.build_dir, "lib", "Tarnel-5.12", "cli-modules")
    worst_time = (0.0, "")
    worst_memory = (0.0, "")
    print("%-16s %10s %10s %7s %10s %7s %10s %10s %7s" % ("case", "framework", "direct", "time", "files",
                                                          "files/dir", "fw MiB", "dir MiB", "memory"))
    with tempfile.TemporaryDirectory() as folder:
        for name, tool, kind in CASES:
            library = os.path.join(modules, "lib%sLib.so" % tool)
            sides = {"framework": [], "framework-files": [], "direct": []}
            for _ in range(args.repeats):
                for mode in ("framework", "framework-files", "direct"):
                    sides[mode].append(run([program, "--mode", mode, "--tool", library, "--type", kind,
                                            "--size", str(args.size), "--runs", str(args.runs),
                                            "--folder", folder]))
            ft = statistics.median(t for t, _ in sides["framework"])
            xt = statistics.median(t for t, _ in sides["framework-files"])
            dt = statistics.median(t for t, _ in sides["direct"])
            fm = statistics.median(m for _, m in sides["framework"])
            dm = statistics.median(m for _, m in sides["direct"])
            print("%-16s %9.3fs %9.3fs %7.3f %9.3fs %9.3f %10.1f %10.1f %7.3f" % (name, ft, dt, ft / dt, xt, xt / dt,
                                                                                 fm, dm, fm / dm))
            worst_time = max(worst_time, (ft / dt, name))
            worst_memory = max(worst_memory, (fm / dm, name))
    print("ratio: worst time %.3f (%s), worst memory %.3f (%s)" % (worst_time[0], worst_time[1], worst_memory[0],
                                                                   worst_memory[1]))


if __name__ == "__main__":
    main()
