// The error of a found transform against the truth: the largest distance
// between the points the two transforms give for the eight corners of a
// box of +-40 mm around the fixed volume's centre of mass, in mm.
//
// Usage: TransformError truth.h5 found.h5 fixed

#include <itkCompositeTransform.h>
#include <itkImageFileReader.h>
#include <itkImageMomentsCalculator.h>
#include <itkTransformFileReader.h>

#include <algorithm>
#include <iostream>

using TransformType = itk::Transform<double, 3, 3>;

static TransformType::Pointer Read(const char* name)
{
  auto reader = itk::TransformFileReaderTemplate<double>::New();
  reader->SetFileName(name);
  reader->Update();
  return dynamic_cast<TransformType*>(reader->GetTransformList()->front().GetPointer());
}

int main(int argc, char* argv[])
{
  if (argc != 4)
  {
    std::cerr << "Usage: " << argv[0] << " truth found fixed" << std::endl;
    return 1;
  }
  const TransformType::Pointer truth = Read(argv[1]);
  const TransformType::Pointer found = Read(argv[2]);
  using ImageType = itk::Image<float, 3>;
  auto reader = itk::ImageFileReader<ImageType>::New();
  reader->SetFileName(argv[3]);
  reader->Update();
  auto moments = itk::ImageMomentsCalculator<ImageType>::New();
  moments->SetImage(reader->GetOutput());
  moments->Compute();
  double largest = 0;
  for (int corner = 0; corner < 8; ++corner)
  {
    itk::Point<double, 3> p;
    for (unsigned int i = 0; i < 3; ++i)
    {
      p[i] = moments->GetCenterOfGravity()[i] + (((corner >> i) & 1) ? 40 : -40);
    }
    largest = std::max(largest, truth->TransformPoint(p).EuclideanDistanceTo(found->TransformPoint(p)));
  }
  std::cout << largest << std::endl;
  return 0;
}
