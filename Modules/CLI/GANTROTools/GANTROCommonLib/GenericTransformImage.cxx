/*
 * Reads, writes and converts three-dimensional ITK transforms. Reading checks the file, lets the
 * toolkit load it and rebuilds a lone transform as its concrete class; several transforms are
 * joined in one composite. Writing starts from a composite: a single member goes out as its own
 * kind, with its rigid part on request, while two or more go out together as HDF5. The AssignRigid
 * functions supply those rigid parts and convert between versor classes. Kinds are chosen by class
 * name, so a new kind has to be added to the name tests of both the reading and the writing path.
 */
#include "GenericTransformImage.h"

#include "GANTROReplaceFile.h"
#include "itkIO.h"

#include <itkImageFileWriter.h>
#include <itkImageRegionConstIterator.h>
#include <itkImageRegionIterator.h>
#include <itkTransformFactory.h>
#include <itkTransformFileReader.h>
#include <tarnelTransformFileCheck.h>
#include <itkTransformFileWriter.h>
#include <itksys/SystemTools.hxx>
#include <vnl/algo/vnl_determinant.h>
#include <vnl/algo/vnl_svd.h>

#include <mutex>

namespace itk
{
namespace
{
/// Thin-plate spline kernel transforms are not among the toolkit's default
/// transform kinds; register them once so that their files can be read.
void RegisterReadableTransformKinds()
{
  // Concurrent first readers wait here until both precisions are registered; later calls pass
  // straight through.
  static std::once_flag once;
  std::call_once(once, []() {
    TransformFactory<ThinPlateR2LogRSplineKernelTransform<double, 3>>::RegisterTransform();
    TransformFactory<ThinPlateR2LogRSplineKernelTransform<float, 3>>::RegisterTransform();
  });
}

// Builds a new TTransform from a source seen through its base class. The parameters may go first
// because the linear kinds have a fixed parameter count and store the translation apart from the
// centre, so the offset is recomputed when the centre arrives. Kinds whose parameter count depends
// on the fixed parameters, such as B-splines, cannot use this and are copied in the opposite order
// in ReadTransformFromDisk.
template <typename TTransform, typename TSource>
typename TTransform::Pointer CopyParametersThenFixed(const TSource* source)
{
  typename TTransform::Pointer copy = TTransform::New();
  copy->SetParameters(source->GetParameters());
  copy->SetFixedParameters(source->GetFixedParameters());
  return copy;
}

// Tells by class name whether WriteTransformToDisk stores the inverse as a plain affine transform.
bool IsLinearKindWithMatrix(const std::string& kind)
{
  static const char* const kinds[] = { "MatrixOffsetTransformBase", "Rigid3DTransform", "Euler3DTransform",
    "CenteredEuler3DTransform", "QuaternionRigidTransform", "VersorTransform", "VersorRigid3DTransform",
    "ScaleSkewVersor3DTransform", "ScaleVersor3DTransform", "Similarity3DTransform", "ScaleTransform",
    "ScaleLogarithmicTransform" };
  // A substring test, so AffineTransform and CenteredAffineTransform both pass, whereas the names
  // in the table have to match in full.
  if (kind.find("AffineTransform") != std::string::npos)
  {
    return true;
  }
  for (const char* name : kinds)
  {
    if (kind == name)
    {
      return true;
    }
  }
  return false;
}
} // namespace

// Returns a null pointer in two cases: for an empty name, which means that no initial transform
// was given, and for a single transform whose kind or dimension is not handled below, which is
// reported on the error stream. Callers therefore have to test the result. A file that cannot be
// read or holds no transform throws ExceptionObject instead. TParametersValueType sets the
// precision of the reader and of the result.
template <typename TParametersValueType>
typename Transform<TParametersValueType, 3, 3>::Pointer ReadTransformFromDisk(const std::string& initialTransform)
{
  using TransformType = Transform<TParametersValueType, 3, 3>;
  typename TransformType::Pointer genericTransform;
  if (initialTransform.empty())
  {
    return genericTransform;
  }
  // Has to come before Update: the reader creates transforms by name through the factory and fails
  // on a kind that is not registered.
  RegisterReadableTransformKinds();

  std::cout << "Read ITK transform from file: " << initialTransform << std::endl;
  std::string damaged;
  // Runs before the toolkit's reader opens the file; the text in damaged goes to the error stream
  // and into the exception.
  if (!tarnel::CheckTransformFileBeforeReading(initialTransform, &damaged))
  {
    std::cerr << "[FAILED]" << std::endl;
    std::cerr << damaged << std::endl;
    throw ExceptionObject(__FILE__, __LINE__, "ITK ERROR: " + damaged, ITK_LOCATION);
  }
  using ReaderType = TransformFileReaderTemplate<TParametersValueType>;
  typename ReaderType::Pointer transformReader = ReaderType::New();
  transformReader->SetFileName(initialTransform.c_str());
  try
  {
    transformReader->Update();
    // Thrown inside the try block so that an empty file is reported by the same handler as a
    // failed read. Past this block the list has at least one entry.
    if (transformReader->GetTransformList()->empty())
    {
      itkGenericExceptionMacro(<< "Number of currentTransformList = " << 0 << "FATAL ERROR: Failed to read transform"
                               << initialTransform);
    }
  }
  catch (const ExceptionObject& excp)
  {
    // ExceptionObject derives from std::exception, so this handler has to stand before the general
    // one; otherwise the toolkit's errors would be wrapped in a second message.
    std::cerr << "[FAILED]" << std::endl;
    std::cerr << "Error while reading the the file " << initialTransform << std::endl;
    std::cerr << excp << std::endl;
    throw ExceptionObject(excp);
  }
  catch (const std::exception& failure)
  {
    // The text transform reader meets malformed files with standard
    // exceptions; they are read failures like any other.
    ExceptionObject excp(__FILE__, __LINE__,
      "ITK ERROR: The transform file " + initialTransform + " cannot be read: " + failure.what(), ITK_LOCATION);
    std::cerr << "[FAILED]" << std::endl;
    std::cerr << "Error while reading the the file " << initialTransform << std::endl;
    std::cerr << excp << std::endl;
    throw excp;
  }

  const typename ReaderType::TransformListType* currentTransformList = transformReader->GetTransformList();
  unsigned int position = 0;
  for (const auto& transform : *currentTransformList)
  {
    std::cout << "HACK: " << position++ << "  " << transform->GetNameOfClass() << std::endl;
  }

  // A lone transform keeps its own class, so callers can still tell its kind; two or more go on to
  // the composite below.
  if (currentTransformList->size() == 1)
  {
    // Borrowed from the list of transformReader, which lives until the function returns. The
    // branches copy values out of it or take shared references to its members.
    const TransformBaseTemplate<TParametersValueType>* fileTransform = currentTransformList->front().GetPointer();
    const std::string transformFileType = fileTransform->GetNameOfClass();
    // Tested beside the name because GetNameOfClass leaves the dimension out: a two-dimensional
    // AffineTransform carries the same name as a three-dimensional one. It ends in the last branch
    // and gives null.
    const bool threeDimensional =
      fileTransform->GetInputSpaceDimension() == 3 && fileTransform->GetOutputSpaceDimension() == 3;
    if (threeDimensional && transformFileType == "VersorRigid3DTransform")
    {
      genericTransform = CopyParametersThenFixed<VersorRigid3DTransform<TParametersValueType>>(fileTransform);
    }
    else if (threeDimensional && transformFileType == "ScaleVersor3DTransform")
    {
      genericTransform = CopyParametersThenFixed<ScaleVersor3DTransform<TParametersValueType>>(fileTransform);
    }
    else if (threeDimensional && transformFileType == "ScaleSkewVersor3DTransform")
    {
      genericTransform = CopyParametersThenFixed<ScaleSkewVersor3DTransform<TParametersValueType>>(fileTransform);
    }
    else if (threeDimensional && transformFileType == "AffineTransform")
    {
      genericTransform = CopyParametersThenFixed<AffineTransform<TParametersValueType, 3>>(fileTransform);
    }
    else if (threeDimensional && transformFileType == "Similarity3DTransform")
    {
      using SimilarityType = Similarity3DTransform<TParametersValueType>;
      typename SimilarityType::ConstPointer similarity = dynamic_cast<const SimilarityType*>(fileTransform);
      typename SimilarityType::Pointer copy = SimilarityType::New();
      copy->SetParameters(similarity->GetParameters());
      copy->SetFixedParameters(similarity->GetFixedParameters());
      genericTransform = copy;
    }
    else if (threeDimensional && transformFileType == "ThinPlateR2LogRSplineKernelTransform")
    {
      using ThinPlateType = ThinPlateR2LogRSplineKernelTransform<TParametersValueType, 3>;
      // The fixed parameters are the source landmarks and the parameters the target landmarks.
      // Both have to be set before ComputeWMatrix, which solves for the spline weights from them;
      // without that step the copy would not reproduce the warp.
      typename ThinPlateType::Pointer copy = ThinPlateType::New();
      copy->SetFixedParameters(fileTransform->GetFixedParameters());
      copy->SetParametersByValue(fileTransform->GetParameters());
      copy->ComputeWMatrix();
      genericTransform = copy;
    }
    else if (threeDimensional && transformFileType == "BSplineTransform")
    {
      using BSplineType = BSplineTransform<TParametersValueType, 3, 3>;
      // The fixed parameters describe the grid of control points and so decide how many
      // coefficients fit; set in the other order, the coefficients would meet a grid of another
      // size. A grid of 5 x 5 x 5 points takes 3 * 125 = 375 values.
      typename BSplineType::Pointer copy = BSplineType::New();
      copy->SetFixedParameters(fileTransform->GetFixedParameters());
      copy->SetParametersByValue(fileTransform->GetParameters());
      genericTransform = copy;
    }
    else if (threeDimensional && transformFileType == "CompositeTransform")
    {
      using CompositeType = CompositeTransform<TParametersValueType, 3>;
      const CompositeType* fileComposite = dynamic_cast<const CompositeType*>(fileTransform);
      typename CompositeType::Pointer copy = CompositeType::New();
      // Members are shared, not cloned; the new composite's smart pointers keep them alive after
      // the reader is gone. Adding them by rising index keeps the order in which they are applied.
      for (unsigned int i = 0; fileComposite != nullptr && i < fileComposite->GetNumberOfTransforms(); ++i)
      {
        copy->AddTransform(fileComposite->GetNthTransform(i));
      }
      genericTransform = copy;
    }
    else
    {
      // No exception here: genericTransform is still null and is returned as such.
      std::cerr << "ERROR:  Invalid type (" << transformFileType << ") " << __FILE__ << " " << __LINE__ << std::endl;
    }
    return genericTransform;
  }

  std::cout << "Adding all transforms in the list to a composite transform file..." << std::endl;
  using CompositeType = CompositeTransform<TParametersValueType, 3>;
  typename CompositeType::Pointer composite = CompositeType::New();
  try
  {
    // List order becomes composite order. A composite applies the member added last first, so a
    // file with A and then B maps a point p to A(B(p)).
    for (const auto& transform : *currentTransformList)
    {
      // Fails for a member of another dimension. The exception then ends the whole read, so a
      // composite with members left out is never returned.
      TransformType* member = dynamic_cast<TransformType*>(transform.GetPointer());
      if (member == nullptr)
      {
        itkGenericExceptionMacro(<< "The " << transform->GetNameOfClass() << " of " << initialTransform
                                 << " is not a transform of three-dimensional space");
      }
      composite->AddTransform(member);
    }
  }
  catch (const ExceptionObject& excp)
  {
    std::cerr << "[FAILED]" << std::endl;
    std::cerr << "Error while adding all input transforms to a composite transform file " << initialTransform
              << std::endl;
    std::cerr << excp << std::endl;
    throw ExceptionObject(excp);
  }
  genericTransform = composite;
  return genericTransform;
}

// The choice for a plain call with just a file name: the template's value type appears only in its
// return type and cannot be deduced from the argument.
GenericTransformType::Pointer ReadTransformFromDisk(const std::string& initialTransform)
{
  return ReadTransformFromDisk<double>(initialTransform);
}

// Removes the last extension only: "out/a.b.mat" gives "out/a.b_Inverse.h5". The result is an HDF5
// name whatever format the forward file has.
std::string InverseTransformFileName(const std::string& outputTransform)
{
  const std::string folder = itksys::SystemTools::GetFilenamePath(outputTransform);
  const std::string stem = itksys::SystemTools::GetFilenameWithoutLastExtension(outputTransform);
  return (folder.empty() ? std::string() : folder + "/") + stem + "_Inverse.h5";
}

// Removes everything from the first dot of the file name, unlike InverseTransformFileName:
// "out/a.b.mat" gives "out/aComposite.h5".
std::string CompositeTransformFileName(const std::string& outputTransform)
{
  const std::string folder = itksys::SystemTools::GetFilenamePath(outputTransform);
  const std::string stem = itksys::SystemTools::GetFilenameWithoutExtension(outputTransform);
  return (folder.empty() ? std::string() : folder + "/") + stem + "Composite.h5";
}

// A displacement field goes out alone as a vector image; other kinds go through the transform file
// writer, followed by their inverse where one exists. TInputScalarType has to be the precision the
// transform was built with, because the casts below depend on it, while TWriteScalarType is the
// precision in the file. A null transform throws before any file is touched.
template <typename TInputScalarType, typename TWriteScalarType>
void WriteTransformToDisk(const TransformBaseTemplate<TInputScalarType>* genericTransformToWrite,
  const std::string& outputTransform)
{
  if (genericTransformToWrite == nullptr)
  {
    itkGenericExceptionMacro(<< "No transform to write to " << outputTransform);
  }
  const std::string kind = genericTransformToWrite->GetNameOfClass();
  if (kind == "DisplacementFieldTransform")
  {
    using FieldTransformType = DisplacementFieldTransform<TInputScalarType, 3>;
    using InputFieldType = typename FieldTransformType::DisplacementFieldType;
    using OutputFieldType = Image<Vector<TWriteScalarType, 3>, 3>;
    // The class name says nothing about dimension or precision, so this cast can still fail. It
    // then leads to a null field, like a transform that holds none, and the test below covers
    // both.
    const FieldTransformType* fieldTransform = dynamic_cast<const FieldTransformType*>(genericTransformToWrite);
    const InputFieldType* field = fieldTransform != nullptr ? fieldTransform->GetDisplacementField() : nullptr;
    try
    {
      if (field == nullptr)
      {
        itkGenericExceptionMacro(<< "The displacement field transform holds no field");
      }
      typename OutputFieldType::Pointer written = OutputFieldType::New();
      // Copies origin, spacing and direction; without them the vectors would belong to other
      // points in space. The regions have to be set before Allocate, which sizes the buffer from
      // them.
      written->CopyInformation(field);
      written->SetRegions(field->GetLargestPossibleRegion());
      written->Allocate();
      ImageRegionConstIterator<InputFieldType> from(field, field->GetLargestPossibleRegion());
      ImageRegionIterator<OutputFieldType> to(written, written->GetLargestPossibleRegion());
      // One end test serves both iterators, since they walk equal regions in the same order.
      for (; !from.IsAtEnd(); ++from, ++to)
      {
        const typename InputFieldType::PixelType& vector = from.Get();
        typename OutputFieldType::PixelType converted;
        for (unsigned int i = 0; i < 3; ++i)
        {
          converted[i] = static_cast<TWriteScalarType>(vector[i]);
        }
        to.Set(converted);
      }
      itkUtil::WriteImageFileChecked(
        outputTransform,
        [&written](const std::string& writePath) {
          using WriterType = ImageFileWriter<OutputFieldType>;
          typename WriterType::Pointer writer = WriterType::New();
          writer->SetInput(written);
          writer->SetFileName(writePath);
          writer->Update();
        },
        written->GetLargestPossibleRegion().GetNumberOfPixels());
    }
    catch (const ExceptionObject& excp)
    {
      std::cerr << "Can't write the displacement field transform file" << outputTransform << std::endl;
      std::cerr << "Exception Object caught: " << std::endl;
      std::cerr << excp << std::endl;
    }
  }
  else
  {
    using WriterType = TransformFileWriterTemplate<TWriteScalarType>;
    using TransformType = Transform<TInputScalarType, 3, 3>;
    // A transform that does not map three dimensions to three gives null here and is written
    // without an inverse.
    const TransformType* transform = dynamic_cast<const TransformType*>(genericTransformToWrite);
    typename TransformType::InverseTransformBasePointer inverse;
    if (transform != nullptr)
    {
      // Null when the toolkit offers no inverse, as for a B-spline; only the forward file is
      // written then.
      inverse = transform->GetInverseTransform();
    }
    // A plain pointer into inverse or inverseAffine. Both smart pointers are declared at this
    // level so that the object outlives the writer call below.
    const Object* inverseToWrite = nullptr;
    AffineTransform<double, 3>::Pointer inverseAffine;
    if (inverse.IsNotNull())
    {
      using MatrixOffsetType = MatrixOffsetTransformBase<TInputScalarType, 3, 3>;
      const MatrixOffsetType* matrixOffset = dynamic_cast<const MatrixOffsetType*>(inverse.GetPointer());
      // The name selects the kinds and the cast gives access to the matrix. If either test fails,
      // the inverse is written in the class the toolkit returned.
      if (IsLinearKindWithMatrix(kind) && matrixOffset != nullptr)
      {
        // The inverse file always holds a plain affine transform for these.
        inverseAffine = AffineTransform<double, 3>::New();
        AffineTransform<double, 3>::MatrixType matrix;
        AffineTransform<double, 3>::OutputVectorType offset;
        // The offset already contains the centre (translation + centre - matrix * centre), so an
        // affine transform centred at the origin maps points alike. A quarter turn about z round
        // the centre (10, 0, 0) without translation has the offset (10, -10, 0). Copying the
        // translation instead would lose the centre.
        for (unsigned int r = 0; r < 3; ++r)
        {
          for (unsigned int c = 0; c < 3; ++c)
          {
            matrix(r, c) = matrixOffset->GetMatrix()(r, c);
          }
          offset[r] = matrixOffset->GetOffset()[r];
        }
        inverseAffine->SetMatrix(matrix);
        inverseAffine->SetOffset(offset);
        inverseToWrite = inverseAffine.GetPointer();
      }
      else
      {
        inverseToWrite = inverse.GetPointer();
      }
    }

    try
    {
      // The writer has to use writePath, the temporary file, and not outputTransform; otherwise
      // the temporary file stays without data and WriteFileReplacing throws.
      GANTROUtils::WriteFileReplacing(outputTransform, [genericTransformToWrite](const std::string& writePath) {
        typename WriterType::Pointer writer = WriterType::New();
        writer->SetUseCompression(true);
        writer->SetFileName(writePath);
        writer->AddTransform(genericTransformToWrite);
        writer->Update();
      });
      // The two files are replaced one after the other, not as a pair: if this second write
      // throws, the forward file is already the new one.
      if (inverseToWrite != nullptr)
      {
        GANTROUtils::WriteFileReplacing(InverseTransformFileName(outputTransform),
          [inverseToWrite](const std::string& writePath) {
            typename WriterType::Pointer inverseWriter = WriterType::New();
            inverseWriter->SetUseCompression(true);
            inverseWriter->SetFileName(writePath);
            inverseWriter->AddTransform(inverseToWrite);
            inverseWriter->Update();
          });
      }
    }
    catch (const ExceptionObject& excp)
    {
      throw ExceptionObject(excp);
    }
  }
  if (!itksys::SystemTools::FileExists(outputTransform))
  {
    std::ostringstream message;
    message << "The file was not successfully created. " << std::endl << "Filename = " << outputTransform << std::endl;
    throw ExceptionObject(__FILE__, __LINE__, message.str(), "WriteTransformToDisk");
  }
}

// Writes a composite to outputTransform and its rigid part to strippedOutputTransform; an empty
// name means that this output is not wanted. Returns -1 when there is nothing to write under a
// requested name, when a single member is of an unsupported kind or when a requested rigid part
// cannot be made, and 0 otherwise. An input that is not a composite throws.
template <typename TInputScalarType, typename TWriteScalarType>
int WriteBothTransformsToDisk(
  const typename TransformBaseTemplate<TInputScalarType>::ConstPointer genericTransformToWrite,
  const std::string& outputTransform, const std::string& strippedOutputTransform)
{
  using CompositeType = CompositeTransform<TInputScalarType, 3>;
  if (genericTransformToWrite.IsNull())
  {
    // A missing transform is no error as long as no file was asked for.
    if (outputTransform.empty() && strippedOutputTransform.empty())
    {
      return 0;
    }
    std::cerr << "ERROR:  There is no transform to write to "
              << (outputTransform.empty() ? strippedOutputTransform : outputTransform) << "." << std::endl;
    return -1;
  }
  const CompositeType* composite = dynamic_cast<const CompositeType*>(genericTransformToWrite.GetPointer());
  // Even a lone affine transform has to arrive wrapped in a composite; passed bare, it throws
  // here.
  if (std::string(genericTransformToWrite->GetNameOfClass()) != "CompositeTransform" || composite == nullptr)
  {
    itkGenericExceptionMacro(<< "Error in type conversion");
  }

  // A single member is unwrapped and written as its own kind, so that ReadTransformFromDisk gives
  // back, say, an AffineTransform and not a composite of one.
  if (composite->GetNumberOfTransforms() < 2)
  {
    if (composite->GetNumberOfTransforms() == 0)
    {
      if (outputTransform.empty() && strippedOutputTransform.empty())
      {
        return 0;
      }
      std::cerr << "ERROR:  The composite transform to write holds no transform." << std::endl;
      return -1;
    }
    const typename CompositeType::TransformType::ConstPointer first = composite->GetNthTransformConstPointer(0);
    const std::string transformFileType = first->GetNameOfClass();
    const bool linearOrField =
      transformFileType == "VersorRigid3DTransform" || transformFileType == "ScaleVersor3DTransform" ||
      transformFileType == "ScaleSkewVersor3DTransform" || transformFileType == "AffineTransform" ||
      transformFileType == "DisplacementFieldTransform";
    // Kept apart because a B-spline can be written but has no rigid part. A displacement field
    // counts among the others, yet ComputeRigidTransformFromGeneric returns null for it, so a
    // rigid request fails there too.
    const bool bspline = transformFileType == "BSplineTransform";
    if (!linearOrField && !bspline)
    {
      std::cout << "Unsupported transform file -- " << transformFileType
                << " not equal to any recognized type VersorRigid3DTransform OR"
                << " ScaleVersor3DTransform OR ScaleSkewVersor3DTransform OR AffineTransform OR BSplineTransform."
                << std::endl;
      return -1;
    }
    int status = 0;
    if (bspline && !strippedOutputTransform.empty())
    {
      std::cout << "ERROR:  The rigid component of a BSpline transform is not supported." << std::endl;
    }
    if (!outputTransform.empty())
    {
      WriteTransformToDisk<TInputScalarType, TWriteScalarType>(first.GetPointer(), outputTransform);
    }
    if (!strippedOutputTransform.empty())
    {
      const GenericTransformType* asDouble = dynamic_cast<const GenericTransformType*>(first.GetPointer());
      VersorRigid3DTransformType::Pointer rigid;
      // For a B-spline rigid stays null, and the request ends in status -1 although the transform
      // itself was already written above.
      if (asDouble != nullptr && !bspline)
      {
        rigid = ComputeRigidTransformFromGeneric(asDouble);
      }
      if (rigid.IsNotNull())
      {
        WriteTransformToDisk<double, TWriteScalarType>(rigid.GetPointer(), strippedOutputTransform);
      }
      else
      {
        // A requested rigid part that cannot be made is a failure, not
        // something to pass over.
        std::cerr << "ERROR:  No rigid transform was written to " << strippedOutputTransform << "." << std::endl;
        status = -1;
      }
    }
    return status;
  }

  std::cout << "Write the output composite transform to the disk ..." << std::endl;
  int status = 0;
  // With two or more members the rigid request is refused, but the composite is still written
  // below if it has a name. Status -1 tells the caller that one output is missing.
  if (!strippedOutputTransform.empty())
  {
    std::cerr << "ERROR:  The rigid part of a composite of " << composite->GetNumberOfTransforms()
              << " transforms is not written; " << strippedOutputTransform << " is left as it was." << std::endl;
    status = -1;
  }
  if (outputTransform.empty())
  {
    return status;
  }
  std::string compositeName = outputTransform;
  const std::string extension = itksys::SystemTools::GetFilenameLastExtension(outputTransform);
  // The comparison is exact, capitals included. "warp.mat" becomes "warpComposite.h5", and so does
  // "warp.H5"; callers have to look for the file under the changed name.
  if (extension != ".h5" && extension != ".hd5")
  {
    compositeName = CompositeTransformFileName(outputTransform);
    std::cerr << "Warning: Composite transforms should always be HDF files" << std::endl;
    std::cerr << "Changing filename from " << outputTransform << " to " << compositeName << std::endl;
  }
  // If the composite can be inverted, this also writes the inverse: "warpComposite.h5" is joined
  // by "warpComposite_Inverse.h5".
  WriteTransformToDisk<TInputScalarType, TWriteScalarType>(composite, compositeName);
  return status;
}

// Reduces a linear transform to rotation, centre and translation. A null input gives the identity,
// whereas an unsupported kind or a failed extraction gives null, so the caller can tell the two
// apart. Toolkit exceptions are printed here and not passed on.
VersorRigid3DTransformType::Pointer ComputeRigidTransformFromGeneric(
  const GenericTransformType::ConstPointer genericTransformToWrite)
{
  VersorRigid3DTransformType::Pointer versorRigid = VersorRigid3DTransformType::New();
  versorRigid->SetIdentity();
  if (genericTransformToWrite.IsNull())
  {
    return versorRigid;
  }
  try
  {
    const std::string transformFileType = genericTransformToWrite->GetNameOfClass();
    if (transformFileType == "VersorRigid3DTransform")
    {
      const VersorRigid3DTransformType* rigid =
        dynamic_cast<const VersorRigid3DTransformType*>(genericTransformToWrite.GetPointer());
      // Source and target are of the same class, so the values are taken over unchanged. The other
      // kinds go through AssignRigid, which leaves scale and skew behind.
      versorRigid->SetParameters(rigid->GetParameters());
      versorRigid->SetFixedParameters(rigid->GetFixedParameters());
    }
    else if (transformFileType == "ScaleVersor3DTransform")
    {
      ScaleVersor3DTransformType::ConstPointer source =
        dynamic_cast<const ScaleVersor3DTransformType*>(genericTransformToWrite.GetPointer());
      AssignRigid::ExtractVersorRigid3DTransform(versorRigid, source);
    }
    else if (transformFileType == "ScaleSkewVersor3DTransform")
    {
      ScaleSkewVersor3DTransformType::ConstPointer source =
        dynamic_cast<const ScaleSkewVersor3DTransformType*>(genericTransformToWrite.GetPointer());
      AssignRigid::ExtractVersorRigid3DTransform(versorRigid, source);
    }
    else if (transformFileType == "AffineTransform")
    {
      AffineTransformType::ConstPointer source =
        dynamic_cast<const AffineTransformType*>(genericTransformToWrite.GetPointer());
      AssignRigid::ExtractVersorRigid3DTransform(versorRigid, source);
    }
    else
    {
      std::cout << "Compute Rigid transform from generic: "
                << "Unsupported input transform file -- first transform typestring, " << transformFileType
                << " not equal to any recognized type VersorRigid3DTransform OR "
                << " ScaleVersor3DTransform OR ScaleSkewVersor3DTransform OR AffineTransform" << std::endl;
      return nullptr;
    }
  }
  catch (const ExceptionObject& excp)
  {
    std::cout << "[FAILED]" << std::endl;
    std::cerr << "Error while converting the genericTransformToWrite to Rigid" << std::endl;
    std::cerr << excp << std::endl;
    // An affine matrix with a reflection ends here: ExtractVersorRigid3DTransform throws, and
    // WriteBothTransformsToDisk turns the null into status -1.
    return nullptr;
  }
  return versorRigid;
}

// The template bodies are in this file, so callers elsewhere can link only to the combinations
// listed here. Reading is offered in double; a new combination needs its own line.
template Transform<double, 3, 3>::Pointer ReadTransformFromDisk<double>(const std::string&);
template void WriteTransformToDisk<double, double>(const TransformBaseTemplate<double>*, const std::string&);
template void WriteTransformToDisk<double, float>(const TransformBaseTemplate<double>*, const std::string&);
template void WriteTransformToDisk<float, double>(const TransformBaseTemplate<float>*, const std::string&);
template void WriteTransformToDisk<float, float>(const TransformBaseTemplate<float>*, const std::string&);
template int WriteBothTransformsToDisk<double, double>(const TransformBaseTemplate<double>::ConstPointer,
  const std::string&, const std::string&);
template int WriteBothTransformsToDisk<double, float>(const TransformBaseTemplate<double>::ConstPointer,
  const std::string&, const std::string&);
} // namespace itk

