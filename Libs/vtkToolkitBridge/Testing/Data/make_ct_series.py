"""Makes the three-slice DICOM series in ctseries/ from python3-pydicom's
CT_small.dcm: 16x16 crops of it, 5 mm apart along the slice normal, with file
names that do not follow the slice order; and the four-slice series in
ctfour/ made the same way (its own series, slices 0 to 3 in s0 ... s3).
Run with /usr/bin/python3.11."""
import os
import pydicom
from pydicom.uid import generate_uid

source = "/usr/lib/python3/dist-packages/pydicom/data/test_files/CT_small.dcm"
data = os.path.dirname(os.path.abspath(__file__))
series = [
    ("ctseries", "1.2.826.0.1.3680043.8.498.1001",
     {"slice_b.dcm": (0, 0), "slice_c.dcm": (1, 16), "slice_a.dcm": (2, 32)}),
    ("ctfour", "1.2.826.0.1.3680043.8.498.1002",
     {"s0.dcm": (0, 0), "s1.dcm": (1, 8), "s2.dcm": (2, 16), "s3.dcm": (3, 24)}),
]
# Each series: its folder, its UID and file name -> (slice index, crop offset).
for folder, series_uid, slices in series:
    here = os.path.join(data, folder)
    os.makedirs(here, exist_ok=True)
    for name, (index, offset) in slices.items():
        ds = pydicom.dcmread(source)
        pixels = ds.pixel_array[40 + offset:56 + offset, 50:66].copy()
        ds.Rows, ds.Columns = 16, 16
        ds.PixelData = pixels.tobytes()
        ds.SeriesInstanceUID = series_uid
        ds.SOPInstanceUID = generate_uid(entropy_srcs=[name])
        ds.file_meta.MediaStorageSOPInstanceUID = ds.SOPInstanceUID
        ds.InstanceNumber = index + 1
        position = [float(v) for v in ds.ImagePositionPatient]
        position[2] += 5.0 * index
        ds.ImagePositionPatient = position
        ds.SliceLocation = position[2]
        for tag in ("LargestImagePixelValue", "SmallestImagePixelValue"):
            if tag in ds:
                delattr(ds, tag)
        ds.save_as(os.path.join(here, name))
        print(name, index, position, int(pixels.astype("int64").sum()), int(pixels[0, 0]), int(pixels[15, 15]))
