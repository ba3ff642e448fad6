#!/usr/bin/python3.11
"""Volume rendering benchmark: a 256x256x256 16-bit volume rendered in a
512x512 window while the camera turns around it, through the application's
scene, volume rendering logic and 3D view displayable managers ("ours")
against the plain VTK program a user writes for it (the same mapper class,
sample distance, transfer functions and window; "plain"), for the CPU and
the GPU ray cast mappers. Each side runs in its own process, the sides in
turn, five times; the median of each measure is kept.

For each mapper it prints the frame time of both sides and three ratios
(ours / plain): the steady frame time, the process time with start-up and
making of the volume, and the peak memory. The last line is the worst frame
time ratio.

Run from the top of the source tree after a build with
-DTARNEL_BUILD_BENCHMARKS=ON (target VolumeRenderingBenchmark), with a
display: xvfb-run -a -s "-screen 0 1280x1024x24" python3.11
Benchmarks/volumerendering/bench_volumerendering.py [build folder]"""
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from benchmark_process import alternated, built_program, printed_value, run_measured  # noqa: E402

RUNS = 5
FRAMES = "24"


def main():
    program = built_program("VolumeRenderingBenchmark")
    environment = dict(os.environ)
    environment.setdefault("LIBGL_ALWAYS_SOFTWARE", "1")
    worst = 0.0
    for mapper in ("cpu", "gpu"):
        commands = [[program, side, mapper, FRAMES] for side in ("ours", "plain")]
        sides = [lambda command=command: run_measured(command, environment) for command in commands]
        results = alternated(RUNS, *sides)
        frame = []
        wall = []
        memory = []
        for runs, command in zip(results, commands):
            frame.append(statistics.median(printed_value(run.output, "frame ms", command) for run in runs))
            wall.append(statistics.median(run.seconds for run in runs))
            memory.append(statistics.median(run.peak_kib for run in runs))
        print("%s: ours %.1f ms a frame, plain %.1f ms a frame" % (mapper.upper(), frame[0], frame[1]))
        print("%s frame time ratio: %.3f" % (mapper.upper(), frame[0] / frame[1]))
        print("%s process time ratio (with start-up): %.3f" % (mapper.upper(), wall[0] / wall[1]))
        print("%s peak memory ratio: %.3f" % (mapper.upper(), memory[0] / memory[1]))
        worst = max(worst, frame[0] / frame[1])
    print("worst frame time ratio: %.3f" % worst)


if __name__ == "__main__":
    main()
