#!/usr/bin/python3.11
"""Playback of a 100-frame 128^3 volume sequence at a requested 50 frames a
second: frames drawn per second in the running program (the sequence loaded
from a .seq.nrrd file, played by its browser into the proxy volume shown in
one slice view; a frame is drawn when the view renders an item it has not
drawn yet), and items the browser steps to per second, against a plain VTK program that shallow-copies the frame
images into one vtkImageData shown in a slice view (an image slice mapper in
a render window of the same size), stepping at the same requested rate.

Writes the sequence (16-bit voxels, time axis last) once, then runs each side
as a process of its own, alternating, several times. Prints the median
frames drawn and items stepped to per second of each side (with item skipping on and off for
ours), the median wall time and peak memory of the whole process, and the
ratios ours / plain.

Usage (under a display, e.g. xvfb-run -a -s "-screen 0 1280x1024x24"):
  bench_sequences.py [--build-dir DIR] [--runs N] [--seconds S]
"""
import argparse
import os
import struct
import sys
import tempfile

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "Benchmarks"))
from benchmark_process import medians, printed_fields, printed_value, run_measured  # noqa: E402

SIZE = 128
FRAMES = 100
RATE = 50.0

OURS = r"""
import time
import tarnel
from PyQt5 import QtCore
app = tarnel.app
app.layoutManager().setLayout({layout})
if not app.ioManager().loadNodes("SequenceFile", {{"fileName": {file!r}}}):
    raise SystemExit("sequence not loaded")
scene = app.ksdlScene()
browser = scene.GetFirstNodeByClass("vtkKSDLSequenceBrowserNode")
browser.SetPlaybackItemSkippingEnabled({skipping})
browser.SetPlaybackRateFps({rate})
state = {{"shown": 0, "drawn": 0, "last": browser.GetSelectedItemNumber(), "lastDrawn": None, "counting": False}}
def changed(caller, event):
    item = browser.GetSelectedItemNumber()
    if item != state["last"]:
        state["last"] = item
        if state["counting"]:
            state["shown"] += 1
browser.AddObserver("ModifiedEvent", changed)
# A frame is drawn when the view renders with an item it has not drawn yet.
def rendered(caller, event):
    if state["counting"] and state["last"] != state["lastDrawn"]:
        state["drawn"] += 1
    state["lastDrawn"] = state["last"]
app.layoutManager().sliceWidget("Red").sliceView().renderWindow().AddObserver("EndEvent", rendered)
def start():
    state["counting"] = True
    state["start"] = time.monotonic()
    QtCore.QTimer.singleShot(int({seconds} * 1000), stop)
def stop():
    elapsed = time.monotonic() - state["start"]
    browser.SetPlaybackActive(False)
    print("fps: %.3f" % (state["shown"] / elapsed), flush=True)
    print("drawn: %.3f" % (state["drawn"] / elapsed), flush=True)
    view = app.layoutManager().sliceWidget("Red").sliceView()
    print("view: %d %d" % (view.width, view.height), flush=True)
    app.exit(0)
browser.SetPlaybackActive(True)
QtCore.QTimer.singleShot(1000, start)
"""

PLAIN = r"""
import sys, time
from vtkmodules.vtkIOImage import vtkImageReader2
from vtkmodules.vtkCommonDataModel import vtkImageData
from vtkmodules.vtkRenderingCore import vtkImageSliceMapper, vtkImageSlice, vtkRenderer, vtkRenderWindow
import vtkmodules.vtkRenderingOpenGL2  # noqa: F401
file, header, size, frames, rate, seconds, view = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), \
    float(sys.argv[5]), float(sys.argv[6]), (int(sys.argv[7]), int(sys.argv[8]))
images = []
for f in range(frames):
    reader = vtkImageReader2()
    reader.SetFileName(file)
    reader.SetFileDimensionality(3)
    reader.SetDataScalarTypeToShort()
    reader.SetDataByteOrderToLittleEndian()
    reader.SetDataExtent(0, size - 1, 0, size - 1, 0, size - 1)
    reader.SetHeaderSize(header + f * size * size * size * 2)
    reader.Update()
    image = vtkImageData()
    image.ShallowCopy(reader.GetOutput())
    images.append(image)
display = vtkImageData()
display.ShallowCopy(images[0])
mapper = vtkImageSliceMapper()
mapper.SetInputData(display)
mapper.SetSliceNumber(size // 2)
actor = vtkImageSlice()
actor.SetMapper(mapper)
actor.GetProperty().SetColorWindow(4000)
actor.GetProperty().SetColorLevel(2000)
renderer = vtkRenderer()
renderer.AddViewProp(actor)
window = vtkRenderWindow()
window.SetSize(view[0], view[1])
window.AddRenderer(renderer)
renderer.ResetCamera()
window.Render()
def play(duration, count):
    start = time.monotonic()
    shown = 0
    current = 0
    while True:
        now = time.monotonic() - start
        if now >= duration:
            return shown / now
        due = int(now * rate)
        if due != current:
            current = due
            display.ShallowCopy(images[due % frames])
            window.Render()
            shown += 1 if count else 0
        else:
            time.sleep(max(0.0, (due + 1) / rate - now))
play(1.0, False)
print("fps: %.3f" % play(seconds, True), flush=True)
"""


