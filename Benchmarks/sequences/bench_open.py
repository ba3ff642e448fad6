#!/usr/bin/python3.11
"""Opening a 4-D NRRD volume sequence (raw and gzip): the open time and the
memory the open takes in the running program, against a plain NRRD read with
numpy that copies each frame out of the read array (what a user's script
does to get one array a frame).

Writes the sequence (16-bit voxels) in each encoding and each layout a user
meets: the time axis last (kind "time", as a scanner's export has it) and the
frames first (kind "list", as the program saves a sequence); then runs each side as a process of its own,
alternating, several times. Ours: the program with its main window, the
file opened by a script through the IO manager (the sequence, its browser
and the proxy volume shown in the slice views). Plain: header parsed by hand,
np.fromfile (raw) or zlib (gzip), then one copy per frame (numpy's copy of
a strided view, for frames first).

Prints per case the median open time, the memory the open added at its peak
(the process's peak resident memory during the open less its resident memory
before it; ours opens once its window has drawn), the whole run's wall time
and peak memory (ours opening at once, start-up included), and one ratio a
line:
ours / plain for the open time, the whole run and its peak memory, and the
peak the open added / the data, for each side.

Usage (under a display, e.g. xvfb-run -a -s "-screen 0 1280x1024x24"):
  bench_open.py [--build-dir DIR] [--runs N] [--frames N] [--size X Y Z]
"""
import argparse
import os
import sys
import tempfile

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "Benchmarks"))
from benchmark_process import medians, printed_value, run_measured  # noqa: E402

# Resident memory now and at its peak, and the peak set back to now, from the
# kernel's account of the process (in KiB).
MEMORY = r"""
def memory(field):
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
def reset_peak():
    with open("/proc/self/clear_refs", "w") as refs:
        refs.write("5")
"""

OURS = MEMORY + r"""
import time
import tarnel
from PyQt5 import QtCore
app = tarnel.app
def open_sequence():
    scene = app.ksdlScene()
    start_peak = memory("VmHWM")
    reset_peak()
    before = memory("VmRSS")
    start = time.monotonic()
    if not app.ioManager().loadNodes("SequenceFile", {{"fileName": {file!r}}}):
        raise SystemExit("sequence not loaded")
    app.processEvents()
    elapsed = time.monotonic() - start
    added = memory("VmHWM") - before
    # (Python's wrapping of the node classes, loaded on their first use from a
    # script, is not the open's.)
    sequence = scene.GetFirstNodeByClass("vtkKSDLSequenceNode")
    if sequence.GetNumberOfDataNodes() != {frames}:
        raise SystemExit("%d frames read" % sequence.GetNumberOfDataNodes())
    print("open: %.6f" % elapsed, flush=True)
    print("added: %d" % added, flush=True)
    print("startpeak: %d" % start_peak, flush=True)
    app.exit(0)
# For the open's time and memory, opened once the window is up and its views
# have drawn (what they take for that is not the sequence's); for the whole
# run, at once.
QtCore.QTimer.singleShot({wait}, open_sequence)
"""

PLAIN = MEMORY + r"""
import sys, time, zlib
import numpy as np
file = sys.argv[1]
start_peak = memory("VmHWM")
reset_peak()
before = memory("VmRSS")
start = time.monotonic()
with open(file, "rb") as f:
    fields = {}
    while True:
        line = f.readline().decode().rstrip("\n")
        if not line:
            break
        if ":" in line and not line.startswith("#"):
            key, value = line.split(":", 1)
            fields[key.strip()] = value.strip()
    offset = f.tell()
    sizes = [int(s) for s in fields["sizes"].split()]
    dtype = np.dtype("<i2" if fields["endian"] == "little" else ">i2")
    if fields["encoding"] == "raw":
        data = np.fromfile(f, dtype=dtype, count=int(np.prod(sizes)))
    else:
        data = np.frombuffer(zlib.decompress(f.read(), 15 + 32), dtype=dtype)
volume = data.reshape(sizes[::-1])
if fields["kinds"].split()[0] == "list":
    # the frames first: each frame's voxels are spread over the file
    frames = [volume[..., t].copy() for t in range(sizes[0])]
else:
    # the time last: each frame's voxels are together
    frames = [volume[t].copy() for t in range(sizes[3])]
elapsed = time.monotonic() - start
print("open: %.6f" % elapsed, flush=True)
print("added: %d" % (memory("VmHWM") - before), flush=True)
print("startpeak: %d" % start_peak, flush=True)
"""

