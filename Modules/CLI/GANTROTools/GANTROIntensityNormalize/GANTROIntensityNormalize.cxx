// Percentile rescaling of a volume into unsigned 16-bit voxels: by default
// the 1st and 99th percentiles land at 1 % and 99 % of 0 to 255 and the
// result is clamped to that range.

#include "GANTROIntensityNormalizeCLP.h"

#include "TarnelCLIOutputFile.h"
#include "gantro_intensity_normalize_quantiles.h"

#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>

// Echoes the settings, checks that an input was named, then reads, rescales and writes inside the
// callback given to ProbeAndRun. The callback ignores the component types passed to it, since
// every input is read as double.
int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;
  // These lines are printed before any check, so a run that fails still shows its settings. The
  // test compares their text and order literally, so a change of wording here has to be made there
  // too.
  std::cout << "inputVolume is: " << inputVolume << std::endl;
  std::cout << "outputVolume is: " << outputVolume << std::endl;
  std::cout << "lowerPercentile is: " << lowerPercentile << std::endl;
  std::cout << "upperPercentile is: " << upperPercentile << std::endl;
  std::cout << "lowerOutputIntensity is: " << lowerOutputIntensity << std::endl;
  std::cout << "upperOutputIntensity is: " << upperOutputIntensity << std::endl;
  // The command line carries negative flags while the log and the rescaling call use positive
  // ones: --no_clip prints "clip is: false" and passes !no_clip, which is false.
  std::cout << "clip is: " << (no_clip ? "false" : "true") << std::endl;
  std::cout << "relative is: " << (no_relative ? "false" : "true") << std::endl;

  if (inputVolume.empty())
  {
    std::cerr << argv[0] << ": Missing required --inputVolume parameter" << std::endl;
    return EXIT_FAILURE;
  }
  return tarnel_cli::ProbeAndRun(argv[0], { inputVolume }, [&](const std::vector<itk::CommonEnums::IOComponent>&) {
    using InputImageType = itk::Image<double, 3>;
    using OutputImageType = itk::Image<unsigned short, 3>;
    using ReaderType = itk::ImageFileReader<InputImageType>;
    ReaderType::Pointer reader = ReaderType::New();
    reader->SetFileName(inputVolume);
    reader->Update();

    OutputImageType::Pointer rescaled =
      gantro_intensity_normalize_quantiles<InputImageType, OutputImageType>(reader->GetOutput(), lowerPercentile,
        upperPercentile, lowerOutputIntensity, upperOutputIntensity, !no_clip, !no_relative, false);

    using WriterType = itk::ImageFileWriter<OutputImageType>;
    WriterType::Pointer writer = WriterType::New();
    try
    {
      // A null result is turned into an exception, so it leaves through the same catch as a failed
      // write: "Writing Error:" on standard error, EXIT_FAILURE, and no call to WriteOutput.
      if (rescaled.IsNull())
      {
        itkGenericExceptionMacro(<< "There is no rescaled image to write to " << outputVolume);
      }
      writer->SetInput(rescaled);
      tarnel_cli::WriteOutput(writer.GetPointer(), outputVolume);
    }
    catch (itk::ExceptionObject& exception)
    {
      std::cerr << "Writing Error:" << std::endl << exception << std::endl;
      return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
  });
}
