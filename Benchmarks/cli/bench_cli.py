#!/usr/bin/python3.11
"""Runs every command-line tool against a plain image-toolkit program.

Each case runs one tool as a user runs it from a shell (TarnelCLIHost, the
tool library and its arguments: start-up included) and the plain program a
user would write for the same job with the toolkit alone (Benchmarks/cli/
Plain*.cxx: one read per volume, the one filter for the job, a linear
resample only where the grids differ, one write), alternating, several times
each, on the same real-size volumes (301 x 370 x 316 voxels made from the
toolkit examples' T1 head): unsigned 8-bit NIfTI, signed 16-bit raw NRRD and
float gzip NRRD inputs, uncompressed NIfTI output on both sides.

For every case it prints the median wall time and the median peak memory of
both sides and their ratios (ours / plain), the steady-state time ratio
(each side's start-up taken off) and the ratio of processor time (user and
system, all threads), which a loaded machine disturbs less than wall time.
The tools never write over an output in place: they write a new file beside
it and rename it over the old one once it is complete, which costs the file
system more than truncating and rewriting the old file as the plain programs
do. The "safe" column gives the time ratio against the plain program run the
same way (written into a temporary folder, renamed over the output), which
shows what the tool's own code costs. The start-up cases compare a tool's
"--xml" run with an empty program linking the same file formats. The last
line names the worst time, processor time, same-write time and memory ratio
over all cases.

Usage: bench_cli.py [--build-dir DIR] [--runs N] [--threads N] [--jobs N]
                    [--only SUBSTRING]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "Benchmarks"))
from benchmark_process import alternated, median_run, ratios, run_measured, run_measured_replacing  # noqa: E402

TOOLS = ["AddScalarVolumes", "SubtractScalarVolumes", "MultiplyScalarVolumes", "CastScalarVolume",
         "ThresholdScalarVolume", "OrientScalarVolume", "MaskScalarVolume", "CheckerBoardFilter"]
PLAIN = ["PlainEmpty", "PlainAdd", "PlainSubtract", "PlainMultiply", "PlainCast", "PlainThreshold",
         "PlainOrient", "PlainMask", "PlainCheckerBoard", "BenchmarkVolumes"]
KINDS = [("u8 nii", "u8", ".nii"), ("i16 raw nrrd", "i16", ".nrrd"), ("f32 gzip nrrd", "f32", ".nrrd")]


def build(build_dir, jobs):
    if not os.path.exists(os.path.join(build_dir, "build.ninja")):
        subprocess.run(["cmake", "-S", SOURCE, "-B", build_dir, "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=Release", "-DPython3_EXECUTABLE=/usr/bin/python3.11"],
                       check=True, stdout=subprocess.DEVNULL)
    targets = ["TarnelCLIHost"] + [tool + "Cli" for tool in TOOLS]
    subprocess.run(["ninja", "-C", build_dir, "-j", str(jobs)] + targets, check=True,
                   stdout=subprocess.DEVNULL)
    plain_dir = os.path.join(build_dir, "cli-plain")
    subprocess.run(["cmake", "-S", os.path.join(SOURCE, "Benchmarks", "cli"), "-B", plain_dir,
                    "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["ninja", "-C", plain_dir, "-j", str(jobs)] + PLAIN, check=True,
                   stdout=subprocess.DEVNULL)
    return plain_dir


def cases(data, out):
    """(name, tool, tool arguments, plain program, plain arguments)."""
    def volume(name):
        return os.path.join(data, name)

    listed = []
    for label, kind, extension in KINDS:
        t1 = volume("t1_%s%s" % (kind, extension))
        t2 = volume("t2_%s%s" % (kind, extension))
        cast_to = "Short" if kind == "f32" else "Float"
        listed += [
            ("Add %s" % label, "AddScalarVolumes", [t1, t2, out], "PlainAdd", [t1, t2, out]),
            ("Subtract %s" % label, "SubtractScalarVolumes", [t1, t2, out], "PlainSubtract", [t1, t2, out]),
            ("Multiply %s" % label, "MultiplyScalarVolumes", [t1, t2, out], "PlainMultiply", [t1, t2, out]),
            ("Cast %s" % label, "CastScalarVolume", ["-t", cast_to, t1, out], "PlainCast", [t1, out, cast_to]),
            ("Threshold %s" % label, "ThresholdScalarVolume", [t1, out], "PlainThreshold", [t1, out, "1", "200"]),
            ("Orient %s" % label, "OrientScalarVolume", ["-o", "ASL", t1, out], "PlainOrient", [t1, out]),
            ("Mask %s" % label, "MaskScalarVolume", [t1, volume("mask_u8.nii"), out],
             "PlainMask", [t1, volume("mask_u8.nii"), out]),
            ("CheckerBoard %s" % label, "CheckerBoardFilter", [t1, t2, out], "PlainCheckerBoard", [t1, t2, out]),
        ]
    t1 = volume("t1_u8.nii")
    other = volume("t2_u8_grid.nii")
    listed += [
        ("Add u8 other grid", "AddScalarVolumes", [t1, other, out], "PlainAdd", [t1, other, out]),
        ("Subtract u8 other grid", "SubtractScalarVolumes", [t1, other, out], "PlainSubtract", [t1, other, out]),
        ("Multiply u8 other grid", "MultiplyScalarVolumes", [t1, other, out], "PlainMultiply", [t1, other, out]),
        ("Mask u8 other grid", "MaskScalarVolume", [t1, volume("mask_u8_grid.nii"), out],
         "PlainMask", [t1, volume("mask_u8_grid.nii"), out]),
        ("CheckerBoard u8 other grid", "CheckerBoardFilter", [t1, other, out],
         "PlainCheckerBoard", [t1, other, out]),
    ]
    return listed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--threads", type=int, default=4)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--only", default="", help="run only the cases whose name holds this text")
    args = parser.parse_args()

    plain_dir = build(args.build_dir, args.jobs)
    host = os.path.join(args.build_dir, "bin", "TarnelCLIHost")
    modules = os.path.join(args.build_dir, "lib", "Tarnel-5.12", "cli-modules")
    environment = dict(os.environ, ITK_GLOBAL_DEFAULT_NUMBER_OF_THREADS=str(args.threads))

    work = tempfile.mkdtemp(prefix="bench-cli-")
    try:
        subprocess.run([os.path.join(plain_dir, "BenchmarkVolumes"), work], check=True)
        out = os.path.join(work, "out.nii")

        def run_pair(ours_command, plain_command, safe=False):
            """The median runs of both sides and, when safe, of the plain
            program writing the way the tools do (None otherwise)."""
            sides = [lambda: run_measured(ours_command, environment),
                     lambda: run_measured(plain_command, environment)]
            if safe:
                sides.append(lambda: run_measured_replacing(plain_command, out, environment))
            results = [median_run(runs) for runs in alternated(args.runs, *sides)]
            return results[0], results[1], results[2] if safe else None

        rows = []
        startup = {}
        print("%-34s %7s %7s %6s %6s %6s %6s %8s %8s %6s" % (
            "case", "ours s", "plain s", "time", "steady", "cpu", "safe", "ours MiB", "plainMiB", "memory"))

        def report(name, ours, plain, steady, plain_safe):
            time_ratio, cpu_ratio, memory_ratio = ratios(ours, plain)
            safe_ratio = ours.seconds / plain_safe.seconds if plain_safe else None
            rows.append((name, time_ratio, memory_ratio, cpu_ratio, safe_ratio))
            print("%-34s %7.3f %7.3f %6.3f %6s %6.3f %6s %8.1f %8.1f %6.3f" % (
                name, ours.seconds, plain.seconds, time_ratio, "%.3f" % steady if steady is not None else "-",
                cpu_ratio, "%.3f" % safe_ratio if safe_ratio is not None else "-",
                ours.peak_mib, plain.peak_mib, memory_ratio), flush=True)

        for tool in TOOLS:
            library = os.path.join(modules, "lib%sLib.so" % tool)
            ours, plain, _ = run_pair([host, library, "--xml"], [os.path.join(plain_dir, "PlainEmpty")])
            startup[tool] = (ours.seconds, plain.seconds)
            name = "start-up %s --xml" % tool
            if args.only in name:
                report(name, ours, plain, None, None)

        for name, tool, tool_args, program, plain_args in cases(work, out):
            if args.only not in name:
                continue
            library = os.path.join(modules, "lib%sLib.so" % tool)
            ours, plain, plain_safe = run_pair([host, library] + tool_args,
                                               [os.path.join(plain_dir, program)] + plain_args, safe=True)
            ours_start, plain_start = startup[tool]
            steady = None
            if plain.seconds > plain_start:
                steady = max(ours.seconds - ours_start, 0.0) / (plain.seconds - plain_start)
            report(name, ours, plain, steady, plain_safe)

        worst_time = max(rows, key=lambda row: row[1])
        worst_cpu = max(rows, key=lambda row: row[3])
        worst_memory = max(rows, key=lambda row: row[2])
        safe_rows = [row for row in rows if row[4] is not None]
        worst_safe = max(safe_rows, key=lambda row: row[4])
        print("ratio: worst time %.3f (%s), worst cpu %.3f (%s), worst time against the same write %.3f (%s), "
              "worst memory %.3f (%s)" % (worst_time[1], worst_time[0], worst_cpu[3], worst_cpu[0],
                                          worst_safe[4], worst_safe[0], worst_memory[2], worst_memory[0]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
