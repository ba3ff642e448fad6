// The DICOM series tool's run for signed char samples.
#include "CreateDICOMSeriesRun.txx"

CREATE_DICOM_SERIES_INSTANTIATE_RUN(signed char)
