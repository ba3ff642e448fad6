// Makes the pairs of the registration benchmark from a head volume: the
// fixed volume (the head as float, smoothed with sigma 1.5 mm) and, for
// each known motion, the fixed volume seen through it (the voxel at x holds
// fixed(truth^-1(x)), so that registering it to the fixed volume finds the
// truth), with the truth written as a transform file.
//
// Usage: MakeRegistrationPair head folder

#include <itkAffineTransform.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkImageMomentsCalculator.h>
#include <itkLinearInterpolateImageFunction.h>
#include <itkResampleImageFilter.h>
#include <itkSmoothingRecursiveGaussianImageFilter.h>
#include <itkTransformFileWriter.h>
#include <itkVersorRigid3DTransform.h>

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

static void WritePair(const ImageType* fixed, itk::Transform<double, 3, 3>* truth, const std::string& folder,
  const std::string& name)
{
  auto resample = itk::ResampleImageFilter<ImageType, ImageType>::New();
  resample->SetInput(fixed);
  resample->SetReferenceImage(fixed);
  resample->UseReferenceImageOn();
  resample->SetTransform(truth->GetInverseTransform());
  resample->SetInterpolator(itk::LinearInterpolateImageFunction<ImageType, double>::New());
  resample->Update();
  Write(resample->GetOutput(), folder + "/" + name + "_moving.nrrd");
  auto writer = itk::TransformFileWriterTemplate<double>::New();
  writer->SetInput(truth);
  writer->SetFileName(folder + "/" + name + "_truth.h5");
  writer->Update();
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
  ImageType::Pointer fixed = smooth->GetOutput();
  Write(fixed, folder + "/fixed.nrrd");

  auto moments = itk::ImageMomentsCalculator<ImageType>::New();
  moments->SetImage(fixed);
  moments->Compute();
  itk::Point<double, 3> centre;
  for (unsigned int i = 0; i < 3; ++i)
  {
    centre[i] = moments->GetCenterOfGravity()[i];
  }

  // 4 degrees about (0.2, 0.3, 0.93), then (5, -3, 2) mm.
  auto rigid = itk::VersorRigid3DTransform<double>::New();
  itk::Vector<double, 3> axis;
  axis[0] = 0.2;
  axis[1] = 0.3;
  axis[2] = 0.93;
  rigid->SetRotation(axis, 4.0 * itk::Math::pi / 180.0);
  rigid->SetCenter(centre);
  itk::Vector<double, 3> translation;
  translation[0] = 5;
  translation[1] = -3;
  translation[2] = 2;
  rigid->SetTranslation(translation);
  WritePair(fixed, rigid, folder, "rigid");

  // That rigid motion with a small scale and shear.
  auto affine = itk::AffineTransform<double, 3>::New();
  affine->SetCenter(centre);
  itk::Matrix<double, 3, 3> stretch;
  stretch.SetIdentity();
  stretch(0, 0) = 1.04;
  stretch(0, 1) = 0.03;
  stretch(1, 1) = 0.97;
  stretch(1, 2) = -0.02;
  stretch(2, 2) = 1.02;
  affine->SetMatrix(rigid->GetMatrix() * stretch);
  affine->SetTranslation(translation);
  WritePair(fixed, affine, folder, "affine");
  return 0;
}
