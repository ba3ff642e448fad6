// The DICOM series tool's run for int samples.
#include "CreateDICOMSeriesRun.txx"

CREATE_DICOM_SERIES_INSTANTIATE_RUN(int)