def write_sequence(path):
    """A moving bright block in a noisy 16-bit volume, frames last."""
    header = ("NRRD0004\ntype: int16\ndimension: 4\nspace: left-posterior-superior\n"
              "sizes: %d %d %d %d\nspace directions: (1,0,0) (0,1,0) (0,0,1) none\n"
              "kinds: domain domain domain time\nendian: little\nencoding: raw\n\n") % (SIZE, SIZE, SIZE, FRAMES)
    with open(path, "wb") as f:
        f.write(header.encode())
        row_cache = {}
        for frame in range(FRAMES):
            for z in range(SIZE):
                for y in range(SIZE):
                    key = (frame % 64, (z + y) % 7, abs(z - 64) < 20 and abs(y - 64) < 20)
                    if key not in row_cache:
                        start = 20 + key[0]
                        values = [100 + 13 * ((x + key[1]) % 11) for x in range(SIZE)]
                        if key[2]:
                            values[start:start + 40] = [3000] * 40
                        row_cache[key] = struct.pack("<%dh" % SIZE, *values)
                    f.write(row_cache[key])
    return len(header.encode())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=5.0)
    args = parser.parse_args()
    program = os.path.join(os.path.abspath(args.build_dir), "bin", "Tarnel")
    if not os.access(program, os.X_OK):
        sys.exit("%s not found: build first" % program)
    environment = dict(os.environ)
    with tempfile.TemporaryDirectory() as folder:
        sequence = os.path.join(folder, "moving.seq.nrrd")
        header = write_sequence(sequence)
        sides = {}
        for skipping in (True, False):
            script = os.path.join(folder, "ours-%d.py" % skipping)
            with open(script, "w") as f:
                # Layout 6: one red slice view.
                f.write(OURS.format(layout=6, file=sequence, skipping=skipping, rate=RATE, seconds=args.seconds))
            sides["ours, skipping %s" % ("on" if skipping else "off")] = [
                program, "--disable-settings", "--no-splash", "--python-script", script]
        plain = ["/usr/bin/python3.11", "-c", PLAIN, sequence, str(header), str(SIZE), str(FRAMES), str(RATE),
                 str(args.seconds)]
        sides["plain VTK"] = plain
        results = {name: [] for name in sides}
        view = None
        for _ in range(args.runs):
            for name, command in sides.items():
                if name == "plain VTK":
                    # The plain window gets the size of our slice view.
                    command = plain + view
                run = run_measured(command, environment)
                if name != "plain VTK":
                    view = list(printed_fields(run.output, r"view: (\d+) (\d+)", command))
                fps = printed_value(run.output, "fps", command)
                # The plain program draws every item it steps to.
                drawn = fps if name == "plain VTK" else printed_value(run.output, "drawn", command)
                results[name].append((drawn, fps, run.seconds, run.peak_kib))
    summary = {name: medians(rows) for name, rows in results.items()}
    print("requested %.0f fps, %d frames of %d^3 16-bit voxels" % (RATE, FRAMES, SIZE))
    print("%-22s %9s %9s %9s %9s" % ("", "drawn/s", "items/s", "all s", "MiB"))
    for name, values in summary.items():
        print("%-22s %9.2f %9.2f %9.2f %9.1f" % (name, values[0], values[1], values[2], values[3] / 1024.0))
    plain = summary["plain VTK"]
    for name in sides:
        if name != "plain VTK":
            ours = summary[name]
            print("ratios (%s / plain): frames drawn a second %.2f, items a second %.2f, whole run %.2f, memory %.2f"
                  % (name, ours[0] / plain[0], ours[1] / plain[1], ours[2] / plain[2], ours[3] / plain[3]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
