// The error of a found transform against the truth: the largest distance
// between the points the two transforms give for the eight corners of a
// box of +-40 mm around the fixed volume's centre of mass, in mm.
//
// With "composed", the truth is the deformation S that made the moving
// volume (moving(y) = fixed(S(y))) and a found T is right where
// S(T(x)) = x: over the fixed voxels of a regular grid (every fourth voxel
// along each axis) brighter than a tenth of the brightest, the mean and the
// largest |S(T(x)) - x| in mm.
//
// Usage: TransformError truth.h5 found.h5 fixed [composed]

#include <itkCompositeTransform.h>
#include <itkImageFileReader.h>
#include <itkImageMomentsCalculator.h>
#include <itkImageRegionConstIteratorWithIndex.h>
#include <itkMinimumMaximumImageCalculator.h>
#include <itkTransformFileReader.h>

#include <algorithm>
#include <iostream>
#include <string>

using TransformType = itk::Transform<double, 3, 3>;

static TransformType::Pointer Read(const char* name)
{
  auto reader = itk::TransformFileReaderTemplate<double>::New();
  reader->SetFileName(name);
  reader->Update();
  return dynamic_cast<TransformType*>(reader->GetTransformList()->front().GetPointer());
}

static int ComposedError(const TransformType* truth, const TransformType* found, const itk::Image<float, 3>* fixed)
{
  using ImageType = itk::Image<float, 3>;
  auto range = itk::MinimumMaximumImageCalculator<ImageType>::New();
  range->SetImage(fixed);
  range->ComputeMaximum();
  const float threshold = 0.1f * range->GetMaximum();
  double sum = 0;
  double largest = 0;
  long count = 0;
  itk::ImageRegionConstIteratorWithIndex<ImageType> it(fixed, fixed->GetLargestPossibleRegion());
  for (it.GoToBegin(); !it.IsAtEnd(); ++it)
  {
    const auto index = it.GetIndex();
    if (index[0] % 4 || index[1] % 4 || index[2] % 4 || it.Get() < threshold)
    {
      continue;
    }
    itk::Point<double, 3> x;
    fixed->TransformIndexToPhysicalPoint(index, x);
    const double error = truth->TransformPoint(found->TransformPoint(x)).EuclideanDistanceTo(x);
    sum += error;
    largest = std::max(largest, error);
    ++count;
  }
  std::cout << sum / std::max(1L, count) << " " << largest << std::endl;
  return 0;
}

int main(int argc, char* argv[])
{
  const bool composed = argc == 5 && std::string(argv[4]) == "composed";
  if (argc != 4 && !composed)
  {
    std::cerr << "Usage: " << argv[0] << " truth found fixed [composed]" << std::endl;
    return 1;
  }
  const TransformType::Pointer truth = Read(argv[1]);
  const TransformType::Pointer found = Read(argv[2]);
  using ImageType = itk::Image<float, 3>;
  auto reader = itk::ImageFileReader<ImageType>::New();
  reader->SetFileName(argv[3]);
  reader->Update();
  if (composed)
  {
    return ComposedError(truth, found, reader->GetOutput());
  }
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
