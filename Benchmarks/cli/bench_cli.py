#!/usr/bin/python3.11
"""Times four command-line tools against a plain image-toolkit program.

Builds the tools and the in-process host in a build folder of its own, and
the baseline program (Benchmarks/cli on its own) below it, writes two
256^3 float volumes, then runs Add, Multiply, Cast and Threshold through
TarnelCLIHost and the same read, filter and write through CLIBaseline,
alternating, several times each. Prints the median wall time and the peak
memory of each, and as its last line the ratios ours / baseline over the
four tools: "ratio: time T memory M". Both sides register the same image
and transform formats at start-up (the tools through ITKFactoryRegistrar,
the baseline the toolkit's standard way); that fixed cost of a run is
printed on its own.

Usage: bench_cli.py [--build-dir DIR] [--size N] [--runs N] [--jobs N]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TOOLS = ["AddScalarVolumes", "MultiplyScalarVolumes", "CastScalarVolume", "ThresholdScalarVolume"]


def build(build_dir, jobs):
    only = "Libs/CliDescriptionParser;Modules/CLI"
    subprocess.run(["cmake", "-S", SOURCE, "-B", build_dir, "-G", "Ninja",
                    "-DCMAKE_BUILD_TYPE=Release", "-DPython3_EXECUTABLE=/usr/bin/python3.11",
                    "-DTARNEL_BUILD_ONLY=" + only],
                   check=True, stdout=subprocess.DEVNULL)
    targets = ["TarnelCLIHost"] + [tool + "Cli" for tool in TOOLS]
    subprocess.run(["ninja", "-C", build_dir, "-j", str(jobs)] + targets, check=True,
                   stdout=subprocess.DEVNULL)
    baseline_dir = os.path.join(build_dir, "cli-baseline")
    subprocess.run(["cmake", "-S", os.path.join(SOURCE, "Benchmarks", "cli"), "-B", baseline_dir,
                    "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["ninja", "-C", baseline_dir, "-j", str(jobs), "CLIBaseline"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(baseline_dir, "CLIBaseline")


def measure(command):
    """Wall time in seconds and peak resident memory in KiB of one run."""
    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.monotonic() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    error = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    if process.returncode != 0:
        raise SystemExit("failed (%d): %s\n%s" % (process.returncode, " ".join(command), error))
    return elapsed, usage.ru_maxrss


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.path.join(SOURCE, "build-bench"))
    parser.add_argument("--size", type=int, default=256)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--jobs", type=int, default=6)
    args = parser.parse_args()

    baseline = build(args.build_dir, args.jobs)
    host = os.path.join(args.build_dir, "bin", "TarnelCLIHost")
    modules = os.path.join(args.build_dir, "lib", "Tarnel-5.12", "cli-modules")

    work = tempfile.mkdtemp(prefix="bench-cli-")
    try:
        a = os.path.join(work, "a.nrrd")
        b = os.path.join(work, "b.nrrd")
        subprocess.run([baseline, "generate", a, str(args.size), "1"], check=True)
        subprocess.run([baseline, "generate", b, str(args.size), "2"], check=True)
        out = os.path.join(work, "out.nrrd")
        cases = {
            "AddScalarVolumes": ([a, b, out], ["add", a, b, out]),
            "MultiplyScalarVolumes": ([a, b, out], ["multiply", a, b, out]),
            "CastScalarVolume": ([a, out], ["cast", a, out]),
            "ThresholdScalarVolume": ([a, out], ["threshold", a, out]),
        }
        total = {"ours": 0.0, "base": 0.0}
        memory = {"ours": 0, "base": 0}
        print("%-24s %10s %10s %12s %12s" % ("tool", "ours s", "plain s", "ours MiB", "plain MiB"))
        for tool in TOOLS:
            ours_args, base_args = cases[tool]
            library = os.path.join(modules, "lib%sLib.so" % tool)
            ours, base = [], []
            for _ in range(args.runs):
                ours.append(measure([host, library] + ours_args))
                base.append(measure([baseline] + base_args))
            ours_time = statistics.median(t for t, _ in ours)
            base_time = statistics.median(t for t, _ in base)
            ours_mem = max(m for _, m in ours)
            base_mem = max(m for _, m in base)
            total["ours"] += ours_time
            total["base"] += base_time
            memory["ours"] += ours_mem
            memory["base"] += base_mem
            print("%-24s %10.3f %10.3f %12.1f %12.1f" % (tool, ours_time, base_time,
                                                        ours_mem / 1024.0, base_mem / 1024.0))
        # The fixed part of every run: loading the program (for ours the
        # host, the tool and the registrar) with all the file formats.
        start_time, start_mem = measure([host, os.path.join(modules, "libCastScalarVolumeLib.so"), "--xml"])
        print("start-up of a tool run (host, tool, all file formats): %.3f s, %.1f MiB"
              % (start_time, start_mem / 1024.0))
        base_start = measure([baseline, "start"])
        print("start-up of the baseline (all file formats): %.3f s, %.1f MiB"
              % (base_start[0], base_start[1] / 1024.0))
        print("ratio: time %.3f memory %.3f" % (total["ours"] / total["base"],
                                                 memory["ours"] / memory["base"]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
