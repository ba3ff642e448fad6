// Resamples a scalar, vector or diffusion-weighted volume through a
// transform (a matrix of the command line, the transforms of a transform
// file, a deformation field, or a chain of them) onto the input's grid, a
// reference volume's grid or a grid given on the command line. Every
// component is resampled alike; the gradient directions of a
// diffusion-weighted header follow a matrix transform.

#include "ResampleScalarVectorDWIVolumeCLP.h"

#include "ResampleScalarVectorDWIVolumeParameters.h"
#include "ResampleScalarVectorDWIVolumeTransforms.h"
#include "TarnelCLIOutputFile.h"
#include "dwiHeaderCheck.h"
#include "itkPluginUtilities.h"
#include "itkWindowedSincInterpolators.h"
#include "TarnelCLIVoxelTypes.h"

#include "itkBoundedBSplineInterpolator.h"
#include "itkRoundingInterpolateImageFunction.h"
#include <itkConstantBoundaryCondition.h>
#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkImageRegionConstIterator.h>
#include <itkImageRegionIterator.h>
#include <itkLinearInterpolateImageFunction.h>
#include <itkNearestNeighborInterpolateImageFunction.h>
#include <itkResampleImageFilter.h>
#include <itkThinPlateSplineKernelTransform.h>
#include <itkTransformFactory.h>
#include <itkVectorImage.h>

#include <algorithm>
#include <cmath>
#include <limits>

