// MakeTransformsData <volume.nrrd> <size> <field.nrrd> <field size> [<field copy>]: a float
// volume of size^3 voxels of 1 mm with smooth structure, and a displacement
// field of (field size)^3 vectors covering it (a swirl about the volume's
// axis and a bulge, up to about 6 mm), for the transforms benchmark. The
// field copy (another format, e.g. .mha for VTK's MetaImage reader) holds
// the same vectors.

#include <itkImage.h>
#include <itkImageFileWriter.h>
#include <itkImageRegionIteratorWithIndex.h>
#include <itkVector.h>

#include <cmath>
#include <cstdlib>
#include <iostream>

int main(int argc, char* argv[])
{
  if (argc != 5 && argc != 6)
  {
    std::cerr << "usage: " << argv[0] << " <volume.nrrd> <size> <field.nrrd> <field size> [<field copy>]" << std::endl;
    return 1;
  }
  const long n = std::atol(argv[2]);
  const long m = std::atol(argv[4]);
  using ImageType = itk::Image<float, 3>;
  auto image = ImageType::New();
  ImageType::SizeType size;
  size.Fill(static_cast<itk::SizeValueType>(n));
  image->SetRegions(size);
  image->Allocate();
  const double c = 0.5 * (n - 1);
  for (itk::ImageRegionIteratorWithIndex<ImageType> it(image, image->GetLargestPossibleRegion()); !it.IsAtEnd(); ++it)
  {
    const double x = (it.GetIndex()[0] - c) / n, y = (it.GetIndex()[1] - c) / n, z = (it.GetIndex()[2] - c) / n;
    const double r2 = x * x + y * y + z * z;
    it.Set(
      static_cast<float>(1000.0 * std::exp(-8.0 * r2) + 300.0 * std::cos(12.0 * x) * std::sin(9.0 * y) + 50.0 * z));
  }
  using FieldType = itk::Image<itk::Vector<float, 3>, 3>;
  auto field = FieldType::New();
  FieldType::SizeType fieldSize;
  fieldSize.Fill(static_cast<itk::SizeValueType>(m));
  field->SetRegions(fieldSize);
  const double spacing = double(n - 1) / double(m - 1);
  FieldType::SpacingType fieldSpacing;
  fieldSpacing.Fill(spacing);
  field->SetSpacing(fieldSpacing);
  field->Allocate();
  for (itk::ImageRegionIteratorWithIndex<FieldType> it(field, field->GetLargestPossibleRegion()); !it.IsAtEnd(); ++it)
  {
    const double x = it.GetIndex()[0] * spacing - c, y = it.GetIndex()[1] * spacing - c,
                 z = it.GetIndex()[2] * spacing - c;
    const double w = 6.0 * std::exp(-(x * x + y * y + z * z) / (2.0 * (0.3 * n) * (0.3 * n))) / (0.3 * n);
    itk::Vector<float, 3> v;
    v[0] = static_cast<float>(-y * w);
    v[1] = static_cast<float>(x * w);
    v[2] = static_cast<float>(0.3 * z * w);
    it.Set(v);
  }
  try
  {
    auto writer = itk::ImageFileWriter<ImageType>::New();
    writer->SetInput(image);
    writer->SetFileName(argv[1]);
    writer->Update();
    auto fieldWriter = itk::ImageFileWriter<FieldType>::New();
    fieldWriter->SetInput(field);
    fieldWriter->SetFileName(argv[3]);
    fieldWriter->Update();
    if (argc == 6)
    {
      fieldWriter->SetFileName(argv[5]);
      fieldWriter->Update();
    }
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << exception << std::endl;
    return 1;
  }
  return 0;
}
