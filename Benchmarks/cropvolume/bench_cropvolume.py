#!/usr/bin/python3.11
"""The two crops of the Crop Volume module on a 512 x 512 x 300 short volume
(spacing 0.5 x 0.5 x 1 mm) in the running program, against plain
image-toolkit programs given the same input:

- copying crop: a box of about 400 x 400 x 250 voxels copied by the crop
  logic, against RegionOfInterestImageFilter on the same index range;
- resampling crop: the same box resampled by the crop logic at a spacing
  scale of 1.3 with linear interpolation, against ResampleImageFilter onto
  the same grid with a linear interpolator.

Each side runs in its own process (the program with a --python-code script,
the plain programs built from this folder), the two in turn five times (so
that a change of the machine's load falls on both), the fastest of each
kept; the median of each and the machine's load average (before and after
a case) are printed too, since a crop of some tens of milliseconds varies
much from run to run on a loaded machine. Both use the same number of threads (--threads, default 4: the image
toolkit's and VTK's thread pools). Prints one ratio (ours / plain) per case
for the crop itself, and the process time with start-up and the peak memory
of each.
Usage: bench_cropvolume.py <build dir> [--threads N] [--runs N]
(needs a display: xvfb-run -a /usr/bin/python3.11 bench_cropvolume.py build)"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from benchmark_process import alternated, built_program, printed_fields, run_measured  # noqa: E402

parser = argparse.ArgumentParser()
parser.add_argument("build", nargs="?", default="build")
parser.add_argument("--threads", type=int, default=4)
parser.add_argument("--runs", type=int, default=5)
args = parser.parse_args()
program = built_program("Tarnel")
build = os.path.abspath(args.build)
environment = dict(os.environ, ITK_GLOBAL_DEFAULT_NUMBER_OF_THREADS=str(args.threads),
                   VTK_SMP_MAX_THREADS=str(args.threads))
plain = os.path.join(build, "cropvolume-plain")
subprocess.run(["cmake", "-S", HERE, "-B", plain, "-DCMAKE_BUILD_TYPE=Release"], check=True,
               stdout=subprocess.DEVNULL)
subprocess.run(["cmake", "--build", plain], check=True, stdout=subprocess.DEVNULL)
work = tempfile.mkdtemp(prefix="cropvolume-")
volume = os.path.join(work, "volume.nrrd")
subprocess.run([os.path.join(plain, "MakeCropVolume"), volume], check=True)

# The box, in voxel indices of the volume: 50..449, 60..459, 20..269.
FIRST = (50, 60, 20)
LAST = (449, 459, 269)

ours_script = os.path.join(work, "ours.py")
with open(ours_script, "w") as script:
    script.write('''
import sys, time, tarnel
app = tarnel.app
scene = app.ksdlScene()
assert app.ioManager().loadNodes("VolumeFile", {"fileName": %(volume)r})
volume = scene.GetFirstNodeByClass("vtkKSDLScalarVolumeNode")
import vtk
ijkToRAS = vtk.vtkMatrix4x4()
volume.GetIJKToRASMatrix(ijkToRAS)
first = ijkToRAS.MultiplyPoint(%(first)r + (1,))
last = ijkToRAS.MultiplyPoint(%(last)r + (1,))
spacing = volume.GetSpacing()
roi = scene.AddNewNodeByClass("vtkKSDLMarkupsROINode")
roi.SetCenter([(a + b) / 2 for a, b in zip(first[:3], last[:3])])
roi.SetSize([abs(b - a) + s for a, b, s in zip(first[:3], last[:3], spacing)])
parameters = scene.AddNewNodeByClass("vtkKSDLCropVolumeParametersNode")
parameters.SetInputVolumeNodeID(volume.GetID())
parameters.SetROINodeID(roi.GetID())
parameters.SetVoxelBased(%(voxel)r)
parameters.SetSpacingScaling(1.3)
logic = tarnel.vtkTarnelCropVolumeLogic()
logic.SetKSDLScene(scene)
start = time.monotonic()
assert logic.Apply(parameters) == 0
seconds = time.monotonic() - start
out = parameters.GetOutputVolumeNode()
m = vtk.vtkMatrix4x4()
out.GetIJKToRASMatrix(m)
s = out.GetSpacing()
dims = out.GetImageData().GetDimensions()
lps = [-1, -1, 1]
print("grid: %%s %%s %%s %%s" %% (",".join(repr(v) for v in s), ",".join(str(d) for d in dims),
      ",".join(repr(lps[r] * m.GetElement(r, 3)) for r in range(3)),
      ",".join(repr(lps[r] * m.GetElement(r, c) / s[c]) for r in range(3) for c in range(3))))
print("ours: %%.4f s" %% seconds)
sys.stdout.flush()
app.exit(0)
''' % {"volume": volume, "first": FIRST, "last": LAST, "voxel": "VOXEL"})


def ours_command(voxel_based):
    text = open(ours_script).read().replace("'VOXEL'", repr(voxel_based))
    path = os.path.join(work, "ours_%s.py" % ("voxel" if voxel_based else "resampled"))
    with open(path, "w") as script:
        script.write(text)
    return [program, "--testing", "--disable-settings", "--no-splash", "--python-code",
            "exec(open(%r).read())" % path]


def report(name, ours, ours_run, base, base_run, ours_median, base_median, loads):
    print("%s: %.4f s / plain %.4f s = %.2f" % (name, ours, base, ours / base))
    print("  median: %.4f s / %.4f s = %.2f (%d runs each; load average %.1f before, %.1f after)"
          % (ours_median, base_median, ours_median / base_median, args.runs, loads[0], loads[1]))
    print("  process: %.2f s / %.2f s = %.2f (with start-up)" % (ours_run.seconds, base_run.seconds,
                                                                  ours_run.seconds / base_run.seconds))
    print("  memory: %.0f MiB / %.0f MiB = %.2f (peak)" % (ours_run.peak_mib, base_run.peak_mib,
                                                         ours_run.peak_kib / base_run.peak_kib))
    return ours / base


def fastest_pair(ours, plain, ours_pattern, plain_pattern):
    """Runs both commands in turn; the fastest run of each (as printed) with
    its printed fields, the median printed time of each and the load average
    before and after."""
    def measured(command, pattern):
        run = run_measured(command, environment)
        return printed_fields(run.output, pattern, command), run

    before = os.getloadavg()[0]
    results = alternated(args.runs, lambda: measured(ours, ours_pattern), lambda: measured(plain, plain_pattern))
    fastest = [min(side, key=lambda fields_run: float(fields_run[0][0])) for side in results]
    middle = [statistics.median(float(fields[0]) for fields, _ in side) for side in results]
    return fastest, middle, (before, os.getloadavg()[0])


# Copying crop.
((fields, ours_run), (base_fields, base_run)), middle, loads = fastest_pair(
    ours_command(True), [os.path.join(plain, "PlainCropROI"), volume] + [str(v) for v in FIRST + LAST],
    r"ours: ([0-9.]+) s", r"baseline: ([0-9.e-]+) s")
copy_ratio = report("copying crop", float(fields[0]), ours_run, float(base_fields[0]), base_run, *middle, loads)

# Resampling crop: the plain program gets the grid the logic made (the same
# every run).
grid_run = run_measured(ours_command(False), environment)
grid = [line for line in grid_run.output.splitlines() if line.startswith("grid: ")][0].split()[1:]
((fields, ours_run), (base_fields, base_run)), middle, loads = fastest_pair(
    ours_command(False), [os.path.join(plain, "PlainCropResample"), volume] + grid,
    r"ours: ([0-9.]+) s", r"baseline: ([0-9.e-]+) s")
resample_ratio = report("resampling crop", float(fields[0]), ours_run, float(base_fields[0]), base_run, *middle,
                        loads)
print("%.2f %.2f" % (copy_ratio, resample_ratio))
