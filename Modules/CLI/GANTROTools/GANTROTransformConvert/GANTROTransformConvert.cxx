// Rewrites a transform file: as a linear transform of an equal or higher
// order, in another precision, or as a displacement field sampled on the
// grid of a reference image. A composite is rewritten with "Same"; when its
// last four transforms are displacement fields (two forward and inverse
// pairs), they are merged into one displacement field transform first.

#include "GANTROTransformConvertCLP.h"

#include "GANTROExtractTransform.h"
#include "GANTROReplaceFile.h"
#include "GANTROToolsVersion.h"
#include "GenericTransformImage.h"
#include "itkIO.h"

#include <itkBSplineDeformableTransform.h>
#include <itkComposeDisplacementFieldsImageFilter.h>
#include <itkCompositeTransform.h>
#include <itkDisplacementFieldTransform.h>
#include <itkImageRegionIteratorWithIndex.h>
#include <itkTransformFactory.h>
#include <itkTransformFileReader.h>
#include <tarnelTransformFileCheck.h>
#include <itkTransformFileWriter.h>

#include <iostream>
#include <string>
#include <vector>

namespace
{
const char* const Dashes = "------------------------ ";

/// The B-spline transform with a bulk transform is not among the classes
/// the toolkit's transform files know by default.
template <typename T>
void RegisterBSplineDeformableTransform()
{
  static const bool registered = [] {
    itk::TransformFactory<itk::BSplineDeformableTransform<T, 3, 3>>::RegisterTransform();
    return true;
  }();
  (void)registered;
}

template <typename T>
void PrintParameters(const char* heading, const itk::Transform<T, 3, 3>* transform)
{
  std::cout << heading << transform->GetTransformTypeAsString() << std::endl;
  std::cout << "* Output transform parameters: " << transform->GetParameters() << std::endl;
  std::cout << "* Output transform fixed parameters: " << transform->GetFixedParameters() << std::endl;
}

/// Samples the transform on the grid of the reference image: the vector at
/// each voxel is where the transform sends the voxel's centre, minus that
/// centre.
template <typename T>
int WriteDisplacementField(const itk::Transform<T, 3, 3>* transform, const std::string& referenceVolume,
  const std::string& displacementVolume)
{
  if (referenceVolume.empty())
  {
    std::cerr << "Missing referenceVolume needed for Displacement Field output" << std::endl;
    return EXIT_FAILURE;
  }
  if (displacementVolume.empty())
  {
    std::cerr << "Missing displacementVolume needed for Displacement Field output" << std::endl;
    return EXIT_FAILURE;
  }
  using ReferenceImageType = itk::Image<short, 3>;
  ReferenceImageType::Pointer reference;
  try
  {
    reference = itkUtil::ReadImage<ReferenceImageType>(referenceVolume);
  }
  catch (itk::ExceptionObject&)
  {
    reference = nullptr;
  }
  if (reference.IsNull())
  {
    std::cerr << "Can't read Reference Volume " << referenceVolume << std::endl;
    return EXIT_FAILURE;
  }

  using FieldType = itk::Image<itk::Vector<float, 3>, 3>;
  FieldType::Pointer field = FieldType::New();
  field->CopyInformation(reference);
  field->SetRegions(reference->GetLargestPossibleRegion());
  field->Allocate();

  itk::ImageRegionIteratorWithIndex<FieldType> it(field, field->GetLargestPossibleRegion());
  for (; !it.IsAtEnd(); ++it)
  {
    itk::Point<double, 3> p;
    field->TransformIndexToPhysicalPoint(it.GetIndex(), p);
    typename itk::Transform<T, 3, 3>::InputPointType input;
    for (unsigned int i = 0; i < 3; ++i)
    {
      input[i] = static_cast<T>(p[i]);
    }
    const typename itk::Transform<T, 3, 3>::OutputPointType q = transform->TransformPoint(input);
    FieldType::PixelType displacement;
    for (unsigned int i = 0; i < 3; ++i)
    {
      displacement[i] = static_cast<float>(static_cast<double>(q[i]) - p[i]);
    }
    it.Set(displacement);
  }

  try
  {
    itkUtil::WriteImage<FieldType>(field, displacementVolume);
  }
  catch (...)
  {
    std::cerr << "Error writing displacement field " << displacementVolume << std::endl;
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}

/// Replaces the last four transforms of the composite, displacement fields
/// A, B, C, D (forward and inverse fields of two registrations, the later
/// one last), by one displacement field transform whose forward field is D
/// composed with A and whose inverse field is B composed with C. Leaves the
/// composite alone when it does not end in four displacement fields.
template <typename T>
void MergeTrailingDisplacementFields(itk::CompositeTransform<T, 3>* composite)
{
  using DisplacementFieldTransformType = itk::DisplacementFieldTransform<T, 3>;
  using FieldType = typename DisplacementFieldTransformType::DisplacementFieldType;
  const std::size_t count = composite->GetNumberOfTransforms();
  if (count < 4)
  {
    return;
  }
  std::vector<DisplacementFieldTransformType*> fields(4, nullptr);
  for (std::size_t back = 1; back <= 4; ++back)
  {
    auto* transform = composite->GetNthTransform(count - back).GetPointer();
    if (transform->GetTransformCategory() != itk::TransformBaseTemplateEnums::TransformCategory::DisplacementField)
    {
      return;
    }
    fields[4 - back] = dynamic_cast<DisplacementFieldTransformType*>(transform);
    if (fields[4 - back] == nullptr)
    {
      return;
    }
  }
  const typename FieldType::Pointer a = fields[0]->GetDisplacementField();
  const typename FieldType::Pointer b = fields[1]->GetDisplacementField();
  const typename FieldType::Pointer c = fields[2]->GetDisplacementField();
  const typename FieldType::Pointer d = fields[3]->GetDisplacementField();

  using ComposerType = itk::ComposeDisplacementFieldsImageFilter<FieldType, FieldType>;
  typename ComposerType::Pointer forward = ComposerType::New();
  forward->SetDisplacementField(d);
  forward->SetWarpingField(a);
  forward->Update();
  typename ComposerType::Pointer inverse = ComposerType::New();
  inverse->SetDisplacementField(b);
  inverse->SetWarpingField(c);
  inverse->Update();

  typename DisplacementFieldTransformType::Pointer merged = DisplacementFieldTransformType::New();
  merged->SetDisplacementField(forward->GetOutput());
  merged->SetInverseDisplacementField(inverse->GetOutput());
  for (int i = 0; i < 4; ++i)
  {
    composite->RemoveTransform();
  }
  composite->AddTransform(merged);
}

/// Converts the working transform into TTarget and writes it with its
/// inverse.
template <typename T, typename TTarget>
int WriteConverted(const itk::Transform<T, 3, 3>* working, const std::string& label, const std::string& outputTransform)
{
  typename TTarget::Pointer target = TTarget::New();
  if (!GANTROTransformConvert::ExtractTransform<T>(target, working))
  {
    GANTROTransformConvert::TransformConvertError<T>(working, label);
    return EXIT_FAILURE;
  }
  PrintParameters<T>("Output Transform Type Written to the Disk ==> ", target.GetPointer());
  itk::WriteTransformToDisk<T>(target.GetPointer(), outputTransform);
  return EXIT_SUCCESS;
}

/// The 3-D transforms of the file, in file order (null for an entry that is
/// not one); false, told on the error output, when the file is damaged, does
/// not read or holds no 3-D transform first.
template <typename T>
bool ReadEntries(const std::string& inputTransform, std::vector<typename itk::Transform<T, 3, 3>::Pointer>& entries)
{
  using TransformType = itk::Transform<T, 3, 3>;
  using ReaderType = itk::TransformFileReaderTemplate<T>;
  std::string damaged;
  if (!tarnel::CheckTransformFileBeforeReading(inputTransform, &damaged))
  {
    std::cerr << damaged << std::endl;
    return false;
  }
  typename ReaderType::Pointer reader = ReaderType::New();
  reader->SetFileName(inputTransform);
  try
  {
    reader->Update();
  }
  catch (itk::ExceptionObject& e)
  {
    std::cerr << "Can't read transform file " << inputTransform << ": " << e.GetDescription() << std::endl;
    return false;
  }
  for (const auto& entry : *reader->GetTransformList())
  {
    entries.push_back(dynamic_cast<TransformType*>(entry.GetPointer()));
  }
  if (entries.empty() || entries.front().IsNull())
  {
    std::cerr << "The file " << inputTransform << " holds no 3-D transform to convert" << std::endl;
    return false;
  }
  return true;
}

/// Rewrites every entry at this precision, in file order, replacing the
/// output file whole.
template <typename T>
int WriteSame(const std::vector<typename itk::Transform<T, 3, 3>::Pointer>& allEntries,
  const std::string& inputTransform, const std::string& outputTransform)
{
  for (const auto& entry : allEntries)
  {
    if (entry.IsNull())
    {
      std::cerr << "The file " << inputTransform << " holds an entry that is not a 3-D transform" << std::endl;
      return EXIT_FAILURE;
    }
  }
  try
  {
    GANTROUtils::WriteFileReplacing(outputTransform, [&allEntries](const std::string& path) {
      using WriterType = itk::TransformFileWriterTemplate<T>;
      typename WriterType::Pointer writer = WriterType::New();
      writer->SetFileName(path);
      writer->SetUseCompression(true);
      for (const auto& entry : allEntries)
      {
        writer->AddTransform(entry);
        PrintParameters<T>("Output Transform Type Written to the Disk ==> ", entry.GetPointer());
        std::cout << Dashes << std::endl;
      }
      writer->Update();
    });
  }
  catch (itk::ExceptionObject& e)
  {
    std::cerr << "Can't write " << outputTransform << e.GetDescription() << std::endl;
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}

template <typename T>
int DoConversion(int argc, char* argv[])
{
  PARSE_ARGS;
  GANTRORegisterAlternateIO();
  RegisterBSplineDeformableTransform<T>();

  using TransformType = itk::Transform<T, 3, 3>;
  // The entries in file order.
  std::vector<typename TransformType::Pointer> entries;
  if (!ReadEntries<T>(inputTransform, entries))
  {
    return EXIT_FAILURE;
  }

  // "Same" rewrites every entry, a B-spline with its bulk transform too.
  const std::vector<typename TransformType::Pointer> allEntries = entries;
  typename TransformType::Pointer working = entries.front();
  const std::string inputType = working->GetTransformTypeAsString();
  const bool composite = inputType.find("CompositeTransform") != std::string::npos;
  std::cout << Dashes << std::endl;
  std::cout << "Input Transform Type Saved in Memory ==> " << inputType << std::endl;
  if (!composite)
  {
    std::cout << "* Input transform parameters: " << working->GetParameters() << std::endl;
    std::cout << "* Input transform fixed parameters: " << working->GetFixedParameters() << std::endl;
  }
  std::cout << Dashes << std::endl;

  using BSplineDeformableType = itk::BSplineDeformableTransform<T, 3, 3>;
  if (auto* bspline = dynamic_cast<BSplineDeformableType*>(working.GetPointer()))
  {
    // The B-spline leaves the list; the entry after it is its bulk
    // transform.
    entries.erase(entries.begin());
    if (entries.empty())
    {
      std::cerr << "Error, the second transform needed for BSplineDeformableTransform is missing." << std::endl;
      return EXIT_FAILURE;
    }
    if (entries.front().IsNull())
    {
      std::cerr << "Error, the second transform is not a bulk transform" << std::endl;
      bspline->SetBulkTransform(nullptr);
    }
    else
    {
      bspline->SetBulkTransform(entries.front());
    }
  }

  try
  {
    if (outputTransformType == "DisplacementField")
    {
      return WriteDisplacementField<T>(working, referenceVolume, displacementVolume);
    }

    if (composite)
    {
      if (outputTransformType != "Same")
      {
        std::cerr << "Input transform is a CompositeTransform! Output transform must be the \"Same\" type!"
                  << std::endl;
        return EXIT_FAILURE;
      }
      auto* read = dynamic_cast<itk::CompositeTransform<T, 3>*>(working.GetPointer());
      if (read == nullptr)
      {
        return EXIT_FAILURE;
      }
      // The merge works on a copy; the transform read stays as it was.
      typename itk::CompositeTransform<T, 3>::Pointer copy = read->Clone();
      MergeTrailingDisplacementFields<T>(copy);
      if (outputTransform.empty())
      {
        return EXIT_SUCCESS;
      }
      // Written under the name asked for, merged or not, at the precision
      // asked for.
      std::cout << "Converted Transforms are Written to the Disk ==> " << copy->GetTransformTypeAsString() << std::endl;
      itk::WriteTransformToDisk<T>(copy.GetPointer(), outputTransform);
      return EXIT_SUCCESS;
    }

    if (outputTransform.empty())
    {
      return EXIT_SUCCESS;
    }

    if (outputTransformType == "Affine")
    {
      return WriteConverted<T, itk::AffineTransform<T, 3>>(working, "Affine Transform", outputTransform);
    }
    if (outputTransformType == "VersorRigid")
    {
      return WriteConverted<T, itk::VersorRigid3DTransform<T>>(working, "VersorRigid3D Transform", outputTransform);
    }
    if (outputTransformType == "ScaleVersor")
    {
      return WriteConverted<T, itk::ScaleVersor3DTransform<T>>(working, "ScaleVersor Transform", outputTransform);
    }
    if (outputTransformType == "ScaleSkewVersor")
    {
      return WriteConverted<T, itk::ScaleSkewVersor3DTransform<T>>(working, "ScaleSkewVersor Transform",
        outputTransform);
    }
  }
  catch (itk::ExceptionObject& e)
  {
    std::cerr << "Can't write " << outputTransform << e.GetDescription() << std::endl;
    return EXIT_FAILURE;
  }

  // "Same": every entry rewritten at this precision, in file order.
  return WriteSame<T>(allEntries, inputTransform, outputTransform);
}
} // namespace

int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;
  GANTRORegisterAlternateIO();
  if (inputTransform.empty())
  {
    std::cerr << "Missing inputTransform parameter" << std::endl;
    return EXIT_FAILURE;
  }
  if (outputTransformType.empty())
  {
    std::cerr << "Missing outpuTransformType" << std::endl;
    return EXIT_FAILURE;
  }
  if (outputPrecisionType == "double")
  {
    return DoConversion<double>(argc, argv);
  }
  if (outputPrecisionType == "float")
  {
    return DoConversion<float>(argc, argv);
  }
  if (outputPrecisionType.empty())
  {
    std::cerr << "Missing outputPrecisionType" << std::endl;
    return EXIT_FAILURE;
  }
  std::cerr << "Error: Invalid parameter for output precision type." << std::endl;
  return EXIT_FAILURE;
}