// The per-voxel-type work is compiled once per voxel type
// (TarnelCLIVoxelTypes.h).
namespace resample_dwi
{
constexpr unsigned int Dimension = 3;

// Chooses the interpolator by its option name. Each branch returns a raw pointer, from which the
// base-class smart pointer takes its own reference before the temporary one lets go. An unknown
// name gives null, which the caller has to test.
template <typename TImage>
typename itk::InterpolateImageFunction<TImage, double>::Pointer MakeInterpolator(const parameters& list)
{
  using Boundary = itk::ConstantBoundaryCondition<TImage>;
  if (list.interpolationType == "linear")
    return itk::LinearInterpolateImageFunction<TImage, double>::New().GetPointer();
  if (list.interpolationType == "nn")
    return itk::NearestNeighborInterpolateImageFunction<TImage, double>::New().GetPointer();
  if (list.interpolationType == "bs")
  {
    auto bspline = tarnel_itk::BoundedBSplineInterpolator<TImage>::New();
    bspline->SetSplineOrder(static_cast<unsigned int>(list.splineOrder));
    return bspline.GetPointer();
  }
  // The window is picked by a single character; an empty or longer string falls through to the
  // null return.
  if (list.interpolationType == "ws" && list.windowFunction.size() == 1)
    return tarnel_itk::MakeWindowedSincInterpolator<TImage, Boundary>(list.windowFunction[0]);
  return nullptr;
}

/// The default pixel value in the voxel type, limited to its range.
template <typename T>
T ToPixel(double value)
{
  if (std::numeric_limits<T>::is_integer)
  {
    // NaN passes through min and max unchanged, and converting it to an integer is undefined, so
    // it is turned into 0 first.
    if (std::isnan(value))
      return 0;
    const double lowest = static_cast<double>(std::numeric_limits<T>::lowest());
    const double largest = static_cast<double>(std::numeric_limits<T>::max());
    // Clamping comes before the conversion because an out-of-range double has no defined integer
    // value. For unsigned char, 300 gives 255, -5 gives 0 and 3.7 gives 3.
    return static_cast<T>(std::trunc(std::min(std::max(value, lowest), largest)));
  }
  return static_cast<T>(value);
}

/// The output grid: the grid source's (the reference volume's, else the
/// input's), with each quantity the command line gives replacing the
/// source's. A zero spacing or size along an axis keeps the source's along
/// that axis. False, with a message, for a grid that cannot hold a volume.
template <typename TImage>
bool ComputeOutputGrid(const parameters& list, const TImage* source, OutputGrid& grid)
{
  // Start from a complete source grid, so that each option below can replace its own part
  // independently. A new spacing does not rescale the size: 100 voxels at spacing 1 become 100
  // voxels at spacing 2, which doubles the extent covered.
  grid.Spacing = source->GetSpacing();
  grid.Size = source->GetLargestPossibleRegion().GetSize();
  grid.Origin = source->GetOrigin();
  grid.Direction = source->GetDirection();
  if (!AllZero(list.outputImageSpacing))
  {
    for (unsigned int i = 0; i < Dimension; ++i)
    {
      const double spacing = list.outputImageSpacing[i];
      // NaN compares false with everything, so the sign test alone would let it through.
      if (!std::isfinite(spacing) || spacing < 0)
      {
        std::cerr << "--spacing: the spacing along axis " << i << " is " << spacing
                  << "; it must be 0 (the input's spacing) or a positive number" << std::endl;
        return false;
      }
      // With a source spacing of 1, 1, 3 and an option of 0, 0, 2 the result is 1, 1, 2.
      if (spacing > 0)
        grid.Spacing[i] = spacing;
    }
  }
  if (!AllZero(list.outputImageSize))
  {
    for (unsigned int i = 0; i < Dimension; ++i)
    {
      const double size = list.outputImageSize[i];
      // The upper bound also keeps the later conversion to an integer size within range.
      if (!std::isfinite(size) || size < 0 || size >= 1e12)
      {
        std::cerr << "--size: the size along axis " << i << " is " << size
                  << "; it must be 0 (the input's size) or a positive number of voxels" << std::endl;
        return false;
      }
      // Fractions are dropped, so 128.9 gives 128 voxels. A value between 0 and 1 would drop to an
      // empty axis and is refused below instead of being read as "keep the source's".
      if (size >= 1)
        grid.Size[i] = static_cast<itk::SizeValueType>(size);
      else if (size > 0)
      {
        std::cerr << "--size: a size of " << size << " along axis " << i << " holds no voxel" << std::endl;
        return false;
      }
    }
  }
  // Zero is a valid coordinate, so an empty list, not an all-zero one, means that no origin was
  // given. A list that is given replaces all three coordinates.
  if (!list.outputImageOrigin.empty())
  {
    for (unsigned int i = 0; i < Dimension; ++i)
      grid.Origin[i] = static_cast<double>(list.outputImageOrigin[i]);
  }
  if (!AllZero(list.directionMatrix))
  {
    // The nine values are read row by row: value 5 goes to row 1, column 2.
    for (unsigned int i = 0; i < Dimension; ++i)
      for (unsigned int j = 0; j < Dimension; ++j)
        grid.Direction[i][j] = list.directionMatrix[3 * i + j];
    // The comparison is negated so that a NaN determinant is refused as well. An invertible
    // direction is needed to map points back to voxel indices.
    if (!(std::abs(vnl_determinant(grid.Direction.GetVnlMatrix().as_ref())) > 1e-12))
    {
      std::cerr << "--direction_matrix: the direction matrix is singular" << std::endl;
      return false;
    }
  }
  return true;
}

/// The run for voxel components of type T; the input has count components
/// per voxel.
template <typename T>
int Rotate(parameters& list, unsigned int count)
{
  using ImageType = itk::Image<T, Dimension>;
  using VectorImageType = itk::VectorImage<T, Dimension>;

  // Read, and take the input apart into one volume per component. A scalar
  // volume is its own single component.
  itk::MetaDataDictionary dictionary;
  std::vector<typename ImageType::Pointer> components;
  try
  {
    // The component count comes from the probe of the file header and decides which image type the
    // file is read as.
    if (count == 1)
    {
      auto reader = itk::ImageFileReader<ImageType>::New();
      reader->SetFileName(list.inputVolume);
      reader->Update();
      typename ImageType::Pointer image = reader->GetOutput();
      // Detached from the reader, the image stands on its own once the reader goes out of scope.
      image->DisconnectPipeline();
      if (list.space)
        ChangeSpace(image.GetPointer());
      dictionary = image->GetMetaDataDictionary();
      components.push_back(image);
    }
    else
    {
      auto reader = itk::ImageFileReader<VectorImageType>::New();
      reader->SetFileName(list.inputVolume);
      reader->Update();
      typename VectorImageType::Pointer input = reader->GetOutput();
      if (list.space)
        ChangeSpace(input.GetPointer());
      dictionary = input->GetMetaDataDictionary();
      // The count is taken from the image actually read, and everything after the split relies on
      // it.
      const unsigned int n = input->GetNumberOfComponentsPerPixel();
      const typename VectorImageType::RegionType region = input->GetLargestPossibleRegion();
      std::vector<T*> buffers;
      for (unsigned int c = 0; c < n; ++c)
      {
        typename ImageType::Pointer component = ImageType::New();
        // Passing only a size makes every component start at index 0.
        component->SetRegions(region.GetSize());
        component->SetOrigin(input->GetOrigin());
        component->SetDirection(input->GetDirection());
        component->SetSpacing(input->GetSpacing());
        component->Allocate();
        // The raw pointer stays valid because the components vector keeps the image alive.
        buffers.push_back(component->GetBufferPointer());
        components.push_back(component);
      }
      // The buffer holds the components of each voxel side by side.
      const T* interleaved = input->GetBufferPointer();
      const std::size_t voxels = region.GetNumberOfPixels();
      // Voxel v of component c sits at v * n + c: with 7 components, component 3 of voxel 2 is
      // element 17.
      for (std::size_t v = 0; v < voxels; ++v, interleaved += n)
        for (unsigned int c = 0; c < n; ++c)
          buffers[c][v] = interleaved[c];
    }
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << exception << std::endl;
    return EXIT_FAILURE;
  }
  const unsigned int n = static_cast<unsigned int>(components.size());
  // Checked before any resampling, so that a header that does not fit the n components stops the
  // run early and nothing is written.
  const std::string header = CheckDWMRIHeader(dictionary, n);
  if (!header.empty())
  {
    std::cerr << list.inputVolume << ": " << header << "; the gradient directions cannot be carried over" << std::endl;
    return EXIT_FAILURE;
  }

  // One interpolator serves all components in turn; the filter gives it the current input at each
  // update.
  typename itk::InterpolateImageFunction<ImageType, double>::Pointer interpolator = MakeInterpolator<ImageType>(list);
  if (!interpolator)
  {
    std::cerr << "No interpolator for " << list.interpolationType << " (window " << list.windowFunction << ")"
              << std::endl;
    return EXIT_FAILURE;
  }

  // The grid source: the reference volume's header, else the input.
  OutputGrid grid;
  {
    typename ImageType::ConstPointer source = components[0].GetPointer();
    typename ImageType::Pointer reference;
    if (!list.referenceVolume.empty())
    {
      auto reader = itk::ImageFileReader<ImageType>::New();
      reader->SetFileName(list.referenceVolume);
      // Reads the header alone. No voxels of the reference are loaded, which is why its own voxel
      // type does not have to be T.
      reader->UpdateOutputInformation();
      reference = reader->GetOutput();
      // The reference goes through the same change of space as the input, so that both grids are
      // expressed alike.
      if (list.space)
        ChangeSpace(reference.GetPointer());
      source = reference.GetPointer();
    }
    // The source image is needed only within this block; the grid holds copies of its values.
    if (!ComputeOutputGrid(list, source.GetPointer(), grid))
      return EXIT_FAILURE;
  }

  TransformType::Pointer transform;
  try
  {
    // This may rewrite the transform fields of list, so they no longer need to match the command
    // line afterwards. The grid has to be final here, since its centre and any displacement field
    // are derived from it.
    transform = BuildResamplingTransform(list, components[0].GetPointer(), grid);
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << exception << std::endl;
    return EXIT_FAILURE;
  }
  // The reason has already been printed where the null was returned.
  if (!transform)
  {
    return EXIT_FAILURE;
  }

  using ResampleType = itk::ResampleImageFilter<ImageType, ImageType, double, double>;
  typename ResampleType::Pointer resample = ResampleType::New();
  resample->SetOutputOrigin(grid.Origin);
  resample->SetOutputSpacing(grid.Spacing);
  resample->SetOutputDirection(grid.Direction);
  // Read before the loop, which clears components[0].
  resample->SetOutputStartIndex(components[0]->GetLargestPossibleRegion().GetIndex());
  resample->SetSize(grid.Size);
  resample->SetDefaultPixelValue(ToPixel<T>(list.defaultPixelValue));
  // The transform maps output points to input points, the direction this filter expects, so it is
  // not inverted here.
  resample->SetTransform(transform);
  resample->SetInterpolator(tarnel_itk::RoundedForIntegerVoxels<T>(interpolator.GetPointer()));
  std::vector<typename ImageType::Pointer> resampled;
  for (unsigned int c = 0; c < n; ++c)
  {
    // A new input marks the filter as modified, so the update recomputes with the grid, transform
    // and interpolator set above.
    resample->SetInput(components[c]);
    // A toolkit exception raised here is not caught in this function; it reaches the handlers of
    // ModuleEntryPoint.
    resample->Update();
    typename ImageType::Pointer output = resample->GetOutput();
    // Detaching makes the filter create a new output for the next component. Without it every
    // entry of resampled would point to the same image, holding the last component.
    output->DisconnectPipeline();
    resampled.push_back(output);
    // The input component is not needed any more.
    components[c] = nullptr;
  }
  // The filter still refers to the last input component; letting go of it here drops that
  // reference before the output volume is allocated.
  resample = nullptr;
  interpolator = nullptr;

  // The result does not stop the run: the volume is still written, and the status becomes the
  // return value only if the write succeeds. The call comes before the dictionary is attached to
  // the output, so the output gets the dictionary as this call leaves it.
  const int status = CheckDWMRI(dictionary, transform);

  try
  {
    // A scalar input is written back as a scalar volume: as a vector image
    // of one component it would load as a vector volume.
    if (n == 1)
    {
      typename ImageType::Pointer output = resampled[0];
      if (list.space)
        ChangeSpace(output.GetPointer());
      output->SetMetaDataDictionary(dictionary);
      auto writer = itk::ImageFileWriter<ImageType>::New();
      writer->SetInput(output);
      tarnel_cli::WriteOutput(writer.GetPointer(), list.outputVolume);
    }
    else
    {
      typename VectorImageType::Pointer output = VectorImageType::New();
      output->SetRegions(resampled[0]->GetLargestPossibleRegion().GetSize());
      output->SetOrigin(resampled[0]->GetOrigin());
      output->SetDirection(resampled[0]->GetDirection());
      output->SetSpacing(resampled[0]->GetSpacing());
      // The vector length must be set before Allocate, which sizes the buffer as voxels times
      // components.
      output->SetVectorLength(n);
      output->Allocate();
      T* interleaved = output->GetBufferPointer();
      const std::size_t voxels = output->GetLargestPossibleRegion().GetNumberOfPixels();
      // The reverse of the split after reading. Going component by component, rather than voxel by
      // voxel, lets each resampled volume be dropped as soon as it is copied, which limits the
      // memory held at once.
      for (unsigned int c = 0; c < n; ++c)
      {
        const T* buffer = resampled[c]->GetBufferPointer();
        for (std::size_t v = 0; v < voxels; ++v)
          interleaved[v * n + c] = buffer[v];
        resampled[c] = nullptr;
      }
      // The geometry was copied from volumes in the changed space, so the same option applies
      // ChangeSpace again before writing.
      if (list.space)
        ChangeSpace(output.GetPointer());
      output->SetMetaDataDictionary(dictionary);
      auto writer = itk::ImageFileWriter<VectorImageType>::New();
      writer->SetInput(output);
      tarnel_cli::WriteOutput(writer.GetPointer(), list.outputVolume);
    }
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << exception << std::endl;
    return EXIT_FAILURE;
  }
  return status;
}
} // namespace resample_dwi

