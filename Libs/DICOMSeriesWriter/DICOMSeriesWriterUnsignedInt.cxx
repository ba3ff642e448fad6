// The series writer for unsigned int samples (one pixel type per source file keeps
// each object small to compile).
#include "DICOMSeriesWriter.txx"

TARNEL_DICOM_INSTANTIATE_WRITE_SERIES(unsigned int)
