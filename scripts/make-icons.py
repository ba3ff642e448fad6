#!/usr/bin/python3.11
"""Draws the application's tool bar, menu and layout icons as PNG files.

Run from the top of the source tree; it rewrites the icons below
Base/App/Resources, Base/GUI/Resources/ToolBarIcons and
Base/App/MainApplication/Resources. Only the standard library is used.
"""
import math
import os
import struct
import zlib

# Colours of the views in the layout icons.
RED = (214, 64, 52)
YELLOW = (228, 196, 48)
GREEN = (84, 168, 72)
BLUE = (84, 112, 196)
GREY = (150, 150, 150)
PLOT = (120, 160, 200)
TABLE = (190, 190, 190)
DARK = (60, 60, 60)
WHITE = (255, 255, 255)
ORANGE = (240, 140, 30)


class Canvas:
    """An RGBA canvas drawn at four times the size and reduced for smooth edges."""

    S = 4

    def __init__(self, width, height):
        self.w, self.h = width, height
        self.W, self.H = width * self.S, height * self.S
        self.px = [[(0, 0, 0, 0)] * self.W for _ in range(self.H)]

    def _set(self, x, y, colour):
        if 0 <= x < self.W and 0 <= y < self.H:
            alpha = colour[3] if len(colour) > 3 else 255
            if alpha >= 255:
                self.px[y][x] = (colour[0], colour[1], colour[2], 255)
            else:
                r, g, b, a = self.px[y][x]
                fa = alpha / 255.0
                out_a = fa + a / 255.0 * (1 - fa)
                if out_a <= 0:
                    return
                mix = lambda c0, c1: int((c1 * fa + c0 * (a / 255.0) * (1 - fa)) / out_a)
                self.px[y][x] = (mix(r, colour[0]), mix(g, colour[1]), mix(b, colour[2]), int(out_a * 255))

    def rect(self, x0, y0, x1, y1, colour):
        """Fills the rectangle [x0, x1) x [y0, y1) in icon pixels (floats allowed)."""
        S = self.S
        for y in range(int(y0 * S), int(y1 * S)):
            for x in range(int(x0 * S), int(x1 * S)):
                self._set(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour, width=1.0):
        self.rect(x0, y0, x1, y0 + width, colour)
        self.rect(x0, y1 - width, x1, y1, colour)
        self.rect(x0, y0, x0 + width, y1, colour)
        self.rect(x1 - width, y0, x1, y1, colour)

    def line(self, x0, y0, x1, y1, colour, width=1.5):
        S = self.S
        length = max(math.hypot(x1 - x0, y1 - y0), 1e-6)
        steps = int(length * S * 2) + 1
        radius = width * S / 2.0
        for i in range(steps + 1):
            t = i / steps
            cx, cy = (x0 + (x1 - x0) * t) * S, (y0 + (y1 - y0) * t) * S
            for y in range(int(cy - radius), int(cy + radius) + 1):
                for x in range(int(cx - radius), int(cx + radius) + 1):
                    if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius:
                        self._set(x, y, colour)

    def disc(self, cx, cy, r, colour):
        S = self.S
        for y in range(int((cy - r) * S), int((cy + r) * S) + 1):
            for x in range(int((cx - r) * S), int((cx + r) * S) + 1):
                if (x / S - cx) ** 2 + (y / S - cy) ** 2 <= r * r:
                    self._set(x, y, colour)

    def ring(self, cx, cy, r, colour, width=1.5):
        S = self.S
        for y in range(int((cy - r - width) * S), int((cy + r + width) * S) + 1):
            for x in range(int((cx - r - width) * S), int((cx + r + width) * S) + 1):
                d = math.hypot(x / S - cx, y / S - cy)
                if abs(d - r) <= width / 2:
                    self._set(x, y, colour)

    def polygon(self, points, colour):
        S = self.S
        ys = [p[1] for p in points]
        for y in range(int(min(ys) * S), int(max(ys) * S) + 1):
            fy = (y + 0.5) / S
            xs = []
            for i in range(len(points)):
                (xa, ya), (xb, yb) = points[i], points[(i + 1) % len(points)]
                if (ya <= fy < yb) or (yb <= fy < ya):
                    xs.append(xa + (fy - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(int(a * S), int(b * S) + 1):
                    self._set(x, y, colour)

    def png(self):
        S = self.S
        rows = []
        for y in range(self.h):
            row = bytearray([0])
            for x in range(self.w):
                acc = [0, 0, 0, 0]
                for yy in range(y * S, y * S + S):
                    for xx in range(x * S, x * S + S):
                        r, g, b, a = self.px[yy][xx]
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
                n = S * S
                a = acc[3] / n
                if acc[3]:
                    row += bytes([int(acc[0] / acc[3]), int(acc[1] / acc[3]), int(acc[2] / acc[3]), int(a)])
                else:
                    row += bytes([0, 0, 0, 0])
            rows.append(bytes(row))
        raw = b"".join(rows)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def save(path, canvas):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(canvas.png())


# ---- Layout icons: each view is a coloured pane on a 24x24 grid.
def layout_icon(panes):
    """panes: (x0, y0, x1, y1, colour) in a 0..1 square."""
    c = Canvas(24, 24)
    c.rect(1, 1, 23, 23, DARK)
    for x0, y0, x1, y1, colour in panes:
        c.rect(2 + x0 * 20 + 0.5, 2 + y0 * 20 + 0.5, 2 + x1 * 20 - 0.5, 2 + y1 * 20 - 0.5, colour)
    return c


def grid(columns, rows, colours, x0=0.0, y0=0.0, x1=1.0, y1=1.0):
    panes = []
    for j in range(rows):
        for i in range(columns):
            colour = colours[(j * columns + i) % len(colours)]
            panes.append((x0 + (x1 - x0) * i / columns, y0 + (y1 - y0) * j / rows,
                          x0 + (x1 - x0) * (i + 1) / columns, y0 + (y1 - y0) * (j + 1) / rows, colour))
    return panes


SLICES = [RED, YELLOW, GREEN]
LAYOUTS = {
    "LayoutConventionalView": [(0, 0, 1, 0.6, BLUE)] + grid(3, 1, SLICES, 0, 0.6, 1, 1),
    "LayoutConventionalWidescreenView": [(0, 0, 0.7, 1, BLUE)] + grid(1, 3, SLICES, 0.7, 0, 1, 1),
    "LayoutConvetionalQuantitativeView": [(0, 0, 0.5, 0.6, BLUE), (0.5, 0, 1, 0.6, PLOT)] + grid(3, 1, SLICES, 0, 0.6, 1, 1),
    "LayoutFourUpTableView": grid(2, 2, [RED, BLUE, YELLOW, TABLE]),
    "LayoutFourUpQuantitativeView": grid(2, 2, [RED, PLOT, YELLOW, GREEN]),
    "LayoutFourUpQuantitativeTableView": grid(2, 2, [RED, BLUE, YELLOW, GREEN], 0, 0, 0.66, 1) + grid(1, 2, [TABLE, PLOT], 0.66, 0, 1, 1),
    "LayoutDual3DView": grid(2, 1, [BLUE, BLUE], 0, 0, 1, 0.6) + grid(3, 1, SLICES, 0, 0.6, 1, 1),
    "LayoutTriple3DView": grid(3, 1, [BLUE], 0, 0, 1, 0.6) + grid(3, 1, SLICES, 0, 0.6, 1, 1),
    "Layout3DTableView": [(0, 0, 1, 0.6, BLUE), (0, 0.6, 1, 1, TABLE)],
    "LayoutOneUpQuantitativeView": [(0, 0, 1, 1, PLOT)],
    "LayoutTabbed3DView": [(0, 0, 0.4, 0.15, BLUE), (0.4, 0, 0.8, 0.15, GREY), (0, 0.15, 1, 1, BLUE)],
    "LayoutTabbedSliceView": [(0, 0, 0.33, 0.15, RED), (0.33, 0, 0.66, 0.15, YELLOW), (0.66, 0, 1, 0.15, GREEN), (0, 0.15, 1, 1, RED)],
    "LayoutCompareView": grid(1, 3, [GREY, RED, RED], 0, 0, 1, 1),
    "LayoutCompareViewGrid": grid(3, 3, [RED, RED, RED, GREY, GREY, GREY, RED, RED, RED]),
    "LayoutThreeOverThreeView": grid(3, 2, [RED, YELLOW, GREEN]),
    "LayoutThreeOverThreeQuantitativeView": grid(3, 1, [PLOT], 0, 0, 1, 0.5) + grid(3, 1, SLICES, 0, 0.5, 1, 1),
    "LayoutFourOverFourView": grid(4, 2, [RED, YELLOW, GREEN, RED]),
    "LayoutTwoOverTwoView": grid(2, 2, [RED, YELLOW, GREEN, BLUE]),
    "LayoutSideBySideView": grid(2, 1, [RED, RED]),
    "LayoutFourByThreeSliceView": grid(4, 3, [RED, YELLOW, GREEN]),
    "LayoutFourByTwoSliceView": grid(4, 2, [RED, YELLOW, GREEN]),
    "LayoutFiveByTwoSliceView": grid(5, 2, [RED, YELLOW, GREEN]),
    "LayoutThreeByThreeSliceView": grid(3, 3, [RED, YELLOW, GREEN]),
    "LayoutDualMonitorFourUpView": grid(2, 2, [RED, BLUE, YELLOW, GREEN], 0, 0, 0.48, 1) + grid(2, 2, [RED, BLUE, YELLOW, GREEN], 0.52, 0, 1, 1),
    "LayoutChooseView": grid(2, 2, [GREY, GREY, GREY, GREY]),
}


# ---- Symbols.
def folder(c, colour=(230, 180, 70)):
    c.polygon([(2, 7), (9, 7), (11, 9), (22, 9), (22, 20), (2, 20)], colour)
    c.frame(2, 9, 22, 20, (170, 120, 30), 1)


def arrow_up(c, x, y, colour, size=5):
    c.polygon([(x, y - size), (x + size, y), (x - size, y)], colour)
    c.rect(x - size / 2.5, y, x + size / 2.5, y + size, colour)


def disk(c):
    c.rect(3, 3, 21, 21, BLUE)
    c.rect(7, 3, 17, 10, WHITE)
    c.rect(13, 4, 15, 9, BLUE)
    c.rect(6, 13, 18, 21, (230, 230, 230))


def cross(c, colour, x0=5, y0=5, x1=19, y1=19, width=3):
    c.line(x0, y0, x1, y1, colour, width)
    c.line(x1, y0, x0, y1, colour, width)


def curved_arrow(c, left, colour):
    cx, cy, r = 12, 13, 6.5
    start, end = (200, 360) if left else (180, 340)
    for i in range(40):
        a = math.radians(start + (end - start) * i / 39)
        c.disc(cx + r * math.cos(a) * (-1 if left else 1), cy + r * math.sin(a), 1.2, colour)
    tip_x = cx - r if left else cx + r
    c.polygon([(tip_x - 4, cy - 1), (tip_x + 4, cy - 1), (tip_x, cy + 5)], colour)


def house(c):
    c.polygon([(12, 3), (22, 12), (2, 12)], RED)
    c.rect(5, 12, 19, 21, (235, 220, 190))
    c.rect(10, 15, 14, 21, (140, 90, 40))


def gear(c):
    c.disc(12, 12, 7, GREY)
    for k in range(8):
        a = math.radians(k * 45)
        c.line(12 + 6 * math.cos(a), 12 + 6 * math.sin(a), 12 + 10 * math.cos(a), 12 + 10 * math.sin(a), GREY, 3.5)
    c.disc(12, 12, 3, WHITE)


def puzzle(c, badge=False):
    c.rect(4, 7, 18, 21, (110, 150, 210))
    c.disc(11, 6, 3, (110, 150, 210))
    c.disc(19, 14, 3, (110, 150, 210))
    if badge:
        c.disc(18, 6, 5, ORANGE)
        c.rect(17.3, 3, 18.7, 7, WHITE)
        c.rect(17.3, 8, 18.7, 9.4, WHITE)


def scissors(c):
    c.ring(7, 17, 3, DARK, 1.6)
    c.ring(17, 17, 3, DARK, 1.6)
    c.line(9, 15, 17, 3, GREY, 2)
    c.line(15, 15, 7, 3, GREY, 2)


def pages(c):
    c.rect(4, 3, 15, 16, (235, 235, 235))
    c.frame(4, 3, 15, 16, GREY, 1)
    c.rect(9, 8, 20, 21, WHITE)
    c.frame(9, 8, 20, 21, DARK, 1)


def clipboard(c):
    c.rect(4, 4, 20, 22, (190, 150, 100))
    c.rect(8, 2, 16, 6, GREY)
    c.rect(7, 8, 17, 20, WHITE)


def python_icon(c):
    c.rect(3, 3, 13, 12, (55, 110, 170))
    c.rect(11, 12, 21, 21, (250, 210, 70))
    c.disc(6, 6, 1.3, WHITE)
    c.disc(18, 18, 1.3, WHITE)


def hand(c):
    c.rect(7, 11, 18, 21, (240, 200, 160))
    for i, x in enumerate((7, 10, 13, 16)):
        c.rect(x, 4 + (i % 2), x + 2.5, 12, (240, 200, 160))
    c.rect(3, 11, 7, 14, (240, 200, 160))


def window_level(c):
    for i in range(10):
        v = int(255 * i / 9)
        c.rect(3 + i * 1.8, 4, 3 + (i + 1) * 1.8, 20, (v, v, v))
    c.frame(3, 4, 21, 20, DARK, 1)


def markers(c):
    c.disc(7, 7, 3, RED)
    c.disc(17, 10, 3, RED)
    c.disc(10, 18, 3, RED)
    c.line(7, 7, 17, 10, DARK, 1)
    c.line(17, 10, 10, 18, DARK, 1)


def crosshair(c):
    c.line(12, 2, 12, 9, YELLOW, 2)
    c.line(12, 15, 12, 22, YELLOW, 2)
    c.line(2, 12, 9, 12, YELLOW, 2)
    c.line(15, 12, 22, 12, YELLOW, 2)
    c.ring(12, 12, 3, YELLOW, 1.2)


def intersections(c):
    c.line(2, 8, 22, 8, RED, 2)
    c.line(8, 2, 8, 22, YELLOW, 2)
    c.line(2, 20, 20, 2, GREEN, 2)


def volume(c):
    c.polygon([(4, 9), (12, 5), (20, 9), (20, 19), (12, 23), (4, 19)], (170, 170, 200))
    c.polygon([(4, 9), (12, 13), (20, 9), (12, 5)], (215, 215, 235))
    c.line(12, 13, 12, 23, DARK, 1)


def transform(c):
    c.line(4, 20, 20, 4, BLUE, 2.5)
    c.polygon([(20, 2), (22, 10), (14, 4)], BLUE)
    c.rect(3, 15, 9, 21, GREY)


def dicom(c):
    c.rect(3, 3, 21, 21, DARK)
    c.disc(12, 12, 6, (200, 200, 200))
    c.disc(12, 12, 3, (120, 120, 120))


def labelmap(c):
    volume(c)
    c.disc(9, 15, 3, RED)
    c.disc(15, 16, 3, GREEN)


def model(c):
    c.disc(12, 12, 9, (200, 170, 140))
    c.disc(9, 9, 3, (235, 215, 195))


def eye(c, open_):
    view_eye(c, "on" if open_ else "off", c.w / 16.0)


def view_eye(c, state, k=1.0):
    """The eye of the visibility columns and toggles, drawn on a 16-pixel
    grid scaled by k: an open eye with a blue iris when shown, a grey
    crossed-out one when hidden, a grey iris when only some of the children
    are shown. It has an outline, so that it reads on white and on grey rows
    alike."""
    outline = DARK if state != "off" else GREY
    upper = [(1, 8), (4, 4.8), (8, 3.6), (12, 4.8), (15, 8)]
    lower = [(1, 8), (4, 11.2), (8, 12.4), (12, 11.2), (15, 8)]
    scaled = lambda points: [(x * k, y * k) for x, y in points]
    c.polygon(scaled(upper + lower[::-1][1:-1]), WHITE)
    for curve in (scaled(upper), scaled(lower)):
        for (x0, y0), (x1, y1) in zip(curve, curve[1:]):
            c.line(x0, y0, x1, y1, outline, 1.3 * k)
    if state == "off":
        c.line(2.5 * k, 14 * k, 13.5 * k, 2 * k, DARK, 1.6 * k)
        return
    c.disc(8 * k, 8 * k, 3.2 * k, BLUE if state == "on" else GREY)
    c.disc(8 * k, 8 * k, 1.4 * k, DARK)


def data(c):
    c.rect(3, 3, 21, 21, (230, 230, 230))
    for row in range(3):
        c.rect(5, 5 + row * 5, 9, 8 + row * 5, BLUE)
        c.rect(10, 6 + row * 5, 19, 7 + row * 5, DARK)


def icon(draw, size=24):
    c = Canvas(size, size)
    draw(c)
    return c


def main():
    app = "Base/App/Resources"
    for name, panes in LAYOUTS.items():
        save("%s/Icons/%s.png" % (app, name), layout_icon(panes))
    save(app + "/Icons/Small/TarnelLoadScene.png", icon(lambda c: (folder(c), c.rect(12, 12, 20, 18, BLUE))))
    save(app + "/Icons/Small/TarnelLoadData.png", icon(lambda c: (folder(c), arrow_up(c, 13, 14, GREEN, 4))))
    save(app + "/Icons/Small/TarnelLoadDICOM.png", icon(dicom))
    save(app + "/Icons/Medium/TarnelAddScene.png", icon(lambda c: (folder(c), c.rect(11, 13, 19, 15, GREEN), c.rect(14, 10, 16, 18, GREEN))))
    save(app + "/Icons/Medium/TarnelAddVolume.png", icon(volume))
    save(app + "/Icons/Medium/TarnelAddTransform.png", icon(transform))
    save(app + "/Icons/Small/TarnelSave.png", icon(disk))
    save(app + "/Icons/Small/TarnelCloseScene.png", icon(lambda c: cross(c, RED)))
    save(app + "/Icons/Small/TarnelUndo.png", icon(lambda c: curved_arrow(c, True, BLUE)))
    save(app + "/Icons/Small/TarnelRedo.png", icon(lambda c: curved_arrow(c, False, BLUE)))
    save(app + "/Icons/Small/TarnelEditCut.png", icon(scissors))
    save(app + "/Icons/Small/TarnelEditCopy.png", icon(pages))
    save(app + "/Icons/Small/TarnelEditPaste.png", icon(clipboard))
    save(app + "/Icons/Medium/TarnelHome.png", icon(house))
    save(app + "/Icons/ExtensionDefaultIcon.png", icon(puzzle))
    save(app + "/Icons/ExtensionNotificationIcon.png", icon(lambda c: puzzle(c, True)))
    save(app + "/Images/TarnelAdvancedGear-Original.png", icon(gear))
    save(app + "/python-icon.png", icon(python_icon))

    gui = "Base/GUI/Resources/ToolBarIcons"
    save(gui + "/Icons/MouseViewTransformMode.png", icon(hand))
    save(gui + "/Icons/MouseWindowLevelMode.png", icon(window_level))
    save(gui + "/Icons/MarkupsDisplayToolBar.png", icon(markers))
    save(gui + "/Icons/SlicesCrosshair.png", icon(crosshair))
    save(gui + "/Icons/SliceIntersections.png", icon(intersections))

    main_app = "Base/App/MainApplication/Resources"

    def logo(c, width, height):
        c.rect(0, 0, width, height, (40, 60, 110))
        for i, colour in enumerate(SLICES + [BLUE]):
            c.rect(4 + i * (height - 8) / 2.2, 4, 4 + i * (height - 8) / 2.2 + (height - 8) / 2.6, height - 4, colour)

    for scale in (1, 2):
        w, h = 40 * scale, 16 * scale
        c = Canvas(w, h)
        logo(c, w, h)
        save(main_app + ("/ModulePanelLogo@2x.png" if scale == 2 else "/ModulePanelLogo.png"), c)
    c = Canvas(64, 64)
    c.rect(0, 0, 64, 64, (40, 60, 110))
    for i, colour in enumerate(SLICES):
        c.disc(20 + i * 12, 32, 9, colour)
    save(main_app + "/Icons/XXLarge/DesktopIcon.png", c)
    c = Canvas(96, 48)
    logo(c, 96, 48)
    save(main_app + "/SplashScreen.png", c)


def module_icons():
    """The icons of the Data, Volumes and Models modules and of their
    subject hierarchy plug-ins."""
    volumes = "Modules/Loadable/Volumes"
    for size in ("Small", "Medium", "Large", "XLarge"):
        save("%s/Resources/Icons/%s/TarnelVolumes.png" % (volumes, size), icon(volume))
        save("%s/Resources/Icons/%s/TarnelAddVolume.png" % (volumes, size),
             icon(lambda c: (volume(c), c.rect(15, 17, 23, 19, GREEN), c.rect(18, 14, 20, 22, GREEN))))
    save(volumes + "/Resources/Icons/Volumes.png", icon(volume))
    plugins = volumes + "/SubjectHierarchyPlugins/Resources/Icons"
    save(plugins + "/Volume.png", icon(volume))
    save(plugins + "/Labelmap.png", icon(labelmap))
    save(plugins + "/VolumeVisibilityOn.png", icon(lambda c: eye(c, True)))
    save(plugins + "/VolumeVisibilityOff.png", icon(lambda c: eye(c, False)))
    models = "Modules/Loadable/Models"
    for size in ("Small", "Medium", "Large", "XLarge"):
        save("%s/Resources/Icons/%s/TarnelModels.png" % (models, size), icon(model))
    save(models + "/SubjectHierarchyPlugins/Resources/Icons/Model.png", icon(model))
    save("Modules/Loadable/Data/Resources/Icons/Data.png", icon(data))


def segmentations_panel_icons():
    """The buttons of the Segmentations module panel: remove a segment, go
    to the segment editor, clear the import/export node selection."""
    icons = "Modules/Loadable/Segmentations/Resources/Icons"

    def remove(c):
        c.rect(3, 7, 13, 9.5, RED)

    def edit(c):
        c.line(4, 12, 11.5, 4.5, ORANGE, 3)
        c.polygon([(2.5, 13.5), (3, 10.5), (5.5, 13)], DARK)
        c.line(11, 5, 12.5, 3.5, (230, 120, 140), 3)

    def clear(c):
        c.ring(8, 8, 5.5, GREY, 1.5)
        cross(c, GREY, 5.5, 5.5, 10.5, 10.5, 1.5)

    save(icons + "/Remove.png", icon(remove, 16))
    save(icons + "/Edit.png", icon(edit, 16))
    save(icons + "/ClearSelection.png", icon(clear, 16))


def segment_editor_icons():
    """The buttons of the segment editor widget: show the segments in 3D,
    the segmentation's geometry, the rotated-slice warning, undo and redo."""
    icons = "Modules/Loadable/Segmentations/Widgets/Resources/Icons"

    def make_model(c):
        # A shaded surface rising from a labelmap slice.
        c.polygon([(1, 12), (8, 9.5), (15, 12), (8, 14.5)], (170, 200, 230))
        for i in range(3):
            c.line(1 + i * 2.33 + 2.33, 12 - i * 0.83 - 0.83, 8 + i * 2.33 + 2.33, 14.5 - i * 0.83 - 0.83,
                   (120, 150, 190), 0.5)
        c.disc(8, 7, 5, (90, 170, 90))
        c.disc(6.5, 5.5, 2, (170, 220, 160))

    def segment_geometry(c):
        c.rect(2, 2, 14, 14, (235, 235, 245))
        for x in (2, 6, 10, 14):
            c.line(x, 2, x, 14, BLUE, 1)
            c.line(2, x, 14, x, BLUE, 1)
        c.rect(6.5, 6.5, 9.5, 9.5, RED)

    def rotate_warning(c):
        # A slice turned against the grid, with a warning mark.
        c.polygon([(8, 1.5), (14.5, 8), (8, 14.5), (1.5, 8)], (250, 225, 150))
        for a, b in (((8, 1.5), (14.5, 8)), ((14.5, 8), (8, 14.5)), ((8, 14.5), (1.5, 8)), ((1.5, 8), (8, 1.5))):
            c.line(a[0], a[1], b[0], b[1], ORANGE, 1.2)
        c.rect(7.2, 4.5, 8.8, 9.5, DARK)
        c.rect(7.2, 10.5, 8.8, 12, DARK)

    save(icons + "/MakeModel.png", icon(make_model, 16))
    save(icons + "/SegmentGeometry.png", icon(segment_geometry, 16))
    save(icons + "/TarnelRotateWarning.png", icon(rotate_warning, 16))
    save(icons + "/Medium/TarnelUndo.png", icon(lambda c: curved_arrow(c, True, BLUE)))
    save(icons + "/Medium/TarnelRedo.png", icon(lambda c: curved_arrow(c, False, BLUE)))


def small_module_icons():
    """The icons of the Tables and Plots modules and of their subject hierarchy plug-ins."""

    def table(c):
        c.rect(3, 4, 21, 20, WHITE)
        c.rect(3, 4, 21, 8, BLUE)
        for x in (3, 9, 15, 20):
            c.rect(x, 4, x + 1, 20, DARK)
        for y in (4, 8, 12, 16, 19):
            c.rect(3, y, 21, y + 1, DARK)

    save("Modules/Loadable/Tables/Resources/Icons/Tables.png", icon(table))
    save("Modules/Loadable/Tables/SubjectHierarchyPlugins/Resources/Icons/Table.png", icon(table))

    def plot(c):
        c.rect(3, 3, 21, 21, WHITE)
        c.rect(4, 4, 5, 20, DARK)
        c.rect(4, 19, 20, 20, DARK)
        c.line(6, 17, 10, 11, BLUE, 1.5)
        c.line(10, 11, 14, 14, BLUE, 1.5)
        c.line(14, 14, 19, 6, BLUE, 1.5)

    def series(c):
        for x, y in ((5, 17), (9, 12), (13, 14), (18, 7)):
            c.disc(x, y, 2, ORANGE)
        c.line(5, 17, 9, 12, DARK, 1)
        c.line(9, 12, 13, 14, DARK, 1)
        c.line(13, 14, 18, 7, DARK, 1)

    plots = "Modules/Loadable/Plots/Resources/Icons"
    save(plots + "/Plots.png", icon(plot))
    for size in ("XSmall", "Small", "Medium", "Large", "XLarge"):
        save("%s/%s/TarnelPlotSeries.png" % (plots, size), icon(series))
    save(plots + "/Medium/TarnelVisible.png", icon(lambda c: eye(c, True)))


def visibility_icons():
    icons = "Libs/KSDL/Widgets/Resources/Icons"
    for state, name in (("on", "VisibleOn"), ("off", "VisibleOff"), ("partially", "VisiblePartially")):
        save("%s/%s.png" % (icons, name), icon(lambda c: view_eye(c, state), 16))
    volumes = "Modules/Loadable/Volumes/SubjectHierarchyPlugins/Resources/Icons"
    save(volumes + "/VolumeVisibilityOn.png", icon(lambda c: eye(c, True)))
    save(volumes + "/VolumeVisibilityOff.png", icon(lambda c: eye(c, False)))
    save("Modules/Loadable/Plots/Resources/Icons/Medium/TarnelVisible.png", icon(lambda c: eye(c, True)))


if __name__ == "__main__":
    import sys

    if sys.argv[1:] == ["modules"]:
        module_icons()
    elif sys.argv[1:] == ["segmentations"]:
        segmentations_panel_icons()
    elif sys.argv[1:] == ["segmenteditor"]:
        segment_editor_icons()
    elif sys.argv[1:] == ["visibility"]:
        visibility_icons()
    elif sys.argv[1:] == ["smallmodules"]:
        small_module_icons()
    else:
        main()