// An explicit instantiation has to match the signature of Rotate exactly; a change to its
// parameters must be repeated here.
#define RESAMPLE_DWI_WORK(T) template int resample_dwi::Rotate<T>(parameters&, unsigned int);
// The entry point below is left out wherever TARNEL_CLI_VOXEL_TYPE is defined, so the per-type
// units add their Rotate without defining ModuleEntryPoint again.
TARNEL_CLI_VOXEL_TYPE_UNITS(RESAMPLE_DWI_WORK)

#ifndef TARNEL_CLI_VOXEL_TYPE
namespace
{
using namespace resample_dwi;

/// The record of a run, from the parsed values.
parameters MakeParameters(int numberOfThread, const std::string& interpolationType, const std::string& transformType,
  const std::vector<double>& transformMatrix, const std::string& inputVolume, const std::string& outputVolume,
  const std::string& referenceVolume, const std::vector<float>& rotationPoint, const std::string& transformationFile,
  bool inverseITKTransformation, const std::string& windowFunction, int splineOrder, bool space, bool centeredTransform,
  const std::vector<double>& outputImageSpacing, const std::vector<double>& outputImageSize,
  const std::vector<float>& outputImageOrigin, const std::vector<double>& directionMatrix, const std::string& deffield,
  const std::string& typeOfField, double defaultPixelValue, const std::string& imageCenter,
  const std::string& transformsOrder, bool notbulk)
{
  // Many neighbouring parameters share a type, so two swapped arguments in the call would still
  // compile. Keep the order of the declaration and the call the same when adding an option.
  parameters list;
  list.numberOfThread = numberOfThread;
  list.interpolationType = interpolationType;
  list.transformType = transformType;
  list.transformMatrix = transformMatrix;
  list.inputVolume = inputVolume;
  list.outputVolume = outputVolume;
  list.referenceVolume = referenceVolume;
  list.rotationPoint = rotationPoint;
  list.transformationFile = transformationFile;
  list.inverseITKTransformation = inverseITKTransformation;
  list.windowFunction = windowFunction;
  list.splineOrder = splineOrder;
  list.space = space;
  list.centeredTransform = centeredTransform;
  list.outputImageSpacing = outputImageSpacing;
  list.outputImageSize = outputImageSize;
  list.outputImageOrigin = outputImageOrigin;
  list.directionMatrix = directionMatrix;
  list.deffield = deffield;
  list.typeOfField = typeOfField;
  list.defaultPixelValue = defaultPixelValue;
  list.imageCenter = imageCenter;
  list.transformsOrder = transformsOrder;
  list.notbulk = notbulk;
  return list;
}
} // namespace

