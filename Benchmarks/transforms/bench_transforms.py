#!/usr/bin/python3.11
"""Runs two transform cases against plain toolkit programs.

1. Hardening a displacement field on a 256^3 float volume: in the running
   program (the volume and the field file loaded, the volume put under the
   transform and hardened by vtkTarnelTransformLogic.hardenTransform, then
   written) against Benchmarks/transforms/PlainHardenDisplacement.cxx, what a
   user writes with ITK alone (reader, DisplacementFieldTransform,
   ResampleImageFilter with linear interpolation, writer). The same
   displacement field file (64^3 vectors covering the volume) and the same
   number of toolkit threads on both sides.
2. Drawing the glyphs of a 64^3 field in a 3D view: in the running program
   (the field's display node made visible, the 3D view rendered: the
   glyphs computed by the transforms displayable manager and drawn) against
   a plain VTK script (MetaImage reader of the same field, a probe of the field at the same 10 mm
   lattice, vtkGlyph3D of arrows oriented and scaled by the vectors, one
   offscreen render). The grid drawing of the program is timed alone.

Each side runs as its own process, alternately, several times; the medians
of the timed step, of the whole process (start-up included) and of the peak
memory are compared (ratio = ours / plain). Aim for hardening: time at most
1.1.

Usage: bench_transforms.py [--build-dir DIR] [--runs N] [--threads N] [--jobs N] [--size N]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "Benchmarks"))
from benchmark_process import alternated, median_run, printed_value, ratios, run_measured  # noqa: E402

OURS = r'''
import os, time, tarnel, vtk
from PyQt5 import QtWidgets
qapp = QtWidgets.QApplication.instance()
def settle():
    for _ in range(10):
        qapp.processEvents()
app = tarnel.app
scene = app.ksdlScene()
case = %(case)r
if case == "harden":
    assert app.ioManager().loadNodes("VolumeFile", {"fileName": %(volume)r})
    volume = scene.GetFirstNodeByClass("vtkKSDLScalarVolumeNode")
assert app.ioManager().loadNodes("TransformFile", {"fileName": %(field)r})
transform = scene.GetFirstNodeByName("field")
settle()
if case == "harden":
    volume.SetAndObserveTransformNodeID(transform.GetID())
    start = time.monotonic()
    assert tarnel.vtkTarnelTransformLogic.hardenTransform(volume)
    print("step: %%.4f" %% (time.monotonic() - start))
    storage = volume.GetStorageNode()
    storage.SetFileName(%(out)r)
    assert storage.WriteData(volume)
else:
    view = app.layoutManager().threeDWidget(0).threeDView()
    transform.CreateDefaultDisplayNodes()
    display = transform.GetDisplayNode()
    display.SetVisibility2D(0)
    settle()
    view.forceRender()
    start = time.monotonic()
    display.SetVisibility(1)
    view.forceRender()
    print("step: %%.4f" %% (time.monotonic() - start))
    start = time.monotonic()
    display.SetVisualizationMode(1)
    view.forceRender()
    print("grid: %%.4f" %% (time.monotonic() - start))
app.quit()
'''

PLAIN_GLYPHS = r'''
import time
from vtkmodules.vtkIOImage import vtkMetaImageReader
from vtkmodules.vtkCommonDataModel import vtkImageData
from vtkmodules.vtkFiltersCore import vtkProbeFilter, vtkGlyph3D
from vtkmodules.vtkFiltersSources import vtkArrowSource
from vtkmodules.vtkRenderingCore import vtkActor, vtkPolyDataMapper, vtkRenderer, vtkRenderWindow
import vtkmodules.vtkRenderingOpenGL2  # noqa: F401
reader = vtkMetaImageReader()
reader.SetFileName(%(field)r)
reader.Update()
field = vtkImageData()
field.DeepCopy(reader.GetOutput())
field.GetPointData().SetActiveVectors(field.GetPointData().GetArrayName(0))
window = vtkRenderWindow()
window.SetOffScreenRendering(1)
window.SetSize(600, 600)
renderer = vtkRenderer()
window.AddRenderer(renderer)
window.Render()
start = time.monotonic()
bounds = field.GetBounds()
lattice = vtkImageData()
counts = [int((bounds[2 * i + 1] - bounds[2 * i]) // 10.0) + 1 for i in range(3)]
lattice.SetDimensions(counts)
lattice.SetSpacing(10.0, 10.0, 10.0)
lattice.SetOrigin(bounds[0], bounds[2], bounds[4])
probe = vtkProbeFilter()
probe.SetInputData(lattice)
probe.SetSourceData(field)
arrow = vtkArrowSource()
arrow.SetTipResolution(6)
arrow.SetShaftResolution(6)
glyph = vtkGlyph3D()
glyph.SetInputConnection(probe.GetOutputPort())
glyph.SetSourceConnection(arrow.GetOutputPort())
glyph.OrientOn()
glyph.SetVectorModeToUseVector()
glyph.SetScaleModeToScaleByVector()
glyph.SetColorModeToColorByVector()
mapper = vtkPolyDataMapper()
mapper.SetInputConnection(glyph.GetOutputPort())
actor = vtkActor()
actor.SetMapper(mapper)
renderer.AddActor(actor)
renderer.ResetCamera()
window.Render()
print("step: %%.4f" %% (time.monotonic() - start))
print("glyphs:", lattice.GetNumberOfPoints(), "points:", glyph.GetOutput().GetNumberOfPoints())
'''


def build(build_dir, jobs):
    subprocess.run(["ninja", "-C", build_dir, "-j", str(jobs), "Tarnel", "qTarnelTransformsModule"], check=True,
                   stdout=subprocess.DEVNULL)
    folder = os.path.join(build_dir, "transforms-plain")
    subprocess.run(["cmake", "-S", HERE, "-B", folder, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["ninja", "-C", folder, "-j", str(jobs)], check=True, stdout=subprocess.DEVNULL)
    return folder


def measured_step(command, environment):
    run = run_measured(command, environment)
    return run, printed_value(run.output, "step", command)


def report(name, ours, plain):
    ours_runs = [run for run, _ in ours]
    plain_runs = [run for run, _ in plain]
    ours_step = statistics.median(step for _, step in ours)
    plain_step = statistics.median(step for _, step in plain)
    ours_run, plain_run = median_run(ours_runs), median_run(plain_runs)
    time_ratio, cpu_ratio, memory_ratio = ratios(ours_run, plain_run)
    print("%-34s %8.3f %8.3f %6.3f | %8.3f %8.3f %6.3f | %8.1f %8.1f %6.3f" % (
        name, ours_step, plain_step, ours_step / plain_step, ours_run.seconds, plain_run.seconds, time_ratio,
        ours_run.peak_mib, plain_run.peak_mib, memory_ratio))
    return ours_step / plain_step


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--threads", type=int, default=4)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--size", type=int, default=256)
    args = parser.parse_args()

    folder = build(args.build_dir, args.jobs)
    program = os.path.join(args.build_dir, "bin", "Tarnel")
    environment = dict(os.environ, ITK_GLOBAL_DEFAULT_NUMBER_OF_THREADS=str(args.threads),
                       VTK_SMP_MAX_THREADS=str(args.threads))
    work = tempfile.mkdtemp(prefix="bench-transforms-")
    try:
        volume = os.path.join(work, "volume.nrrd")
        field = os.path.join(work, "field.nrrd")
        # VTK's NRRD reader does not read vector fields: the plain script
        # reads the same field as MetaImage.
        field_copy = os.path.join(work, "field.mha")
        subprocess.run([os.path.join(folder, "MakeTransformsData"), volume, str(args.size), field, "64", field_copy],
                       check=True)
        out = os.path.join(work, "out.nrrd")

        def ours_command(case):
            script = os.path.join(work, "ours_%s.py" % case)
            with open(script, "w", encoding="utf-8") as f:
                f.write(OURS % {"case": case, "volume": volume, "field": field, "out": out})
            return ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", program, "--disable-settings", "--no-splash",
                    "--python-code", "exec(open(%r).read())" % script]

        plain_script = os.path.join(work, "plain_glyphs.py")
        with open(plain_script, "w", encoding="utf-8") as f:
            f.write(PLAIN_GLYPHS % {"field": field_copy})

        print("%-34s %8s %8s %6s | %8s %8s %6s | %8s %8s %6s" % (
            "case", "ours s", "plain s", "ratio", "ours p", "plain p", "ratio", "ours MiB", "plainMiB", "ratio"))
        harden = alternated(args.runs, lambda: measured_step(ours_command("harden"), environment),
                            lambda: measured_step([os.path.join(folder, "PlainHardenDisplacement"), volume, field, out],
                                                  environment))
        harden_ratio = report("harden field %d^3 (linear)" % args.size, harden[0], harden[1])
        glyphs = alternated(args.runs, lambda: measured_step(ours_command("glyphs"), environment),
                            lambda: measured_step(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "/usr/bin/python3.11",
                                                   plain_script], environment))
        glyph_ratio = report("glyphs of a 64^3 field, 3D view", glyphs[0], glyphs[1])
        grid = statistics.median(printed_value(run.output, "grid", []) for run, _ in glyphs[0])
        print("grid of the same field in the program's 3D view: %.3f s" % grid)
        print("ratio: hardening %.3f, glyphs %.3f" % (harden_ratio, glyph_ratio))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
