// N4 bias-field correction: the bias field is estimated on a shrunk copy of
// the volume inside a foreground mask (given, or made by Otsu thresholding),
// rebuilt at full resolution from the filter's B-spline control-point
// lattice, and divided out of the volume.

#include "N4ITKBiasFieldCorrectionCLP.h"

#include "TarnelCLIOutputFile.h"
#include "itkPluginFilterWatcher.h"

#include <ModuleProcessInformation.h>

#include <itkBSplineControlPointImageFilter.h>
#include <itkCommand.h>
#include <itkConstantPadImageFilter.h>
#include <itkDivideImageFilter.h>
#include <itkExpImageFilter.h>
#include <itkExtractImageFilter.h>
#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkImageRegionConstIterator.h>
#include <itkImageRegionIterator.h>
#include <itkN4BiasFieldCorrectionImageFilter.h>
#include <itkOtsuThresholdImageFilter.h>
#include <itkShrinkImageFilter.h>
#include <itkTimeProbe.h>

#include <cmath>
#include <algorithm>
#include <typeinfo>

namespace
{
using ImageType = itk::Image<float, 3>;
using MaskImageType = itk::Image<unsigned char, 3>;
using CorrecterType = itk::N4BiasFieldCorrectionImageFilter<ImageType, MaskImageType, ImageType>;

/// Reports each iteration of the N4 filter with its progress, and ends the
/// correction there once the host asks the tool to stop.
template <typename TFilter>
class CommandIterationUpdate : public itk::Command
{
public:
  using Self = CommandIterationUpdate;
  using Superclass = itk::Command;
  using Pointer = itk::SmartPointer<Self>;
  itkNewMacro(Self);

  // Moves the filter's progress on, then leaves the abort check and the printing to the const
  // overload.
  void Execute(itk::Object* caller, const itk::EventObject& event) override
  {
    // The toolkit's filter reports no progress until it ends: each iteration
    // moves it on by its share of the run's iterations, within its level,
    // so that a long run's bar moves (the watcher reports it).
    TFilter* filter = dynamic_cast<TFilter*>(caller);
    // typeid asks for exactly IterationEvent; an event class derived from it would not match.
    if (filter && typeid(event) == typeid(itk::IterationEvent))
    {
      const auto& iterations = filter->GetMaximumNumberOfIterations();
      const unsigned int levels = iterations.Size();
      const unsigned int level = filter->GetCurrentLevel();
      if (levels > 0 && level < levels && iterations[level] > 0)
      {
        // With iterations of 50, 40 and 30, the 20th iteration of level 1 gives (1 + 20/40) / 3 =
        // 0.5. A level that converges early makes the value jump to the start of the next one.
        const double withinLevel =
          std::min(1.0, static_cast<double>(filter->GetElapsedIterations()) / static_cast<double>(iterations[level]));
        const float progress = static_cast<float>((level + withinLevel) / levels);
        // Progress never goes backwards here, and 1.0 is left for the filter to report when it
        // ends.
        if (progress > filter->GetProgress() && progress < 1.0f)
        {
          // This raises a progress event, not an iteration event, so it does not call this
          // observer again.
          filter->UpdateProgress(progress);
        }
      }
    }
    // Without the cast to const this call would pick the same overload and recurse without end.
    this->Execute(static_cast<const itk::Object*>(caller), event);
  }

  void Execute(const itk::Object* object, const itk::EventObject& event) override
  {
    if (typeid(event) != typeid(itk::IterationEvent))
    {
      return;
    }
    if (this->m_ProcessInformation && this->m_ProcessInformation->Abort)
    {
      // The exception leaves the filter's Update and is caught in Correct, which returns failure
      // before any output is written.
      itk::ProcessAborted aborted(__FILE__, __LINE__);
      aborted.SetDescription("Bias field correction cancelled");
      throw aborted;
    }
    const TFilter* filter = static_cast<const TFilter*>(object);
    std::cout << "Progress: " << filter->GetProgress() << std::endl;
  }

