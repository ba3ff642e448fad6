// Makes the B-spline pair of the registration benchmark from a head volume:
// the fixed volume (the head as float, smoothed with sigma 1.5 mm,
// resampled onto a grid of 181 x 217 x 181 voxels over the same extent, the
// size of a common 1 mm brain volume) and the moving volume, the fixed
// volume seen through a known smooth deformation S (the voxel at y holds
// fixed(S(y))), with S written as a transform file: a registration result T
// is right where S(T(x)) = x.
//
// Usage: MakeBSplinePair head folder

#include <itkBSplineTransform.h>
#include <itkBSplineTransformInitializer.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkLinearInterpolateImageFunction.h>
#include <itkResampleImageFilter.h>
#include <itkSmoothingRecursiveGaussianImageFilter.h>
#include <itkTransformFileWriter.h>

#include <cmath>
#include <iostream>
#include <string>

using ImageType = itk::Image<float, 3>;

static void Write(const ImageType* image, const std::string& name)
{
  auto writer = itk::ImageFileWriter<ImageType>::New();
  writer->SetInput(image);
  writer->SetFileName(name);
  writer->Update();
}

static ImageType::Pointer Resample(const ImageType* input, const ImageType* reference,
  const itk::Transform<double, 3, 3>* transform)
{
  auto resample = itk::ResampleImageFilter<ImageType, ImageType>::New();
  resample->SetInput(input);
  resample->SetReferenceImage(reference);
  resample->UseReferenceImageOn();
  if (transform)
  {
    resample->SetTransform(transform);
  }
  resample->SetInterpolator(itk::LinearInterpolateImageFunction<ImageType, double>::New());
  resample->Update();
  return resample->GetOutput();
}

int main(int argc, char* argv[])
{
  if (argc != 3)
  {
    std::cerr << "Usage: " << argv[0] << " head folder" << std::endl;
    return 1;
  }
  const std::string folder = argv[2];
  auto reader = itk::ImageFileReader<ImageType>::New();
  reader->SetFileName(argv[1]);
  auto smooth = itk::SmoothingRecursiveGaussianImageFilter<ImageType, ImageType>::New();
  smooth->SetInput(reader->GetOutput());
  smooth->SetSigma(1.5);
  smooth->Update();
  const ImageType* head = smooth->GetOutput();

  // The brain-sized grid over the head's extent.
  auto grid = ImageType::New();
  ImageType::RegionType region;
  const unsigned long size[3] = { 181, 217, 181 };
  ImageType::SpacingType spacing;
  for (unsigned int i = 0; i < 3; ++i)
  {
    region.SetSize(i, size[i]);
    spacing[i] = head->GetSpacing()[i] * head->GetLargestPossibleRegion().GetSize()[i] / size[i];
  }
  grid->SetRegions(region);
  grid->SetSpacing(spacing);
  grid->SetOrigin(head->GetOrigin());
  grid->SetDirection(head->GetDirection());
  const ImageType::Pointer fixed = Resample(head, grid, nullptr);
  Write(fixed, folder + "/bspline_fixed.nrrd");

  // A smooth deformation of a few millimetres: a coarse B-spline grid with
  // displacements that vary as sines over the nodes.
  using BSplineType = itk::BSplineTransform<double, 3, 3>;
  auto deformation = BSplineType::New();
  auto initializer = itk::BSplineTransformInitializer<BSplineType, ImageType>::New();
  initializer->SetTransform(deformation);
  initializer->SetImage(fixed);
  BSplineType::MeshSizeType mesh;
  mesh.Fill(4);
  initializer->SetTransformDomainMeshSize(mesh);
  initializer->InitializeTransform();
  BSplineType::ParametersType parameters(deformation->GetNumberOfParameters());
  for (unsigned int i = 0; i < parameters.size(); ++i)
  {
    parameters[i] = 3.0 * std::sin(0.7 * i + 0.3) * std::cos(0.13 * i);
  }
  deformation->SetParametersByValue(parameters);
  Write(Resample(fixed, fixed, deformation), folder + "/bspline_moving.nrrd");
  auto writer = itk::TransformFileWriterTemplate<double>::New();
  writer->SetInput(deformation);
  writer->SetFileName(folder + "/bspline_truth.h5");
  writer->Update();
  return 0;
}
