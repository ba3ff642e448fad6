// Resamples a diffusion-tensor volume onto a new grid through a transform
// (a matrix of the command line, the transforms of a transform file, a
// deformation field, or a chain of them). Each tensor is re-oriented with
// the transform (rigid rotation, finite strain or preservation of the
// principal direction, applied locally for non-linear transforms) and
// tensors that lost positive definiteness are corrected.

#include "ResampleDTIVolumeCLP.h"

#include "ResampleDTIVolumeParameters.h"
#include "ResampleDTIVolumeSetup.h"
#include "deformationfieldio.h"
#include "itkDiffusionTensor3DBSplineInterpolateImageFunction.h"
#include "itkDiffusionTensor3DCorrectionFilters.h"
#include "itkDiffusionTensor3DLinearInterpolateFunction.h"
#include "itkDiffusionTensor3DNearestNeighborInterpolateFunction.h"
#include "itkDiffusionTensor3DRead.h"
#include "tarnelTransformFileCheck.h"
#include "itkDiffusionTensor3DWindowedSincInterpolateImageFunction.h"
#include "itkDiffusionTensor3DWrite.h"
#include "itkTransformDeformationFieldFilter.h"
#include "itkWarpTransform3D.h"

#include <itkBSplineDeformableTransform.h>
#include <itkImageIOFactory.h>
#include <itkThinPlateSplineKernelTransform.h>
#include <itkTransformFactory.h>
#include <itkWindowedSincInterpolateImageFunction.h>

