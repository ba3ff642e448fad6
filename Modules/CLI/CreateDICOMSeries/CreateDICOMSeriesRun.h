#ifndef CreateDICOMSeriesRun_h
#define CreateDICOMSeriesRun_h

// One run of the DICOM series tool for files of pixel type T: reads the
// input volume (converting its values when a rescale is asked for) and
// writes it through the series writer. One source file per pixel type holds
// the instance of its type.

#include <DICOMSeriesWriter.h>

#include <string>

namespace create_dicom_series
{
/// Reads \a inputVolume and writes its series. Returns the tool's status;
/// messages go to the error stream, progress tags to standard output.
template <typename T>
int Run(const char* programName, const std::string& inputVolume, const tarnel_dicom::SeriesParameters& parameters);

extern template int Run<signed char>(const char*, const std::string&, const tarnel_dicom::SeriesParameters&);
extern template int Run<unsigned char>(const char*, const std::string&, const tarnel_dicom::SeriesParameters&);
extern template int Run<short>(const char*, const std::string&, const tarnel_dicom::SeriesParameters&);
extern template int Run<unsigned short>(const char*, const std::string&, const tarnel_dicom::SeriesParameters&);
extern template int Run<int>(const char*, const std::string&, const tarnel_dicom::SeriesParameters&);
extern template int Run<unsigned int>(const char*, const std::string&, const tarnel_dicom::SeriesParameters&);
} // namespace create_dicom_series

#endif
