"""Run by the program test: tensor glyphs in a slice view. Writes a small
diffusion-tensor NRRD volume (major axes circling the volume's axis), loads
it, opens it in its module and ticks the red slice view's glyph box, as a
user does. Checks that the red view's pixels change where glyphs are drawn,
and again when the glyphs become tubes coloured by direction. Writes
glyphs.png and done.txt into the folder named by TARNEL_PROGRAM_TEST_OUTPUT.
A failed check raises, which ends the run with status 1."""
import math
import os
import struct

import PythonQt
import tarnel
from PyQt5 import QtWidgets
from programtest import child, settle

output = os.environ["TARNEL_PROGRAM_TEST_OUTPUT"]
app = tarnel.app
window = app.mainWindow()
window.resize(1400, 900)


def writeTensors(path, n=32, slices=6, scale=0.08):
    """Symmetric tensors (6 values a voxel) whose major axis is the tangent of
    a circle around the z axis; the minor eigenvalues grow outwards."""
    data = bytearray()
    for k in range(slices):
        for j in range(n):
            for i in range(n):
                x, y = i - (n - 1) / 2.0, j - (n - 1) / 2.0
                r = math.hypot(x, y) or 1.0
                tx, ty = -y / r, x / r
                major, minor = scale, (0.1 + 0.8 * min(1.0, r / (n / 2.0))) * scale
                data += struct.pack("<6f", minor + (major - minor) * tx * tx, (major - minor) * tx * ty, 0.0,
                                    minor + (major - minor) * ty * ty, 0.0, minor)
    header = ("NRRD0004\ntype: float\ndimension: 4\nspace: right-anterior-superior\n"
              "sizes: 6 %d %d %d\nspace directions: none (1,0,0) (0,1,0) (0,0,1)\n"
              "kinds: 3D-symmetric-matrix domain domain domain\nendian: little\nencoding: raw\n"
              "space origin: (%g,%g,%g)\nmeasurement frame: (1,0,0) (0,1,0) (0,0,1)\n\n"
              % (n, n, slices, -(n - 1) / 2.0, -(n - 1) / 2.0, -(slices - 1) / 2.0))
    with open(path, "wb") as f:
        f.write(header.encode("ascii"))
        f.write(data)


def changedShare(before, after):
    changed = total = 0
    for y in range(0, before.height(), 2):
        for x in range(0, before.width(), 2):
            total += 1
            changed += 1 if before.pixel(x, y) != after.pixel(x, y) else 0
    return changed / float(total)


path = os.path.join(output, "circles.nrrd")
writeTensors(path)
assert app.ioManager().loadFile(path)
settle(30)
volume = app.ksdlScene().GetFirstNodeByClass("vtkKSDLDiffusionTensorVolumeNode")
assert volume is not None and volume.GetName() == "circles"
app.openNodeModule(volume)
settle(30)
red = PythonQt.toPyQt(app.layoutManager().sliceWidget("Red"))
plain = red.grab().toImage()
box = child(QtWidgets.QCheckBox, "RedSliceCheckBox")
assert box.isVisible() and not box.isChecked()
box.click()
settle(30)
lines = red.grab().toImage()
share = changedShare(plain, lines)
assert share > 0.0005, "glyphs changed %.5f of the red view" % share

child(QtWidgets.QComboBox, "GlyphGeometryComboBox").setCurrentIndex(1)
PythonQt.fromPyQt(child(QtWidgets.QWidget, "GlyphSpacingSliderWidget")).value = 3
PythonQt.fromPyQt(child(QtWidgets.QWidget, "GlyphColorByScalarComboBox")).setScalarInvariant(10)
settle(30)
tubes = red.grab().toImage()
share = changedShare(plain, tubes)
assert share > 0.02, "tubes changed %.5f of the red view" % share
# Coloured by direction: the tubes along x are red, those along y green.
reds = greens = 0
for y in range(0, tubes.height(), 2):
    for x in range(0, tubes.width(), 2):
        if tubes.pixel(x, y) == plain.pixel(x, y):
            continue
        c = tubes.pixelColor(x, y)
        reds += 1 if c.red() > 2 * c.green() + 20 and c.red() > 2 * c.blue() + 20 else 0
        greens += 1 if c.green() > 2 * c.red() + 20 and c.green() > 2 * c.blue() + 20 else 0
assert reds > 20 and greens > 20, (reds, greens)

box.click()
settle(30)
share = changedShare(plain, red.grab().toImage())
assert share < 0.0005, "glyphs left %.5f of the red view changed when switched off" % share
assert window.grab().save(os.path.join(output, "glyphs.png"))
with open(os.path.join(output, "done.txt"), "w") as f:
    f.write("glyphs shown\n")