// The run is compiled once per tensor component type, float and double, in
// units of their own (TarnelCLIVoxelTypes.h).
namespace resample_dti
{
// The component type is a parameter so that the same alias names the volumes being resampled
// (float or double) and, with unsigned char, the voxel-less image that carries the output grid.
template <typename TData>
using TensorImageType = itk::Image<itk::DiffusionTensor3D<TData>, 3>;

// The window is part of the filter's type, so each window needs its own instantiation; returning
// the common base pointer lets MakeInterpolator choose between them at run time. The returned
// smart pointer takes its reference before the local one lets go.
template <typename TData, typename TWindow>
typename itk::DiffusionTensor3DInterpolateImageFunction<TData>::Pointer MakeSinc(int threads)
{
  using SincType = itk::DiffusionTensor3DWindowedSincInterpolateImageFunction<TData, 3, TWindow>;
  typename SincType::Pointer sinc = SincType::New();
  sinc->SetNumberOfThreads(threads);
  return sinc.GetPointer();
}

/// The tensor interpolator of --interpolation (and --window_function,
/// --spline_order).
template <typename TData>
typename itk::DiffusionTensor3DInterpolateImageFunction<TData>::Pointer MakeInterpolator(const parameters& list)
{
  const int n = list.numberOfThread;
  // Nearest neighbour is the one interpolator here that is not given the thread count.
  if (list.interpolationType == "nn")
  {
    return itk::DiffusionTensor3DNearestNeighborInterpolateFunction<TData>::New().GetPointer();
  }
  if (list.interpolationType == "ws")
  {
    using namespace itk::Function;
    // Only the first letter counts. An empty name is read as 'c', which has no case of its own and
    // so reaches the default, the cosine window, as does any letter not listed.
    switch (list.windowFunction.empty() ? 'c' : list.windowFunction[0])
    {
      case 'h': return MakeSinc<TData, HammingWindowFunction<3, double, double>>(n);
      case 'w': return MakeSinc<TData, WelchWindowFunction<3, double, double>>(n);
      case 'l': return MakeSinc<TData, LanczosWindowFunction<3, double, double>>(n);
      case 'b': return MakeSinc<TData, BlackmanWindowFunction<3, double, double>>(n);
      default: return MakeSinc<TData, CosineWindowFunction<3, double, double>>(n);
    }
  }
  if (list.interpolationType == "bs")
  {
    auto bspline = itk::DiffusionTensor3DBSplineInterpolateImageFunction<TData>::New();
    bspline->SetSplineOrder(static_cast<unsigned int>(list.splineOrder));
    bspline->SetNumberOfThreads(n);
    return bspline.GetPointer();
  }
  // Reached for every type other than "nn", "ws" and "bs", so an unknown name gives linear
  // interpolation and not an error.
  auto linear = itk::DiffusionTensor3DLinearInterpolateFunction<TData>::New();
  linear->SetNumberOfThreads(n);
  return linear.GetPointer();
}

/// Runs a correction filter on the image and returns its output.
template <typename TFilter, typename TImage>
typename TImage::Pointer Correct(TImage* image, int threads)
{
  typename TFilter::Pointer filter = TFilter::New();
  filter->SetInput(image);
  // Zero means that no thread count was asked for, and the filter keeps its own default.
  if (threads != 0)
  {
    filter->SetNumberOfWorkUnits(static_cast<itk::ThreadIdType>(threads));
  }
  filter->Update();
  typename TImage::Pointer output = filter->GetOutput();
  // Cuts the image loose from the filter, which is destroyed on return; a later update of the
  // image then does not try to run the filter again.
  output->DisconnectPipeline();
  return output;
}

/// The tensor transform of the non-linear path: every transform of the
/// file (and the deformation field) composed into one displacement field on
/// the output grid, re-orienting tensors with its local derivative.
template <typename TData>
typename itk::DiffusionTensor3DTransform<TData>::Pointer ComposeIntoField(parameters& list,
  const TensorImageType<TData>* image, TransformReaderType* reader, const PointType& outputCenter,
  DeformationImageType::Pointer field, const TensorImageType<unsigned char>* geometry)
{
  // The field must lie on the output grid before anything is composed with it, since the result is
  // looked up there. A field read from a file is resampled to that grid; without one, zero
  // displacements stand for the identity, to which the transforms of the file are then added.
  if (field)
  {
    ResampleDeformationField(field, geometry->GetOrigin(), geometry->GetSpacing(),
      geometry->GetLargestPossibleRegion().GetSize(), geometry->GetDirection());
  }
  else
  {
    field = DeformationImageType::New();
    field->SetOrigin(geometry->GetOrigin());
    field->SetSpacing(geometry->GetSpacing());
    field->SetDirection(geometry->GetDirection());
    field->SetRegions(geometry->GetLargestPossibleRegion().GetSize());
    field->Allocate();
    DeformationImageType::PixelType zero;
    zero.Fill(0.0);
    field->FillBuffer(zero);
  }
  // The reader is null when no transform file was given, and the field alone is then the mapping.
  // Otherwise each SetTransform call takes one transform off the list, which is what ends the
  // loop.
  while (reader && !reader->GetTransformList()->empty())
  {
    typename itk::DiffusionTensor3DTransform<TData>::Pointer tensorTransform =
      SetTransform<TData>(list, image, reader, outputCenter);
    if (!tensorTransform)
    {
      return nullptr;
    }
    // Only the point mapping is kept from this tensor transform. Its re-orientation part is
    // dropped, because tensors are turned once, by the derivative of the complete field built
    // below.
    TransformType::Pointer transform = tensorTransform->GetTransform();
    // Unless notbulk is set, a B-spline followed by another transform takes that one as its bulk
    // transform. The pair is then composed as one step: a list of B-spline, affine makes one pass
    // of the loop, or two with notbulk. A B-spline that is last in the list has nothing to take
    // and is composed alone.
    if (!list.notbulk && transform->GetTransformTypeAsString() == "BSplineDeformableTransform_double_3_3" &&
        !reader->GetTransformList()->empty() &&
        std::string(transform->GetNameOfClass()) == "BSplineDeformableTransform")
    {
      typename itk::DiffusionTensor3DTransform<TData>::Pointer bulk =
        SetTransform<TData>(list, image, reader, outputCenter);
      if (!bulk)
      {
        return nullptr;
      }
      using BSplineType = itk::BSplineDeformableTransform<double, 3, 3>;
      if (auto* bspline = dynamic_cast<BSplineType*>(transform.GetPointer()))
      {
        bspline->SetBulkTransform(bulk->GetTransform());
      }
    }
    using ComposeType = itk::TransformDeformationFieldFilter<double, double, 3>;
    ComposeType::Pointer compose = ComposeType::New();
    if (list.numberOfThread != 0)
    {
      compose->SetNumberOfWorkUnits(static_cast<itk::ThreadIdType>(list.numberOfThread));
    }
    // The field so far goes in and the field extended by this transform comes out, so the order in
    // which SetTransform hands out the transforms decides the mapping.
    compose->SetInput(field);
    compose->SetTransform(transform);
    compose->Update();
    field = compose->GetOutput();
    // The filter dies at the end of this pass while its output becomes the next pass's input, so
    // the two have to be separated.
    field->DisconnectPipeline();
  }
  using WarpType = itk::WarpTransform3D<double>;
  WarpType::Pointer warp = WarpType::New();
  warp->SetDeformationField(field);
  auto nonRigid = itk::DiffusionTensor3DNonRigidTransform<TData>::New();
  nonRigid->SetTransform(warp);
  // No matrix is passed: this object only selects how a local derivative is turned into a
  // rotation, finite strain for "FS" and principal direction otherwise.
  nonRigid->SetAffineTransformType(FSOrPPD<TData>(list.ppd));
  return nonRigid.GetPointer();
}

/// The run for tensors of TData components: 0 when the output was written.
/// Like the vector and DWI resampling, the run reports no progress.
template <typename TData>
int Do(parameters list)
{
  using ImageType = TensorImageType<TData>;
  using ReaderType = itk::DiffusionTensor3DRead<TData>;
  using WriterType = itk::DiffusionTensor3DWrite<TData>;
  using ResamplerType = itk::DiffusionTensor3DResample<TData, TData>;
  using MatrixType = itk::Matrix<double, 3, 3>;
  // Zero leaves each reader, filter and writer at its own default number of threads.
  const int n = list.numberOfThread;

  typename WriterType::Pointer writer = WriterType::New();
  typename ReaderType::Pointer reader = ReaderType::New();
  if (n != 0)
  {
    reader->SetNumberOfThreads(static_cast<unsigned int>(n));
  }
  typename ImageType::Pointer image;
  MatrixType measurementFrame;
  bool hasFrame = false;
  try
  {
    if (reader->Update(list.inputVolume))
    {
      return EXIT_FAILURE;
    }
    image = reader->GetOutput();
    writer->SetMetaDataDictionary(reader->GetMetaDataDictionary());
    measurementFrame = reader->GetMeasurementFrame();
    hasFrame = reader->GetHasMeasurementFrame() && !list.noMeasurementFrame;
    if (!hasFrame)
    {
      // Without a frame in the file, or when it is to be ignored, the tensors are taken to be
      // expressed along the input's axes. This is only half of the value: it is made relative to
      // the output axes once the output direction is known.
      measurementFrame = image->GetDirection();
    }
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << "Reading input image: Exception caught!" << std::endl;
    std::cerr << exception << std::endl;
    return EXIT_FAILURE;
  }
  // The image is held by its own pointer, so the reader can be released before the resampling
  // starts.
  reader = nullptr;
  if (list.space)
  {
    ChangeSpace(image.GetPointer());
  }

  typename itk::DiffusionTensor3DInterpolateImageFunction<TData>::Pointer interpolator = MakeInterpolator<TData>(list);

  // Every transform of the file is built once before any is used, so that
  // a transform the tool does not handle fails the run before any work.
  TransformReaderType::Pointer transformReader;
  // Counts the non-linear transforms of the file plus the deformation field. One is enough to send
  // the whole chain through ComposeIntoField: an affine and a B-spline give fileTransforms 2 and
  // nonRigid 1.
  unsigned int nonRigid = 0;
  std::size_t fileTransforms = 0;
  if (!list.transformationFile.empty())
  {
    std::string damaged;
    if (!tarnel::CheckTransformFileBeforeReading(list.transformationFile, &damaged))
    {
      std::cerr << damaged << std::endl;
      return EXIT_FAILURE;
    }
    transformReader = TransformReaderType::New();
    transformReader->SetFileName(list.transformationFile);
    // No handler surrounds this call; an exception from an unreadable file goes up to
    // ModuleEntryPoint, which reports it.
    transformReader->Update();
    fileTransforms = transformReader->GetTransformList()->size();
    if (fileTransforms == 0)
    {
      std::cerr << "The transform file " << list.transformationFile << " holds no transform" << std::endl;
      return EXIT_FAILURE;
    }
    // A placeholder centre: the output grid is not known yet, and the transforms built in this
    // pass are thrown away.
    PointType origin;
    origin.Fill(0.0);
    while (!transformReader->GetTransformList()->empty())
    {
      if (!SetTransform<TData>(list, image, transformReader, origin))
      {
        return EXIT_FAILURE;
      }
      // SetTransform has just rewritten transformType for the transform it took, so this must be
      // read after the call and before the next one.
      if (list.transformType == "nr")
      {
        ++nonRigid;
      }
    }
    // The checking pass emptied the list, so the file is read again to give the real pass a full
    // one.
    transformReader = TransformReaderType::New();
    transformReader->SetFileName(list.transformationFile);
    transformReader->Update();
  }

  // The output grid, carried by an image without voxels, and its centre.
  using GeometryImageType = TensorImageType<unsigned char>;
  typename GeometryImageType::Pointer geometry = GeometryImageType::New();
  PointType outputCenter;
  {
    // A resampler that is never run: SetOutputParameters writes the grid into it, and the grid is
    // copied from there. The centre of that grid is needed before the transforms are built, as
    // they may be centred on it.
    typename ResamplerType::Pointer carrier = ResamplerType::New();
    SetOutputParameters<TData>(list, carrier, image);
    geometry->SetOrigin(carrier->GetOutputOrigin());
    geometry->SetSpacing(carrier->GetOutputSpacing());
    geometry->SetDirection(carrier->GetOutputDirection());
    geometry->SetRegions(carrier->GetOutputSize());
    outputCenter = ImageCenter(geometry.GetPointer());
  }

  DeformationImageType::Pointer field;
  if (!list.deffield.empty())
  {
    // Any type other than "displacement" is read as an h-field.
    field = readDeformationField(list.deffield, list.typeOfField == "displacement" ? Displacement : HField);
    ++nonRigid;
  }

  // A non-linear transform is always turned into a displacement field on
  // the output grid: its local derivative, which re-orients the tensors,
  // is then that of the mapping itself.
  typename itk::DiffusionTensor3DTransform<TData>::Pointer transform;
  if (nonRigid > 0)
  {
    transform = ComposeIntoField<TData>(list, image, transformReader, outputCenter, field, geometry);
    if (!transform)
    {
      return EXIT_FAILURE;
    }
  }
  else if (fileTransforms < 2)
  {
    // Covers a single linear transform from the file and, when there is no file, the command-line
    // matrix; in the second case the reader is null and SetTransform does not touch it.
    transform = SetTransform<TData>(list, image, transformReader, outputCenter);
    if (!transform)
    {
      return EXIT_FAILURE;
    }
  }
  else
  {
    // Linear transforms fold into one affine transform: t_k(... t_1(x)).
    Matrix4x4 composed;
    // Starting from the identity, each step is multiplied on the left so that the transform taken
    // first acts first. For a shift by 1 followed by a scaling by 2, step * composed has
    // translation 2 * 1 = 2, and the point 0 goes to 1 and then 2; the reverse product would give
    // translation 1.
    composed.SetIdentity();
    while (!transformReader->GetTransformList()->empty())
    {
      typename itk::DiffusionTensor3DTransform<TData>::Pointer next =
        SetTransform<TData>(list, image, transformReader, outputCenter);
      using Matrix3x3Type = itk::DiffusionTensor3DMatrix3x3Transform<TData>;
      Matrix3x3Type* linear = dynamic_cast<Matrix3x3Type*>(next.GetPointer());
      if (!linear || std::string(next->GetNameOfClass()).find("DiffusionTensor3D") == std::string::npos)
      {
        std::cerr << "An affine or rigid transform was not convertible to DiffusionTensor3DMatrix3x3Transform"
                  << std::endl;
        return EXIT_FAILURE;
      }
      const MatrixType matrix = linear->GetMatrix3x3();
      const itk::Vector<double, 3> translation = linear->GetTranslation();
      Matrix4x4 step;
      step.SetIdentity();
      for (unsigned int i = 0; i < 3; ++i)
      {
        for (unsigned int j = 0; j < 3; ++j)
        {
          step[i][j] = matrix[i][j];
        }
        step[i][3] = translation[i];
      }
      composed = step * composed;
    }
    // The folded matrix is re-oriented as the ppd option says, even if every transform in the
    // chain was rigid.
    transform = FSOrPPD<TData>(list.ppd, &composed).GetPointer();
  }

  typename ResamplerType::Pointer resampler = ResamplerType::New();
  resampler->SetInput(image);
  if (n != 0)
  {
    resampler->SetNumberOfWorkUnits(static_cast<itk::ThreadIdType>(n));
  }
  resampler->SetInterpolator(interpolator);
  // Same options and same image as for the carrier above, so the resampler gets the grid on which
  // the field and the centre were based.
  const MatrixType outputDirection = SetOutputParameters<TData>(list, resampler, image);
  if (!hasFrame)
  {
    // For orthonormal axes the transpose is the inverse, so this expresses the input's axes in
    // those of the output. If both directions are the same rotation R, the product of R transposed
    // and R is the identity.
    measurementFrame = MatrixType(outputDirection.GetTranspose()) * measurementFrame;
  }
  resampler->SetDefaultPixelValue(static_cast<TData>(list.defaultPixelValue));
  // The transform needs the frame before the resampler runs. As the frame is dealt with there, the
  // output is written with an identity frame.
  transform->SetMeasurementFrame(measurementFrame);
  resampler->SetTransform(transform);
  resampler->Update();
  writer->SetMeasurementFrame(MatrixType::GetIdentity());
  image = resampler->GetOutput();
  image->DisconnectPipeline();
  // Drops the filter and the interpolator, with whatever they still hold, before a correction
  // filter allocates another volume.
  resampler = nullptr;
  interpolator = nullptr;

  // Any other value writes the resampled tensors without correction.
  if (list.correction == "zero")
  {
    image = Correct<itk::DiffusionTensor3DZeroCorrectionFilter<ImageType, ImageType>>(image.GetPointer(), n);
  }
  else if (list.correction == "abs")
  {
    image = Correct<itk::DiffusionTensor3DAbsCorrectionFilter<ImageType, ImageType>>(image.GetPointer(), n);
  }
  else if (list.correction == "nearest")
  {
    image = Correct<itk::DiffusionTensor3DNearestCorrectionFilter<ImageType, ImageType>>(image.GetPointer(), n);
  }
  if (list.space)
  {
    // Repeats the change made after reading, to bring the result back to the convention of the
    // input file.
    ChangeSpace(image.GetPointer());
  }

  if (n != 0)
  {
    writer->SetNumberOfThreads(static_cast<unsigned int>(n));
  }
  writer->SetInput(image);
  try
  {
    if (writer->Update(list.outputVolume))
    {
      return EXIT_FAILURE;
    }
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << "Writing output image: Exception caught!" << std::endl;
    std::cerr << exception << std::endl;
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
} // namespace resample_dti

#ifdef TARNEL_CLI_VOXEL_TYPE
// Units that define the voxel type hold just this one instantiation; the entry point is left out
// of them.
template int resample_dti::Do<TARNEL_CLI_VOXEL_TYPE>(resample_dti::parameters);
#else
// Keeps this unit from compiling both runs again. The program links only if one unit is built for
// float and one for double.
extern template int resample_dti::Do<float>(resample_dti::parameters);
extern template int resample_dti::Do<double>(resample_dti::parameters);

namespace
{
using namespace resample_dti;

/// Refuses an input that is not a three-dimensional volume of six-component
/// tensors (a two-dimensional image has no tensors to turn in space).
std::string CheckTensorInput(const std::string& fileName, itk::CommonEnums::IOComponent& componentType)
{
  unsigned int components = 0;
  std::string refusal = tarnel_cli::ProbeInputFile(fileName, componentType, components);
  if (!refusal.empty())
  {
    return refusal;
  }
  if (components != 6)
  {
    return "it holds " + std::to_string(components) +
           " component(s) per voxel; a diffusion-tensor volume holds the 6 components of a symmetric matrix";
  }
  // The probe gave no dimension, so the header is read once more. If no image reader recognises
  // the file, the pointer is null and the dimension check is skipped.
  itk::ImageIOBase::Pointer io =
    itk::ImageIOFactory::CreateImageIO(fileName.c_str(), itk::CommonEnums::IOFileMode::ReadMode);
  if (io)
  {
    io->SetFileName(fileName);
    io->ReadImageInformation();
    if (io->GetNumberOfDimensions() < 3)
    {
      return "it is a " + std::to_string(io->GetNumberOfDimensions()) +
             "-dimensional image; the tool resamples three-dimensional tensor volumes";
    }
  }
  return std::string();
}
} // namespace

int ModuleEntryPoint(int argc, char* argv[])
{
  // Expands to the command-line parsing and declares the local variables, named after the options,
  // that are copied below. A new option needs a field in parameters and a line here to reach the
  // run.
  PARSE_ARGS;

  parameters list;
  list.outputImageSpacing = outputImageSpacing;
  list.outputImageSize = outputImageSize;
  list.outputImageOrigin = outputImageOrigin;
  list.numberOfThread = numberOfThread;
  list.interpolationType = interpolationType;
  list.transformType = transformType;
  list.directionMatrix = directionMatrix;
  list.transformMatrix = transformMatrix;
  list.inputVolume = inputVolume;
  list.outputVolume = outputVolume;
  list.rotationPoint = rotationPoint;
  list.transformationFile = transformationFile;
  list.inverseITKTransformation = inverseITKTransformation;
  list.windowFunction = windowFunction;
  list.splineOrder = splineOrder;
  list.referenceVolume = referenceVolume;
  list.space = space;
  list.centeredTransform = centeredTransform;
  list.ppd = ppd;
  list.correction = correction;
  list.deffield = deffield;
  list.typeOfField = typeOfField;
  list.defaultPixelValue = defaultPixelValue;
  list.imageCenter = imageCenter;
  list.transformsOrder = transformsOrder;
  list.notbulk = notbulk;
  list.noMeasurementFrame = noMeasurementFrame;

  if (!resample_common::CheckSharedArguments(list))
  {
    return EXIT_FAILURE;
  }
  // Has to come before Do, whose transform file reader can only create transform types that are
  // registered.
  resample_common::RegisterThinPlateSplineTransforms();

  try
  {
    // Starts as unknown, so a type that the probe leaves unset ends in the default branch and is
    // reported as a failure.
    itk::CommonEnums::IOComponent componentType = itk::CommonEnums::IOComponent::UNKNOWNCOMPONENTTYPE;
    const std::string refusal = CheckTensorInput(list.inputVolume, componentType);
    if (!refusal.empty())
    {
      return tarnel_cli::ReportRefusedInput(argv[0], list.inputVolume, refusal);
    }
    switch (componentType)
    {
      case itk::CommonEnums::IOComponent::FLOAT: return Do<float>(list);
      case itk::CommonEnums::IOComponent::DOUBLE: return Do<double>(list);
      default:
        // Only single and double precision tensors are resampled: another
        // type is a failed run, not a success with nothing written.
        return tarnel_cli::ReportUnsupportedComponentType("unknown component type", componentType,
          "single and double precision tensors");
    }
  }
  catch (itk::ExceptionObject& exception)
  {
    // The toolkit's exception derives from std::exception, so its handler has to stand first to be
    // reached.
    return tarnel_cli::ReportException(argv[0], exception);
  }
  catch (std::exception& exception)
  {
    return tarnel_cli::ReportException(argv[0], exception);
  }
}
#endif
