"""The points both sides of bench_edit.py place and move: point i of count on
a helix of radius 40 mm, turned by phase radians (0 when added, 1 when
moved)."""
import math


def position(i, count, phase):
    angle = 0.05 * i + phase
    return (40.0 * math.cos(angle), 40.0 * math.sin(angle), -50.0 + 100.0 * i / count)