  // The structure is not owned and is read again at every iteration, so it must outlive the
  // filter's run. With null the run cannot be cancelled here.
  void SetProcessInformation(const ModuleProcessInformation* information) { this->m_ProcessInformation = information; }

protected:
  CommandIterationUpdate() = default;
  ~CommandIterationUpdate() override = default;

private:
  const ModuleProcessInformation* m_ProcessInformation = nullptr;
};

// The returned smart pointer keeps the image alive after the reader is gone. A failed read throws,
// and Correct calls this outside its try blocks, so the exception passes on to the caller of
// Correct.
template <typename TImage>
typename TImage::Pointer ReadImage(const std::string& fileName)
{
  typename itk::ImageFileReader<TImage>::Pointer reader = itk::ImageFileReader<TImage>::New();
  reader->SetFileName(fileName);
  reader->Update();
  return reader->GetOutput();
}

// Padding extends the region to lower indices and leaves the origin alone, so the original voxels
// keep their indices; Crop relies on this to cut them out again. The value 0 marks padded voxels
// as outside in the mask.
template <typename TImage>
typename TImage::Pointer Pad(TImage* image, const typename TImage::SizeType& lower,
  const typename TImage::SizeType& upper)
{
  using PadType = itk::ConstantPadImageFilter<TImage, TImage>;
  typename PadType::Pointer pad = PadType::New();
  pad->SetInput(image);
  pad->SetPadLowerBound(lower);
  pad->SetPadUpperBound(upper);
  pad->SetConstant(0);
  pad->Update();
  return pad->GetOutput();
}

// The filter picks voxels and does not average them, so a shrunk mask still holds only labels of
// the full one. Sizes are divided and rounded down, but never below 1.
template <typename TImage>
typename TImage::Pointer Shrink(TImage* image, unsigned int factor)
{
  using ShrinkType = itk::ShrinkImageFilter<TImage, TImage>;
  typename ShrinkType::Pointer shrink = ShrinkType::New();
  shrink->SetInput(image);
  shrink->SetShrinkFactors(factor);
  shrink->Update();
  return shrink->GetOutput();
}

template <typename TImage>
typename TImage::Pointer Crop(TImage* image, const typename TImage::RegionType& region)
{
  using ExtractType = itk::ExtractImageFilter<TImage, TImage>;
  typename ExtractType::Pointer extract = ExtractType::New();
  extract->SetInput(image);
  extract->SetExtractionRegion(region);
  extract->SetDirectionCollapseToStrategy(ExtractType::DirectionCollapseStrategyEnum::DIRECTIONCOLLAPSETOSUBMATRIX);
  extract->Update();
  return extract->GetOutput();
}

/// Settings that the filters would take as huge unsigned counts or sizes.
std::string CheckSettings(const std::vector<int>& iterations, int order, int shrink, int bins, float distance,
  const std::vector<float>& resolution)
{
  for (int count : iterations)
  {
    if (count < 0)
      return "The numbers of iterations must not be negative (" + std::to_string(count) + ").";
  }
  // Zero passes this check and the ones below: Correct takes it as "not set".
  if (order < 0)
    return "The B-spline order must not be negative (" + std::to_string(order) + ").";
  if (shrink < 0)
    return "The shrink factor must not be negative (" + std::to_string(shrink) + ").";
  if (bins < 0)
    return "The number of histogram bins must not be negative (" + std::to_string(bins) + ").";
  // NaN needs its own test, because NaN < 0 is false.
  if (distance < 0 || std::isnan(distance))
    return "The spline distance must not be negative (" + std::to_string(distance) + ").";
  for (float entry : resolution)
  {
    // Written as a negated comparison so that NaN is refused too.
    if (!(entry >= 0))
      return "The B-spline grid resolution must not be negative (" + std::to_string(entry) + ").";
  }
  return std::string();
}

// The tool's arguments as Correct needs them. An empty mask, weight or bias field name means that
// file is not used, and a zero number leaves the filter's own default in place.
struct Settings
{
  std::string Input;
  std::string Mask;
  std::string Weight;
  std::string Output;
  std::string BiasField;
  // Used only with exactly three entries and no spline distance, which takes precedence.
  std::vector<float> MeshResolution;
  float SplineDistance = 0;
  float FWHM = 0;
  std::vector<int> Iterations;
  float ConvergenceThreshold = 0;
  int Order = 0;
  int ShrinkFactor = 0;
  float WienerNoise = 0;
  int HistogramBins = 0;
  ModuleProcessInformation* ProcessInformation = nullptr;
};

// Reads the volumes, configures the filter, pads if a spline distance is set, estimates on shrunk
// copies, then rebuilds the field at full size and divides. The order matters: the spline order
// must be set before control points are counted, and padding must come before shrinking.
int Correct(const Settings& settings)
{
  CorrecterType::Pointer correcter = CorrecterType::New();

  ImageType::Pointer image = ReadImage<ImageType>(settings.Input);

  MaskImageType::Pointer mask;
  if (settings.Mask.empty())
  {
    std::cout << "Mask no read.  Creating Otsu mask." << std::endl;
    using OtsuType = itk::OtsuThresholdImageFilter<ImageType, MaskImageType>;
    OtsuType::Pointer otsu = OtsuType::New();
    otsu->SetInput(image);
    otsu->SetNumberOfHistogramBins(200);
    // Otsu's "inside" is the side at or below the threshold, so the dark background gets 0 and the
    // bright foreground 1.
    otsu->SetInsideValue(0);
    otsu->SetOutsideValue(1);
    otsu->Update();
    mask = otsu->GetOutput();
  }
  else
  {
    mask = ReadImage<MaskImageType>(settings.Mask);
    // The first label in storage order names the mask; every nonzero voxel
    // counts as inside.
    const MaskImageType::PixelType* voxel = mask->GetBufferPointer();
    const MaskImageType::PixelType* end = voxel + mask->GetBufferedRegion().GetNumberOfPixels();
    while (voxel != end && *voxel == 0)
    {
      ++voxel;
    }
    // Without this check the filter would have no voxels to estimate a field from.
    if (voxel == end)
    {
      std::cerr << "The mask " << settings.Mask << " has no voxel inside: nothing to correct." << std::endl;
      return EXIT_FAILURE;
    }
    correcter->SetMaskLabel(*voxel);
  }

  ImageType::Pointer weight;
  if (!settings.Weight.empty())
  {
    weight = ReadImage<ImageType>(settings.Weight);
  }

  // A list with fewer than two entries, or one starting with 0, leaves the filter's own levels and
  // iterations.
  if (settings.Iterations.size() >= 2 && settings.Iterations[0] != 0)
  {
    CorrecterType::VariableSizeArrayType maximumIterations(static_cast<unsigned int>(settings.Iterations.size()));
    for (unsigned int level = 0; level < settings.Iterations.size(); ++level)
    {
      maximumIterations[level] = static_cast<unsigned int>(settings.Iterations[level]);
    }
    correcter->SetMaximumNumberOfIterations(maximumIterations);
    CorrecterType::ArrayType levels;
    // The filter needs as many levels as there are iteration counts: 50, 40, 30 means three levels
    // along each axis.
    levels.Fill(static_cast<unsigned int>(settings.Iterations.size()));
    correcter->SetNumberOfFittingLevels(levels);
  }
  if (settings.ConvergenceThreshold != 0)
  {
    correcter->SetConvergenceThreshold(settings.ConvergenceThreshold);
  }

  // The outputs are cropped back to the input's region at the end.
  const ImageType::RegionType inputRegion = image->GetLargestPossibleRegion();
  ImageType::PointType origin = image->GetOrigin();

  if (settings.Order != 0)
  {
    correcter->SetSplineOrder(static_cast<unsigned int>(settings.Order));
  }

  CorrecterType::ArrayType controlPoints;
  if (settings.SplineDistance != 0)
  {
    // The grid spans whole multiples of the spline distance: the volumes
    // are padded to match, half below and half above.
    const float distance = settings.SplineDistance;
    ImageType::SizeType lower;
    ImageType::SizeType upper;
    for (unsigned int i = 0; i < 3; ++i)
    {
      const double spacing = image->GetSpacing()[i];
      // Distances run between voxel centres, so n voxels span n - 1 spacings. For 181 voxels of
      // spacing 1 and a spline distance of 50, the domain is 180, which takes 4 spans (200) and
      // leaves an excess of 20: 10 voxels are added below and 10 above.
      const float domain = static_cast<float>(static_cast<float>(inputRegion.GetSize()[i] - 1) * spacing);
      const unsigned int spans = static_cast<unsigned int>(std::ceil(domain / distance));
      const float excess = static_cast<float>(spans) * distance - domain;
      // Adding 0.5 before the cast rounds to the nearest whole voxel.
      const unsigned long extra = static_cast<unsigned long>(excess / spacing + 0.5);
      lower[i] = static_cast<unsigned long>(0.5 * extra);
      // An odd voxel goes above: 5 extra voxels become 2 below and 3 above.
      upper[i] = extra - lower[i];
      // Moves the copied origin to the first padded voxel, for the rebuilt field whose indices
      // start at 0.
      origin[i] -= static_cast<double>(static_cast<float>(lower[i])) * spacing;
      // A B-spline of order k over n spans has n + k control points: 4 spans of order 3 need 7.
      controlPoints[i] = spans + correcter->GetSplineOrder();
    }
    image = Pad<ImageType>(image, lower, upper);
    // The mask and the weight must stay on the same voxel grid as the image, so they take the same
    // padding.
    mask = Pad<MaskImageType>(mask, lower, upper);
    if (weight)
    {
      weight = Pad<ImageType>(weight, lower, upper);
    }
    correcter->SetNumberOfControlPoints(controlPoints);
  }
  else if (settings.MeshResolution.size() == 3)
  {
    for (unsigned int i = 0; i < 3; ++i)
    {
      // A fractional resolution is cut to a whole number of spans: 1.9 at order 3 gives 1 + 3 = 4
      // control points.
      controlPoints[i] = correcter->GetSplineOrder() + static_cast<unsigned int>(settings.MeshResolution[i]);
    }
    correcter->SetNumberOfControlPoints(controlPoints);
  }

  // Factors 0 and 1 both mean no shrinking.
  const unsigned int shrinkFactor = settings.ShrinkFactor > 1 ? static_cast<unsigned int>(settings.ShrinkFactor) : 1;
  ImageType::Pointer shrunkImage = Shrink<ImageType>(image, shrinkFactor);
  MaskImageType::Pointer shrunkMask = Shrink<MaskImageType>(mask, shrinkFactor);
  // The control-point lattice spans the shrunk volume: one voxel along an
  // axis spans nothing, and the filter failed with "A spacing of 0 is not
  // allowed" (a single slice, or a thin slab under the default factor 4).
  const ImageType::SizeType shrunkSize = shrunkImage->GetLargestPossibleRegion().GetSize();
  // Seven slices at factor 4 shrink to one and are refused; eight shrink to two and pass.
  if (shrunkSize[0] < 2 || shrunkSize[1] < 2 || shrunkSize[2] < 2)
  {
    const ImageType::SizeType size = image->GetLargestPossibleRegion().GetSize();
    std::cerr << "The bias field needs at least two voxels along each axis of the volume shrunk by the shrink factor "
              << shrinkFactor << ": the volume of " << size[0] << " x " << size[1] << " x " << size[2]
              << " voxels shrinks to " << shrunkSize[0] << " x " << shrunkSize[1] << " x " << shrunkSize[2] << "."
              << (size[0] < 2 || size[1] < 2 || size[2] < 2 ? " A single slice cannot be corrected."
                                                            : " A smaller --shrinkfactor keeps more voxels.")
              << std::endl;
    return EXIT_FAILURE;
  }

  itk::TimeProbe timer;
  timer.Start();

  correcter->SetInput(shrunkImage);
  correcter->SetMaskImage(shrunkMask);
  if (weight)
  {
    correcter->SetConfidenceImage(Shrink<ImageType>(weight, shrinkFactor));
  }

  using ObserverType = CommandIterationUpdate<CorrecterType>;
  ObserverType::Pointer observer = ObserverType::New();
  observer->SetProcessInformation(settings.ProcessInformation);
  // The filter calls the observer during Update, so it has to be attached before then.
  correcter->AddObserver(itk::IterationEvent(), observer);

  if (settings.FWHM != 0)
  {
    correcter->SetBiasFieldFullWidthAtHalfMaximum(settings.FWHM);
  }
  if (settings.WienerNoise != 0)
  {
    correcter->SetWienerFilterNoise(settings.WienerNoise);
  }
  if (settings.HistogramBins != 0)
  {
    correcter->SetNumberOfHistogramBins(static_cast<unsigned int>(settings.HistogramBins));
  }

  try
  {
    // The watcher lives only inside this block, so it is gone before the results are used, also
    // when Update throws.
    tarnel_itk::PluginFilterWatcher watchN4(correcter, "N4 Bias field correction", settings.ProcessInformation, 1.0,
      0.0);
    correcter->Update();
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << exception << std::endl;
    return EXIT_FAILURE;
  }
  catch (...)
  {
    std::cerr << "Unknown Exception caught." << std::endl;
    return EXIT_FAILURE;
  }

  correcter->Print(std::cout, 3);

  timer.Stop();
  // After a single start and stop the mean is the whole elapsed time.
  std::cout << "Elapsed ime: " << timer.GetMean() << std::endl;

  // Without an output name the run ends after the estimate, and a named bias field is not written
  // either.
  if (settings.Output.empty())
  {
    return EXIT_SUCCESS;
  }

  // The bias field at full resolution, from the control-point lattice.
  using ScalarImageType = CorrecterType::ScalarImageType;
  using BSplinerType = itk::BSplineControlPointImageFilter<ScalarImageType, ScalarImageType>;
  BSplinerType::Pointer bspliner = BSplinerType::New();
  // The lattice describes a continuous field, so the estimate made on the shrunk volume can be
  // evaluated at any size. It holds the logarithm of the field.
  bspliner->SetInput(correcter->GetLogBiasFieldControlPointLattice());
  // The lattice only gives the fitted field back with the spline order it was fitted with.
  bspliner->SetSplineOrder(correcter->GetSplineOrder());
  bspliner->SetSize(image->GetLargestPossibleRegion().GetSize());
  bspliner->SetOrigin(origin);
  bspliner->SetDirection(image->GetDirection());
  bspliner->SetSpacing(image->GetSpacing());
  bspliner->Update();

  ImageType::Pointer logField = ImageType::New();
  logField->SetOrigin(image->GetOrigin());
  logField->SetSpacing(image->GetSpacing());
  logField->SetRegions(image->GetLargestPossibleRegion());
  logField->SetDirection(image->GetDirection());
  logField->Allocate();
  itk::ImageRegionConstIterator<ScalarImageType> from(bspliner->GetOutput(),
    bspliner->GetOutput()->GetLargestPossibleRegion());
  itk::ImageRegionIterator<ImageType> to(logField, logField->GetLargestPossibleRegion());
  // The two regions have equal sizes but, after padding, different start indices: the rebuilt
  // field starts at 0 and the padded image below it. Walking both in step pairs the voxels by
  // position, not by index.
  for (from.GoToBegin(), to.GoToBegin(); !from.IsAtEnd() && !to.IsAtEnd(); ++from, ++to)
  {
    // The lattice's voxels are vectors of one component.
    to.Set(from.Get()[0]);
  }

  // The field's lattice image is no longer needed once copied.
  bspliner = nullptr;

  // Both run in place: the field becomes its exponential, the (padded)
  // input the corrected image. Only what is written is cropped back to the
  // input's region, and only when padding made it larger.
  using ExpType = itk::ExpImageFilter<ImageType, ImageType>;
  ExpType::Pointer exp = ExpType::New();
  exp->SetInput(logField);
  exp->InPlaceOn();
  // The filter keeps its own reference. The buffer is about to be overwritten, so the variable
  // must not be used again; the same holds for the image below.
  logField = nullptr;
  using DivideType = itk::DivideImageFilter<ImageType, ImageType, ImageType>;
  DivideType::Pointer divide = DivideType::New();
  divide->SetInput1(image);
  // Dividing in place overwrites the first input only, so the field stays intact for writing.
  divide->SetInput2(exp->GetOutput());
  divide->InPlaceOn();
  image = nullptr;
  // This also runs the exponential. A log field of 0 divides by 1 and leaves a voxel as it is;
  // 0.693 divides by about 2, turning 300 into 150.
  divide->Update();

  // Padding kept the original indices, so the input's region picks out exactly the original
  // voxels. An unpadded image is returned as it is, without a copy.
  const auto cropped = [&inputRegion](ImageType* whole) -> ImageType::Pointer {
    if (whole->GetLargestPossibleRegion() == inputRegion)
    {
      return whole;
    }
    return Crop<ImageType>(whole, inputRegion);
  };
  ImageType::Pointer corrected = cropped(divide->GetOutput());
  ImageType::Pointer biasField = settings.BiasField.empty() ? nullptr : cropped(exp->GetOutput());

  using WriterType = itk::ImageFileWriter<ImageType>;
  try
  {
    // The bias field goes first, so if writing it throws, the corrected volume is not written.
    if (!settings.BiasField.empty())
    {
      WriterType::Pointer writer = WriterType::New();
      writer->SetInput(biasField);
      writer->SetUseCompression(true);
      tarnel_cli::WriteOutput(writer.GetPointer(), settings.BiasField);
    }
    WriterType::Pointer writer = WriterType::New();
    writer->SetInput(corrected);
    writer->SetUseCompression(false);
    tarnel_cli::WriteOutput(writer.GetPointer(), settings.Output);
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << "Failed to save the data: " << exception << std::endl;
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
} // namespace

int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;
  // Checked before any volume is opened, so bad settings fail at once.
  const std::string problem = CheckSettings(numberOfIterations, bsplineOrder, shrinkFactor, nHistogramBins,
    splineDistance, initialMeshResolution);
  if (!problem.empty())
  {
    std::cerr << problem << std::endl;
    return EXIT_FAILURE;
  }
  Settings settings;
  settings.Input = inputImageName;
  settings.Mask = maskImageName;
  settings.Weight = weightImageName;
  settings.Output = outputImageName;
  settings.BiasField = outputBiasFieldName;
  settings.MeshResolution = initialMeshResolution;
  settings.SplineDistance = splineDistance;
  settings.FWHM = bfFWHM;
  settings.Iterations = numberOfIterations;
  settings.ConvergenceThreshold = convergenceThreshold;
  settings.Order = bsplineOrder;
  settings.ShrinkFactor = shrinkFactor;
  settings.WienerNoise = wienerFilterNoise;
  settings.HistogramBins = nHistogramBins;
  settings.ProcessInformation = CLPProcessInformation;

  // Volumes are read as float (the mask as 8-bit labels) whatever their
  // voxel type; volumes the tools do not handle are refused first.
  std::vector<std::string> inputs = { inputImageName };
  // Unset optional names are left out, since there is no file to probe for them.
  for (const std::string& other : { maskImageName, weightImageName })
  {
    if (!other.empty())
      inputs.push_back(other);
  }
  // The probed types are ignored because Correct reads every type the same way. The settings are
  // captured by reference.
  return tarnel_cli::ProbeAndRun(argv[0], inputs,
    [&](const std::vector<itk::CommonEnums::IOComponent>&) { return Correct(settings); });
}
