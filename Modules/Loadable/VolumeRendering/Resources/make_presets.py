#!/usr/bin/python3.11
"""Makes the volume rendering presets shipped with the application.

Writes VolumeRenderingPresets.ksdl (a scene of volume property nodes, one per
preset) next to this script, and with --icons the preview image of every
preset under Icons/presets/<name>.png and the module icon Icons/VolumeRendering.png.
The previews are renderings of a phantom made here (a body with skin, fat,
muscle, organs, contrast-filled vessels, lungs and bones for the CT presets;
scaled copies of it for MR, ultrasound, micro-CT and diffusion presets), so
they show what each preset brings out. Rendering needs VTK's Python module
and a display (run it under xvfb-run).

Run from anywhere: python3.11 make_presets.py [--icons]
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

CT_RANGE = (-1024.0, 3071.0)


def preset(name, effective_range, opacity, color, gradient=None, shade=True, ambient=0.2, diffuse=0.8,
           specular=0.2, specular_power=10.0, kind="CT", blend="composite"):
    return {
        "name": name,
        "range": effective_range,
        "opacity": opacity,
        "color": color,
        "gradient": gradient or [(0.0, 1.0), (255.0, 1.0)],
        "shade": shade,
        "ambient": ambient,
        "diffuse": diffuse,
        "specular": specular,
        "specular_power": specular_power,
        "kind": kind,
        "blend": blend,
    }


def ct(name, opacity, color, **options):
    return preset(name, CT_RANGE, [(CT_RANGE[0], 0.0)] + opacity, [(CT_RANGE[0], 0.0, 0.0, 0.0)] + color, **options)


BONE_GRADIENT = [(0.0, 0.0), (40.0, 0.6), (120.0, 1.0)]

PRESETS = [
    ct("CT-AAA",
       [(120.0, 0.0), (200.0, 0.32), (420.0, 0.62), (1100.0, 0.82), (3071.0, 0.85)],
       [(120.0, 0.45, 0.07, 0.04), (220.0, 0.86, 0.22, 0.14), (420.0, 0.96, 0.73, 0.52), (1100.0, 1.0, 0.95, 0.86),
        (3071.0, 1.0, 1.0, 1.0)]),
    ct("CT-AAA2",
       [(80.0, 0.0), (150.0, 0.18), (300.0, 0.55), (900.0, 0.8), (3071.0, 0.85)],
       [(80.0, 0.35, 0.03, 0.02), (160.0, 0.78, 0.12, 0.08), (320.0, 0.98, 0.55, 0.33), (900.0, 1.0, 0.92, 0.8),
        (3071.0, 1.0, 1.0, 1.0)]),
    ct("CT-Air",
       [(-1000.0, 0.12), (-820.0, 0.05), (-600.0, 0.0), (3071.0, 0.0)],
       [(-1000.0, 0.35, 0.62, 0.95), (-820.0, 0.6, 0.85, 1.0), (-600.0, 0.9, 0.95, 1.0), (3071.0, 1.0, 1.0, 1.0)],
       ambient=0.3),
    ct("CT-Bone",
       [(140.0, 0.0), (260.0, 0.28), (600.0, 0.72), (3071.0, 0.9)],
       [(140.0, 0.5, 0.22, 0.12), (280.0, 0.88, 0.75, 0.55), (600.0, 1.0, 0.95, 0.84), (3071.0, 1.0, 1.0, 1.0)],
       gradient=BONE_GRADIENT, specular=0.3),
    ct("CT-Bones",
       [(170.0, 0.0), (200.0, 0.85), (3071.0, 1.0)],
       [(170.0, 0.78, 0.7, 0.56), (400.0, 0.95, 0.9, 0.8), (3071.0, 1.0, 1.0, 1.0)],
       gradient=BONE_GRADIENT, specular=0.35),
    ct("CT-Cardiac",
       [(50.0, 0.0), (130.0, 0.22), (320.0, 0.68), (3071.0, 0.8)],
       [(50.0, 0.5, 0.05, 0.05), (140.0, 0.85, 0.2, 0.12), (330.0, 1.0, 0.78, 0.38), (3071.0, 1.0, 1.0, 0.92)]),
    ct("CT-Cardiac2",
       [(-60.0, 0.0), (40.0, 0.05), (140.0, 0.35), (350.0, 0.72), (3071.0, 0.8)],
       [(-60.0, 0.45, 0.15, 0.1), (40.0, 0.7, 0.25, 0.2), (150.0, 0.92, 0.3, 0.2), (360.0, 1.0, 0.85, 0.6),
        (3071.0, 1.0, 1.0, 1.0)]),
    ct("CT-Cardiac3",
       [(10.0, 0.0), (60.0, 0.08), (100.0, 0.1), (200.0, 0.5), (400.0, 0.75), (3071.0, 0.8)],
       [(10.0, 0.6, 0.15, 0.15), (70.0, 0.75, 0.2, 0.2), (110.0, 0.9, 0.25, 0.25), (210.0, 1.0, 0.55, 0.3),
        (400.0, 1.0, 0.93, 0.75), (3071.0, 1.0, 1.0, 1.0)]),
    ct("CT-Chest-Contrast-Enhanced",
       [(-200.0, 0.0), (-40.0, 0.03), (120.0, 0.06), (220.0, 0.45), (600.0, 0.75), (3071.0, 0.85)],
       [(-200.0, 0.55, 0.35, 0.25), (-40.0, 0.75, 0.5, 0.38), (120.0, 0.85, 0.3, 0.2), (230.0, 0.95, 0.25, 0.18),
        (600.0, 1.0, 0.92, 0.8), (3071.0, 1.0, 1.0, 1.0)]),
    ct("CT-Chest-Vessels",
       [(-750.0, 0.0), (-550.0, 0.08), (-300.0, 0.35), (-50.0, 0.5), (3071.0, 0.55)],
       [(-750.0, 0.3, 0.05, 0.05), (-550.0, 0.65, 0.12, 0.1), (-300.0, 0.9, 0.3, 0.22), (-50.0, 0.98, 0.65, 0.5),
        (3071.0, 1.0, 0.95, 0.9)]),
    ct("CT-Coronary-Arteries",
       [(150.0, 0.0), (240.0, 0.5), (450.0, 0.85), (3071.0, 0.9)],
       [(150.0, 0.6, 0.05, 0.05), (250.0, 0.95, 0.18, 0.1), (450.0, 1.0, 0.72, 0.5), (3071.0, 1.0, 1.0, 1.0)]),
    ct("CT-Coronary-Arteries-2",
       [(100.0, 0.0), (180.0, 0.15), (300.0, 0.65), (3071.0, 0.85)],
       [(100.0, 0.55, 0.1, 0.1), (190.0, 0.88, 0.22, 0.16), (310.0, 1.0, 0.6, 0.35), (3071.0, 1.0, 1.0, 1.0)]),
    ct("CT-Coronary-Arteries-3",
       [(180.0, 0.0), (260.0, 0.7), (3071.0, 0.95)],
       [(180.0, 0.8, 0.12, 0.08), (300.0, 1.0, 0.45, 0.25), (600.0, 1.0, 0.9, 0.75), (3071.0, 1.0, 1.0, 1.0)],
       specular=0.35),
    ct("CT-Cropped-Volume-Bone",
       [(-200.0, 0.0), (100.0, 0.0), (180.0, 0.4), (500.0, 0.85), (3071.0, 0.95)],
       [(-200.0, 0.4, 0.2, 0.15), (100.0, 0.62, 0.35, 0.22), (200.0, 0.9, 0.78, 0.6), (500.0, 1.0, 0.96, 0.88),
        (3071.0, 1.0, 1.0, 1.0)],
       gradient=BONE_GRADIENT),
    ct("CT-Fat",
       [(-220.0, 0.0), (-150.0, 0.3), (-60.0, 0.3), (-20.0, 0.0), (3071.0, 0.0)],
       [(-220.0, 0.75, 0.6, 0.2), (-150.0, 0.95, 0.85, 0.35), (-60.0, 1.0, 0.92, 0.5), (-20.0, 1.0, 0.95, 0.7),
        (3071.0, 1.0, 1.0, 1.0)]),
    ct("CT-Liver-Vasculature",
       [(20.0, 0.0), (55.0, 0.06), (85.0, 0.06), (130.0, 0.5), (300.0, 0.7), (3071.0, 0.7)],
       [(20.0, 0.45, 0.25, 0.15), (60.0, 0.62, 0.36, 0.22), (90.0, 0.66, 0.4, 0.25), (140.0, 0.2, 0.35, 0.9),
        (300.0, 0.7, 0.8, 1.0), (3071.0, 1.0, 1.0, 1.0)]),
    ct("CT-Lung",
       [(-950.0, 0.0), (-850.0, 0.12), (-600.0, 0.25), (-450.0, 0.0), (3071.0, 0.0)],
       [(-950.0, 0.7, 0.35, 0.35), (-850.0, 0.95, 0.55, 0.55), (-600.0, 1.0, 0.75, 0.7), (-450.0, 1.0, 0.9, 0.85),
        (3071.0, 1.0, 1.0, 1.0)]),
    ct("CT-MIP",
       [(-200.0, 0.0), (3071.0, 1.0)],
       [(-200.0, 0.0, 0.0, 0.0), (3071.0, 1.0, 1.0, 1.0)],
       shade=False, blend="mip"),
    ct("CT-Muscle",
       [(-120.0, 0.0), (-60.0, 0.02), (20.0, 0.12), (90.0, 0.35), (300.0, 0.6), (3071.0, 0.8)],
       [(-120.0, 0.85, 0.75, 0.35), (-60.0, 0.9, 0.8, 0.45), (20.0, 0.75, 0.22, 0.18), (90.0, 0.85, 0.3, 0.25),
        (300.0, 0.95, 0.9, 0.8), (3071.0, 1.0, 1.0, 1.0)]),
    ct("CT-Pulmonary-Arteries",
       [(100.0, 0.0), (200.0, 0.45), (500.0, 0.7), (3071.0, 0.75)],
       [(100.0, 0.1, 0.2, 0.6), (210.0, 0.3, 0.45, 0.95), (500.0, 0.95, 0.85, 0.85), (3071.0, 1.0, 1.0, 1.0)]),
    ct("CT-Soft-Tissue",
       [(-160.0, 0.0), (-60.0, 0.08), (60.0, 0.4), (240.0, 0.6), (3071.0, 0.75)],
       [(-160.0, 0.55, 0.3, 0.2), (-60.0, 0.85, 0.6, 0.45), (60.0, 0.95, 0.72, 0.58), (240.0, 1.0, 0.9, 0.82),
        (3071.0, 1.0, 1.0, 1.0)]),
    ct("CT-X-ray",
       [(-400.0, 0.0), (200.0, 0.05), (3071.0, 0.3)],
       [(-400.0, 1.0, 1.0, 1.0), (3071.0, 1.0, 1.0, 1.0)],
       shade=False),
    preset("DTI-FA-Brain", (0.0, 1.0),
           [(0.0, 0.0), (0.18, 0.0), (0.35, 0.25), (0.7, 0.6), (1.0, 0.8)],
           [(0.0, 0.1, 0.1, 0.6), (0.25, 0.1, 0.45, 0.9), (0.45, 0.15, 0.8, 0.4), (0.65, 0.95, 0.9, 0.15),
            (1.0, 0.95, 0.2, 0.1)],
           gradient=[(0.0, 1.0), (1.0, 1.0)], kind="FA"),
    preset("MR-Angio", (0.0, 700.0),
           [(0.0, 0.0), (160.0, 0.0), (260.0, 0.4), (700.0, 0.9)],
           [(0.0, 0.0, 0.0, 0.0), (160.0, 0.55, 0.1, 0.08), (280.0, 0.95, 0.45, 0.3), (700.0, 1.0, 1.0, 0.95)],
           kind="MRA"),
    preset("MR-Default", (0.0, 700.0),
           [(0.0, 0.0), (30.0, 0.0), (220.0, 0.35), (700.0, 0.8)],
           [(0.0, 0.0, 0.0, 0.0), (30.0, 0.5, 0.32, 0.22), (220.0, 0.9, 0.75, 0.62), (700.0, 1.0, 0.97, 0.92)],
           kind="MR"),
    preset("MR-MIP", (0.0, 700.0),
           [(0.0, 0.0), (700.0, 1.0)],
           [(0.0, 0.0, 0.0, 0.0), (700.0, 1.0, 1.0, 1.0)],
           shade=False, kind="MR", blend="mip"),
    preset("MR-T2-Brain", (0.0, 1000.0),
           [(0.0, 0.0), (120.0, 0.0), (400.0, 0.12), (800.0, 0.5), (1000.0, 0.6)],
           [(0.0, 0.0, 0.0, 0.0), (120.0, 0.3, 0.25, 0.45), (400.0, 0.55, 0.55, 0.8), (800.0, 0.85, 0.9, 1.0),
            (1000.0, 1.0, 1.0, 1.0)],
           kind="T2"),
    preset("US-Fetal", (0.0, 255.0),
           [(0.0, 0.0), (70.0, 0.0), (130.0, 0.45), (255.0, 0.95)],
           [(0.0, 0.0, 0.0, 0.0), (70.0, 0.55, 0.3, 0.18), (130.0, 0.9, 0.65, 0.45), (255.0, 1.0, 0.9, 0.78)],
           gradient=[(0.0, 0.3), (30.0, 1.0), (255.0, 1.0)], kind="US"),
    preset("uCT-Bone-16bit", (0.0, 65535.0),
           [(0.0, 0.0), (11000.0, 0.0), (20000.0, 0.5), (65535.0, 0.95)],
           [(0.0, 0.0, 0.0, 0.0), (11000.0, 0.6, 0.45, 0.3), (20000.0, 0.95, 0.88, 0.72), (65535.0, 1.0, 1.0, 1.0)],
           gradient=[(0.0, 1.0), (65535.0, 1.0)], kind="uCT16"),
    preset("uCT-Bone-8bit", (0.0, 255.0),
           [(0.0, 0.0), (60.0, 0.0), (120.0, 0.55), (255.0, 0.95)],
           [(0.0, 0.0, 0.0, 0.0), (60.0, 0.6, 0.45, 0.3), (120.0, 0.95, 0.88, 0.72), (255.0, 1.0, 1.0, 1.0)],
           kind="uCT8"),
    preset("uCT-Skull", (0.0, 10000.0),
           [(0.0, 0.0), (2600.0, 0.0), (4000.0, 0.6), (10000.0, 0.95)],
           [(0.0, 0.0, 0.0, 0.0), (2600.0, 0.7, 0.55, 0.4), (4000.0, 0.96, 0.9, 0.78), (10000.0, 1.0, 1.0, 1.0)],
           gradient=[(0.0, 1.0), (10000.0, 1.0)], kind="uCT10k"),
]


def values_text(points):
    """Value count and the values, each point with mid point 0.5 and sharpness 0."""
    values = []
    for point in points:
        values.extend(point)
        values.extend((0.5, 0.0))
    return " ".join([str(len(values))] + ["%.6g" % v for v in values])


def check(p):
    for key in ("opacity", "color", "gradient"):
        xs = [point[0] for point in p[key]]
        assert xs == sorted(xs) and len(set(xs)) == len(xs), (p["name"], key, xs)
    for point in p["opacity"] + p["gradient"]:
        assert 0.0 <= point[1] <= 1.0, (p["name"], point)
    for point in p["color"]:
        assert all(0.0 <= c <= 1.0 for c in point[1:]), (p["name"], point)


def write_scene(path):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<KSDL version="1">']
    for index, p in enumerate(PRESETS, start=1):
        check(p)
        attributes = [
            ("id", "vtkKSDLVolumePropertyNode%d" % index),
            ("name", p["name"]),
            ("interpolation", "1"),
            ("independentComponents", "1"),
            ("numberOfIndependentComponents", "1"),
            ("effectiveRange", "%.6g %.6g" % p["range"]),
            ("shade", "1" if p["shade"] else "0"),
            ("diffuse", "%g" % p["diffuse"]),
            ("ambient", "%g" % p["ambient"]),
            ("specular", "%g" % p["specular"]),
            ("specularPower", "%g" % p["specular_power"]),
            ("scalarOpacity", values_text(p["opacity"])),
            ("gradientOpacity", values_text(p["gradient"])),
            ("colorTransfer", values_text(p["color"])),
        ]
        text = " ".join('%s="%s"' % attribute for attribute in attributes)
        lines.append(" <VolumeProperty %s></VolumeProperty>" % text)
    lines.append("</KSDL>")
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


# ---- Preview images ---------------------------------------------------------

def phantom_values(kind):
    """Tissue values of the phantom for a kind of preset."""
    ct_values = {"air": -1000, "skin": 30, "fat": -100, "muscle": 50, "organ": 70, "lung": -820,
                 "vessel": 330, "bone": 900, "heart": 60}
    if kind == "CT":
        return ct_values
    # Other kinds map the CT phantom onto their own scale.
    scales = {
        "MR": {"air": 0, "skin": 180, "fat": 420, "muscle": 160, "organ": 260, "lung": 10, "vessel": 300,
               "bone": 40, "heart": 220},
        "MRA": {"air": 0, "skin": 60, "fat": 90, "muscle": 80, "organ": 110, "lung": 5, "vessel": 600, "bone": 20,
                "heart": 120},
        "T2": {"air": 0, "skin": 250, "fat": 500, "muscle": 200, "organ": 450, "lung": 20, "vessel": 950,
               "bone": 60, "heart": 380},
        "US": {"air": 0, "skin": 200, "fat": 140, "muscle": 160, "organ": 120, "lung": 10, "vessel": 30,
               "bone": 250, "heart": 150},
        "uCT16": {"air": 0, "skin": 4000, "fat": 2500, "muscle": 5000, "organ": 6000, "lung": 500, "vessel": 9000,
                  "bone": 42000, "heart": 6000},
        "uCT8": {"air": 0, "skin": 20, "fat": 12, "muscle": 25, "organ": 30, "lung": 3, "vessel": 45, "bone": 200,
                 "heart": 28},
        "uCT10k": {"air": 0, "skin": 900, "fat": 600, "muscle": 1100, "organ": 1300, "lung": 100, "vessel": 2000,
                   "bone": 7000, "heart": 1300},
        "FA": {"air": 0.0, "skin": 0.1, "fat": 0.15, "muscle": 0.3, "organ": 0.25, "lung": 0.02, "vessel": 0.85,
               "bone": 0.5, "heart": 0.6},
    }
    return scales[kind]


def make_phantom(kind, size=72):
    import numpy
    import vtk
    from vtk.util import numpy_support
    values = phantom_values(kind)
    half = size / 2.0
    k, j, i = numpy.mgrid[0:size, 0:size, 0:size].astype(numpy.float64)
    z = (k - half) / half
    y = (j - half) / half
    x = (i - half) / half
    volume = numpy.full((size, size, size), float(values["air"]))
    # A body: an elliptic cylinder with skin, fat and muscle.
    body = (x / 0.82) ** 2 + (y / 0.6) ** 2
    inside = (body < 1.0) & (numpy.abs(z) < 0.85)
    volume[inside] = values["skin"]
    volume[inside & (body < 0.9)] = values["fat"]
    volume[inside & (body < 0.72)] = values["muscle"]
    # Lungs on both sides, the heart in front between them, an organ below.
    volume[inside & (((numpy.abs(x) - 0.36) / 0.24) ** 2 + (y / 0.36) ** 2 + (z / 0.7) ** 2 < 1.0)] = values["lung"]
    volume[inside & ((x / 0.2) ** 2 + ((y + 0.15) / 0.18) ** 2 + ((z - 0.2) / 0.25) ** 2 < 1.0)] = values["heart"]
    volume[inside & (((x - 0.15) / 0.35) ** 2 + (y / 0.3) ** 2 + ((z + 0.55) / 0.22) ** 2 < 1.0)] = values["organ"]
    # The aorta with a branch (contrast).
    volume[inside & ((x + 0.02) ** 2 + (y - 0.22) ** 2 < 0.008)] = values["vessel"]
    volume[inside & (numpy.abs(z + 0.3) < 0.04) & (numpy.abs(y - 0.22) < 0.05) & (numpy.abs(x) < 0.45)] = values["vessel"]
    # Spine and ribs.
    volume[inside & (x ** 2 + (y - 0.42) ** 2 < 0.012) & (numpy.sin(z * 18.0) > -0.6)] = values["bone"]
    ring = numpy.sqrt((x / 0.7) ** 2 + (y / 0.5) ** 2)
    volume[inside & (numpy.abs(ring - 1.0) < 0.05) & (numpy.sin(z * 14.0) > 0.55) & (z > -0.4)] = values["bone"]
    image = vtk.vtkImageData()
    image.SetDimensions(size, size, size)
    image.SetSpacing(1.0, 1.0, 1.0)
    image.SetOrigin(-half, -half, -half)
    scalars = numpy_support.numpy_to_vtk(volume.astype(numpy.float32).ravel(), deep=True)
    image.GetPointData().SetScalars(scalars)
    return image


def render_preview(p, path, size=64):
    import vtk
    image = make_phantom(p["kind"])
    prop = vtk.vtkVolumeProperty()
    color = vtk.vtkColorTransferFunction()
    for x, r, g, b in p["color"]:
        color.AddRGBPoint(x, r, g, b)
    opacity = vtk.vtkPiecewiseFunction()
    for x, y in p["opacity"]:
        opacity.AddPoint(x, y)
    gradient = vtk.vtkPiecewiseFunction()
    for x, y in p["gradient"]:
        gradient.AddPoint(x, y)
    prop.SetColor(color)
    prop.SetScalarOpacity(opacity)
    prop.SetGradientOpacity(gradient)
    prop.SetInterpolationTypeToLinear()
    prop.SetShade(1 if p["shade"] else 0)
    prop.SetAmbient(p["ambient"])
    prop.SetDiffuse(p["diffuse"])
    prop.SetSpecular(p["specular"])
    prop.SetSpecularPower(p["specular_power"])
    mapper = vtk.vtkFixedPointVolumeRayCastMapper()
    mapper.SetInputData(image)
    mapper.SetSampleDistance(0.5)
    mapper.AutoAdjustSampleDistancesOff()
    if p["blend"] == "mip":
        mapper.SetBlendModeToMaximumIntensity()
    volume = vtk.vtkVolume()
    volume.SetMapper(mapper)
    volume.SetProperty(prop)
    renderer = vtk.vtkRenderer()
    renderer.SetBackground(0.12, 0.12, 0.16)
    renderer.AddVolume(volume)
    camera = renderer.GetActiveCamera()
    camera.SetFocalPoint(0, 0, 0)
    camera.SetPosition(0, -160, 40)
    camera.SetViewUp(0, 0, 1)
    renderer.ResetCamera()
    camera.Zoom(1.35)
    window = vtk.vtkRenderWindow()
    window.SetOffScreenRendering(1)
    window.SetSize(size * 2, size * 2)
    window.AddRenderer(renderer)
    window.Render()
    grab = vtk.vtkWindowToImageFilter()
    grab.SetInput(window)
    grab.Update()
    shrink = vtk.vtkImageResize()
    shrink.SetInputConnection(grab.GetOutputPort())
    shrink.SetOutputDimensions(size, size, 1)
    writer = vtk.vtkPNGWriter()
    writer.SetInputConnection(shrink.GetOutputPort())
    writer.SetFileName(path)
    writer.Write()


def main():
    write_scene(os.path.join(HERE, "VolumeRenderingPresets.ksdl"))
    if "--icons" in sys.argv:
        folder = os.path.join(HERE, "Icons", "presets")
        os.makedirs(folder, exist_ok=True)
        for p in PRESETS:
            render_preview(p, os.path.join(folder, p["name"] + ".png"))
        bone = [p for p in PRESETS if p["name"] == "CT-AAA"][0]
        render_preview(bone, os.path.join(HERE, "Icons", "VolumeRendering.png"), size=48)
    print("%d presets" % len(PRESETS))


if __name__ == "__main__":
    main()
