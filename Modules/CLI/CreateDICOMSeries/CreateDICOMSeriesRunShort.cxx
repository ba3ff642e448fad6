// The DICOM series tool's run for short samples.
#include "CreateDICOMSeriesRun.txx"

CREATE_DICOM_SERIES_INSTANTIATE_RUN(short)