// Parses and checks the options, probes the input for its component type and count, and runs
// Rotate for that type. The exit code is that of Rotate unless a check refuses the run or an
// exception arrives here.
int ModuleEntryPoint(int argc, char* argv[])
{
  // Declares the local variables, one per option, that the next call passes on.
  PARSE_ARGS;

  parameters list = MakeParameters(numberOfThread, interpolationType, transformType, transformMatrix, inputVolume,
    outputVolume, referenceVolume, rotationPoint, transformationFile, inverseITKTransformation, windowFunction,
    splineOrder, space, centeredTransform, outputImageSpacing, outputImageSize, outputImageOrigin, directionMatrix,
    deffield, typeOfField, defaultPixelValue, imageCenter, transformsOrder, notbulk);
  if (!resample_common::CheckSharedArguments(list))
  {
    return EXIT_FAILURE;
  }
  // The transform reader creates objects by class name through the toolkit's factory, so the
  // registration has to come before Rotate reads a transform file.
  resample_common::RegisterThinPlateSplineTransforms();

  try
  {
    itk::CommonEnums::IOComponent componentType = itk::CommonEnums::IOComponent::UNKNOWNCOMPONENTTYPE;
    unsigned int componentCount = 0;
    // Fills in the type and count through its reference arguments; an empty string means the file
    // was accepted.
    const std::string refusal = tarnel_cli::ProbeInputFile(list.inputVolume, componentType, componentCount);
    if (!refusal.empty())
    {
      return tarnel_cli::ReportRefusedInput(argv[0], list.inputVolume, refusal);
    }
    // The generic lambda receives a value only for the sake of its type, which selects the
    // instantiation of Rotate.
    return tarnel_cli::DispatchScalarComponentType(componentType, [&](auto voxel) {
      using T = decltype(voxel);
      return Rotate<T>(list, componentCount);
    });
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
#endif
