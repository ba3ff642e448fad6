"""Makes the three-slice DICOM series in ctseries/ from python3-pydicom's
CT_small.dcm: 16x16 crops of it, 5 mm apart along the slice normal, with file
names that do not follow the slice order. Run with /usr/bin/python3.11."""
import os
import pydicom
from pydicom.uid import generate_uid

source = "/usr/lib/python3/dist-packages/pydicom/data/test_files/CT_small.dcm"
here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ctseries")
series_uid = "1.2.826.0.1.3680043.8.498.1001"
# file name -> (slice index, crop offset)
slices = {"slice_b.dcm": (0, 0), "slice_c.dcm": (1, 16), "slice_a.dcm": (2, 32)}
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
