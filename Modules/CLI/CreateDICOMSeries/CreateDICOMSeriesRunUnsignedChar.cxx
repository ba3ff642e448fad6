// The DICOM series tool's run for unsigned char samples.
#include "CreateDICOMSeriesRun.txx"

CREATE_DICOM_SERIES_INSTANTIATE_RUN(unsigned char)
