#!/usr/bin/python3.11
"""The plain program a user writes with nibabel to load a NIfTI volume into
memory (and to save it again): one load of the voxels as stored, one save.

Usage: nibabel_volume.py <file> [save <output>]
Prints the seconds of the load ("load: <s>") and of the save ("save: <s>").
"""
import sys
import time

import nibabel
import numpy


def main():
    path = sys.argv[1]
    start = time.monotonic()
    # mmap=False: the voxels are read into memory, as a loaded volume holds
    # them (a memory map would leave them in the file).
    image = nibabel.load(path, mmap=False)
    data = numpy.asanyarray(image.dataobj)
    load = time.monotonic() - start
    print("load: %.6f" % load)
    print("checksum: %g" % (float(data.flat[0]) + float(data.flat[-1])))
    if len(sys.argv) > 3 and sys.argv[2] == "save":
        start = time.monotonic()
        nibabel.save(nibabel.Nifti1Image(data, image.affine, image.header), sys.argv[3])
        print("save: %.6f" % (time.monotonic() - start))
    return 0


if __name__ == "__main__":
    sys.exit(main())
