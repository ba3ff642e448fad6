// The DICOM series tool's run for unsigned int samples.
#include "CreateDICOMSeriesRun.txx"

CREATE_DICOM_SERIES_INSTANTIATE_RUN(unsigned int)
