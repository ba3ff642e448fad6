// Writes one scalar volume as a series of single-frame DICOM files, one per
// slice along the third axis, with the patient, study, series, image and
// identifier attributes given on the command line. The entry point chooses
// the pixel type of the files; the series writer does the writing.

#include "CreateDICOMSeriesCLP.h"

#include "CreateDICOMSeriesRun.h"

#include "TarnelCLIEntryPoint.h"

#include <cstdlib>
#include <iostream>

namespace
{
/// The series writer's record of the parsed command line.
#define CREATE_DICOM_SERIES_PARAMETERS(parameters)  \
  parameters.DicomDirectory = dicomDirectory;       \
  parameters.DicomPrefix = dicomPrefix;             \
  parameters.DicomNumberFormat = dicomNumberFormat; \
  parameters.ReverseImages = reverseImages;         \
  parameters.UseCompression = useCompression;       \
  parameters.PatientName = patientName;             \
  parameters.PatientID = patientID;                 \
  parameters.PatientBirthDate = patientBirthDate;   \
  parameters.PatientSex = patientSex;               \
  parameters.PatientComments = patientComments;     \
  parameters.StudyID = studyID;                     \
  parameters.StudyDate = studyDate;                 \
  parameters.StudyTime = studyTime;                 \
  parameters.StudyComments = studyComments;         \
  parameters.StudyDescription = studyDescription;   \
  parameters.Modality = modality;                   \
  parameters.Manufacturer = manufacturer;           \
  parameters.Model = model;                         \
  parameters.SeriesNumber = seriesNumber;           \
  parameters.SeriesDescription = seriesDescription; \
  parameters.SeriesDate = seriesDate;               \
  parameters.SeriesTime = seriesTime;               \
  parameters.PatientPosition = patientPosition;     \
  parameters.WindowCenter = windowCenter;           \
  parameters.WindowWidth = windowWidth;             \
  parameters.RescaleIntercept = rescaleIntercept;   \
  parameters.RescaleSlope = rescaleSlope;           \
  parameters.RescaleType = rescaleType;             \
  parameters.ContentDate = contentDate;             \
  parameters.ContentTime = contentTime;             \
  parameters.StudyInstanceUID = studyInstanceUID;   \
  parameters.SeriesInstanceUID = seriesInstanceUID; \
  parameters.FrameOfReferenceUID = frameOfReferenceUID

/// The series writer's run for the pixel type the command line chose: the
/// command line is parsed again (and echoed again with --echo), then the
/// run of that type reads the volume and writes its series.
int DoIt(int argc, char* argv[])
{
  PARSE_ARGS;
  (void)CLPProcessInformation; // progress goes to standard output as tags
  tarnel_dicom::SeriesParameters parameters;
  CREATE_DICOM_SERIES_PARAMETERS(parameters);

  using create_dicom_series::Run;
  if (Type == "Char")
    return Run<signed char>(argv[0], inputVolume, parameters);
  if (Type == "UnsignedChar")
    return Run<unsigned char>(argv[0], inputVolume, parameters);
  if (Type == "Short")
    return Run<short>(argv[0], inputVolume, parameters);
  if (Type == "UnsignedShort")
    return Run<unsigned short>(argv[0], inputVolume, parameters);
  if (Type == "Int")
    return Run<int>(argv[0], inputVolume, parameters);
  if (Type == "UnsignedInt")
    return Run<unsigned int>(argv[0], inputVolume, parameters);
  std::cout << "Unknown type to which to cast input volume: " << Type << std::endl;
  return EXIT_FAILURE;
}
} // namespace

int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;
  (void)CLPProcessInformation;

  try
  {
    return DoIt(argc, argv);
  }
  catch (itk::ExceptionObject& exception)
  {
    return tarnel_cli::ReportException(argv[0], exception);
  }
  catch (std::exception& exception)
  {
    return tarnel_cli::ReportException(argv[0], exception);
  }
}