namespace AssignRigid
{
// Returns the orthogonal matrix nearest to the input by replacing the singular values in U * W *
// V-transposed with ones. Scale disappears: diag(2, 3, 4) gives the identity. A reflection stays:
// diag(1, 1, -1) comes back with determinant -1, so the caller has to test for it.
itk::Matrix<double, 3, 3> orthogonalize(const itk::Matrix<double, 3, 3>& rotator)
{
  const vnl_matrix<double> matrix(rotator.GetVnlMatrix().data_block(), 3, 3);
  // A negative tolerance counts relative to the largest singular value. With 2, 1 and 1e-7 the
  // limit is 2e-6, so the third value is set to zero.
  vnl_svd<double> decomposition(matrix, -1e-6);
  vnl_matrix<double> unit(3, 3, 0.0);
  for (unsigned int i = 0; i < 3; ++i)
  {
    // A direction that the matrix flattens stays at zero instead of getting an arbitrary axis. The
    // result then has determinant 0, which ExtractVersorRigid3DTransform refuses.
    unit(i, i) = decomposition.W(i) != 0.0 ? 1.0 : 0.0;
  }
  const vnl_matrix<double> orthogonal = decomposition.U() * unit * decomposition.V().transpose();
  itk::Matrix<double, 3, 3> result;
  for (unsigned int r = 0; r < 3; ++r)
  {
    for (unsigned int c = 0; c < 3; ++c)
    {
      result(r, c) = orthogonal(r, c);
    }
  }
  return result;
}

namespace
{
// Being noreturn, it lets the callers use their pointers right after the null test without an else
// branch.
[[noreturn]] void MissingPointer(const char* assignment)
{
  std::cout << "Error missing Pointer data, assigning" << assignment << std::endl;
  itkGenericExceptionMacro(<< "Error missing Pointer data, assigning" << assignment);
}
} // namespace

// Takes the rotation from the affine matrix through orthogonalize, which drops scale and shear,
// and keeps centre and translation as they are. Throws on a null pointer and on a matrix without a
// proper rotation.
void ExtractVersorRigid3DTransform(VersorRigid3DTransformType::Pointer& result,
  const AffineTransformType::ConstPointer& versorRigid)
{
  if (result.IsNull() || versorRigid.IsNull())
  {
    MissingPointer(" VersorRigid3DTransformPointer := AffineTransformPointer.");
  }
  // The rotation is found before the target changes, so a matrix whose
  // rotation a versor cannot represent leaves the target as it was.
  const itk::Matrix<double, 3, 3> rotation = orthogonalize(versorRigid->GetMatrix());
  // The negated comparison also refuses a determinant that is not a number, besides 0 and negative
  // values.
  if (!(vnl_determinant(rotation.GetVnlMatrix()) > 0.0))
  {
    // A reflection passes the versor's orthogonality check but is no
    // rotation: its versor would stand for another motion.
    itkGenericExceptionMacro(<< "The matrix of the affine transform holds a reflection, which no rigid "
                                "transform represents");
  }
  itk::Versor<double> versor;
  versor.Set(rotation);
  // Clears what result held before. The setters that follow recompute the offset from the stored
  // centre, rotation and translation.
  result->SetIdentity();
  result->SetCenter(versorRigid->GetCenter());
  result->SetRotation(versor);
  result->SetTranslation(versorRigid->GetTranslation());
}

// Shared body for source classes that already hold a versor, so no matrix has to be orthogonalised
// and no reflection can occur. Scale and skew are not read. The text in assignment serves the
// error message only and starts with a blank because MissingPointer appends it directly.
template <typename TSource>
void ExtractFromVersorKind(VersorRigid3DTransformType::Pointer& result, const TSource* source, const char* assignment)
{
  if (result.IsNull() || source == nullptr)
  {
    MissingPointer(assignment);
  }
  result->SetIdentity();
  result->SetCenter(source->GetCenter());
  result->SetRotation(source->GetVersor());
  result->SetTranslation(source->GetTranslation());
}

void ExtractVersorRigid3DTransform(VersorRigid3DTransformType::Pointer& result,
  const ScaleVersor3DTransformType::ConstPointer& versorRigid)
{
  ExtractFromVersorKind(result, versorRigid.GetPointer(),
    " VersorRigid3DTransformPointer := ScaleVersor3DTransformPointer.");
}

void ExtractVersorRigid3DTransform(VersorRigid3DTransformType::Pointer& result,
  const ScaleSkewVersor3DTransformType::ConstPointer& versorRigid)
{
  ExtractFromVersorKind(result, versorRigid.GetPointer(),
    " VersorRigid3DTransformPointer := ScaleSkewVersor3DTransformPointer.");
}

// The source has no skew, so the target keeps the zero skew that SetIdentity gives it.
void AssignConvertedTransform(ScaleSkewVersor3DTransformType::Pointer& result,
  const ScaleVersor3DTransformType::ConstPointer& scaleVersorRigid)
{
  if (result.IsNull() || scaleVersorRigid.IsNull())
  {
    MissingPointer(" ScaleSkewVersor3DTransformPointer := ScaleVersor3DTransformPointer.");
  }
  result->SetIdentity();
  result->SetCenter(scaleVersorRigid->GetCenter());
  result->SetRotation(scaleVersorRigid->GetVersor());
  result->SetScale(scaleVersorRigid->GetScale());
  result->SetTranslation(scaleVersorRigid->GetTranslation());
}

// The scale stays at one from SetIdentity, since a rigid source has none to hand over.
void AssignConvertedTransform(ScaleVersor3DTransformType::Pointer& result,
  const VersorRigid3DTransformType::ConstPointer& versorRigid)
{
  if (result.IsNull() || versorRigid.IsNull())
  {
    MissingPointer(" ScaleVersor3DTransformPointer := VersorRigid3DTransformPointer.");
  }
  result->SetIdentity();
  result->SetCenter(versorRigid->GetCenter());
  result->SetRotation(versorRigid->GetVersor());
  result->SetTranslation(versorRigid->GetTranslation());
}

// Scale one and skew zero remain from SetIdentity; the rigid source supplies the rest.
void AssignConvertedTransform(ScaleSkewVersor3DTransformType::Pointer& result,
  const VersorRigid3DTransformType::ConstPointer& versorRigid)
{
  if (result.IsNull() || versorRigid.IsNull())
  {
    MissingPointer(" ScaleSkewVersor3DTransformPointer := VersorRigid3DTransformPointer.");
  }
  result->SetIdentity();
  result->SetCenter(versorRigid->GetCenter());
  result->SetRotation(versorRigid->GetVersor());
  result->SetTranslation(versorRigid->GetTranslation());
}

// Both sides are of the same class, so the parameter arrays are copied whole, scale included,
// without going through the single setters.
void AssignConvertedTransform(Similarity3DTransformType::Pointer& result,
  const Similarity3DTransformType::ConstPointer& similarity)
{
  if (result.IsNull() || similarity.IsNull())
  {
    MissingPointer(" Similarity3DTransformPointer := Similarity3DTransformPointer.");
  }
  result->SetParameters(similarity->GetParameters());
  result->SetFixedParameters(similarity->GetFixedParameters());
}
} // namespace AssignRigid

// Prints advice and changes nothing: the run goes on with the chosen mode. The mode name has to
// match exactly for the warning to appear.
void sanitiy_check_binary_interpolation(bool binaryFlag, const std::string& interpolationMode)
{
  if (binaryFlag && interpolationMode == "NearestNeighbor")
  {
    std::cerr << "WARNING:  Using NearestNeighbor and SignedDistance" << std::endl
              << "          for binary images is an unlikely combination." << std::endl
              << "          you probably want Linear interpolationMode for" << std::endl
              << "          the signed distance map implied by your choice" << std::endl
              << "          of pixelType binary." << std::endl;
  }
}
