// The series writer for short samples (one pixel type per source file keeps
// each object small to compile).
#include "DICOMSeriesWriter.txx"

TARNEL_DICOM_INSTANTIATE_WRITE_SERIES(short)