WRITER = r"""
import sys, zlib
import numpy as np
path, encoding, frames, x, y, z, first = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), \
    int(sys.argv[5]), int(sys.argv[6]), sys.argv[7] == "first"
if first:
    axes = "sizes: %d %d %d %d\nspace directions: none (1,0,0) (0,1,0) (0,0,1.5)\nkinds: list domain domain domain\n" % (
        frames, x, y, z)
else:
    axes = "sizes: %d %d %d %d\nspace directions: (1,0,0) (0,1,0) (0,0,1.5) none\nkinds: domain domain domain time\n" % (
        x, y, z, frames)
header = ("NRRD0004\ntype: int16\ndimension: 4\nspace: left-posterior-superior\n%sendian: little\n"
          "encoding: %s\nspace origin: (0,0,0)\n\n") % (axes, encoding)
zz, yy, xx = np.meshgrid(np.arange(z), np.arange(y), np.arange(x), indexing="ij")
ball = ((xx - x / 2) ** 2 + (yy - y / 2) ** 2 + (zz - z / 2) ** 2).astype(np.float32)
with open(path, "wb") as f:
    f.write(header.encode())
    packer = zlib.compressobj(1, zlib.DEFLATED, 31) if encoding == "gzip" else None
    noise = np.random.default_rng(3)
    def frame(t):
        # a ball that grows and shrinks, over noise
        radius = (0.2 + 0.1 * np.sin(t / 3.0)) * min(x, y, z)
        values = np.where(ball < radius * radius, 1200, 100).astype("<i2")
        return values + noise.integers(0, 50, values.shape, dtype=np.int16)
    def write(data):
        f.write(packer.compress(data) if packer else data)
    if first:
        # the frames of a slab at a time, interleaved voxel by voxel
        series = np.stack([frame(t) for t in range(frames)], axis=-1)
        for k in range(z):
            write(np.ascontiguousarray(series[k]).tobytes())
    else:
        for t in range(frames):
            write(frame(t).tobytes())
    if packer:
        f.write(packer.flush())
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--frames", type=int, default=32)
    parser.add_argument("--size", type=int, nargs=3, default=(256, 256, 80), metavar=("X", "Y", "Z"))
    args = parser.parse_args()
    program = os.path.join(os.path.abspath(args.build_dir), "bin", "Tarnel")
    if not os.access(program, os.X_OK):
        sys.exit("%s not found: build first" % program)
    x, y, z = args.size
    data_kib = 2 * x * y * z * args.frames / 1024.0
    python = "/usr/bin/python3.11"
    rows = []
    with tempfile.TemporaryDirectory() as folder:
        for encoding, layout in (("raw", "last"), ("gzip", "last"), ("raw", "first"), ("gzip", "first")):
            case = "%s, frames %s" % (encoding, layout)
            sequence = os.path.join(folder, "cine-%s-%s.nrrd" % (encoding, layout))
            # Written by a process of its own, so that no side's peak counts it.
            run_measured([python, "-c", WRITER, sequence, encoding, str(args.frames), str(x), str(y), str(z), layout])
            # The file's data is in the page cache for every run alike.
            sides = {"plain": [python, "-c", PLAIN, sequence]}
            for name, wait in (("ours", 1000), ("ours at once", 0)):
                script = os.path.join(folder, "%s-%s-%s.py" % (name.replace(" ", "-"), encoding, layout))
                with open(script, "w") as f:
                    f.write(OURS.format(file=sequence, frames=args.frames, wait=wait))
                sides[name] = [program, "--disable-settings", "--no-splash", "--python-script", script]
            results = {name: [] for name in sides}
            for _ in range(args.runs):
                for name, command in sides.items():
                    run = run_measured(command)
                    peak = max(run.peak_kib, printed_value(run.output, "startpeak", command))
                    results[name].append((printed_value(run.output, "open", command),
                                          printed_value(run.output, "added", command), run.seconds, peak))
            summary = {name: medians(values) for name, values in results.items()}
            # The open from the first, the whole run from the second.
            ours = summary["ours"][:2] + summary["ours at once"][2:]
            rows.append((case, ours, summary["plain"]))
            os.remove(sequence)
    print("%d frames of %d x %d x %d 16-bit voxels (%.1f MiB): the time axis last (kind time) or the frames"
          " first (kind list)" % (args.frames, x, y, z, data_kib / 1024.0))
    print("%-26s %9s %11s %9s %9s" % ("", "open s", "added MiB", "all s", "MiB"))
    for encoding, ours, plain in rows:
        for name, values in (("ours", ours), ("plain", plain)):
            print("%-26s %9.3f %11.1f %9.2f %9.1f" % ("%s, %s" % (encoding, name), values[0], values[1] / 1024.0,
                                                      values[2], values[3] / 1024.0))
    for encoding, ours, plain in rows:
        print("ratio %s open time (ours / plain): %.2f" % (encoding, ours[0] / plain[0]))
        print("ratio %s whole run (ours / plain): %.2f" % (encoding, ours[2] / plain[2]))
        print("ratio %s whole run peak memory (ours / plain): %.2f" % (encoding, ours[3] / plain[3]))
        print("ratio %s memory the open added / data, ours: %.2f" % (encoding, ours[1] / data_kib))
        print("ratio %s memory the open added / data, plain: %.2f" % (encoding, plain[1] / data_kib))
    return 0


if __name__ == "__main__":
    sys.exit(main())
