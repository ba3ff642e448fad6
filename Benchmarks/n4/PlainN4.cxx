// What a user writes to correct a volume's bias field with the toolkit
// alone, with the N4 tool's default settings: a float read, an Otsu mask,
// the volume and mask shrunk, the N4 filter on them, the field rebuilt at
// full resolution from the control-point lattice, the volume divided by it,
// one write.
//
// Usage: PlainN4 <input> <output> <shrink factor> <iterations, e.g. 50,40,30>

#include <itkBSplineControlPointImageFilter.h>
#include <itkDivideImageFilter.h>
#include <itkExpImageFilter.h>
#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkImageRegionConstIterator.h>
#include <itkImageRegionIterator.h>
#include <itkN4BiasFieldCorrectionImageFilter.h>
#include <itkOtsuThresholdImageFilter.h>
#include <itkShrinkImageFilter.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

// Fits a smooth log bias field on a coarse copy of the volume and applies it to the full-size
// original. The control-point lattice is what passes from the coarse stage to the fine one; the N4
// filter's own corrected output goes unused. Filters run lazily: updating the N4 filter pulls the
// shrink filters, and updating the writer pulls the exponential and the division.
int main(int argc, char* argv[])
{
  if (argc != 5)
  {
    std::cerr << "usage: " << argv[0] << " <input> <output> <shrink factor> <iterations>" << std::endl;
    return EXIT_FAILURE;
  }
  using ImageType = itk::Image<float, 3>;
  using MaskType = itk::Image<unsigned char, 3>;
  using CorrecterType = itk::N4BiasFieldCorrectionImageFilter<ImageType, MaskType, ImageType>;

  const unsigned int shrinkFactor = static_cast<unsigned int>(std::atoi(argv[3]));
  std::vector<unsigned int> iterations;
  std::stringstream list(argv[4]);
  // The number of items also sets the number of fitting levels: 50,40,30 means three levels of at
  // most 50, 40 and 30 iterations. An item that is not a number counts as 0.
  for (std::string item; std::getline(list, item, ',');)
    iterations.push_back(static_cast<unsigned int>(std::atoi(item.c_str())));

  try
  {
    auto reader = itk::ImageFileReader<ImageType>::New();
    reader->SetFileName(argv[1]);
    reader->Update();
    ImageType::Pointer image = reader->GetOutput();

    auto otsu = itk::OtsuThresholdImageFilter<ImageType, MaskType>::New();
    otsu->SetInput(image);
    otsu->SetNumberOfHistogramBins(200);
    // Inside means at or below the Otsu threshold, so the brighter voxels get 1 and are the ones
    // the N4 filter fits.
    otsu->SetInsideValue(0);
    otsu->SetOutsideValue(1);
    otsu->Update();

    auto shrinkImage = itk::ShrinkImageFilter<ImageType, ImageType>::New();
    shrinkImage->SetInput(image);
    shrinkImage->SetShrinkFactors(shrinkFactor);
    // Shrinking subsamples without averaging, so the mask stays 0 or 1, and the shared factor
    // keeps it on the volume's coarse grid. A factor of 4 turns 128 x 128 x 62 voxels into 32 x 32
    // x 15.
    auto shrinkMask = itk::ShrinkImageFilter<MaskType, MaskType>::New();
    shrinkMask->SetInput(otsu->GetOutput());
    shrinkMask->SetShrinkFactors(shrinkFactor);

    auto correcter = CorrecterType::New();
    correcter->SetInput(shrinkImage->GetOutput());
    correcter->SetMaskImage(shrinkMask->GetOutput());
    CorrecterType::VariableSizeArrayType maximumIterations(static_cast<unsigned int>(iterations.size()));
    for (unsigned int level = 0; level < iterations.size(); ++level)
      maximumIterations[level] = iterations[level];
    correcter->SetMaximumNumberOfIterations(maximumIterations);
    CorrecterType::ArrayType levels;
    // The filter throws unless it has one iteration limit per level, so both counts come from the
    // same list.
    levels.Fill(static_cast<unsigned int>(iterations.size()));
    correcter->SetNumberOfFittingLevels(levels);
    correcter->SetConvergenceThreshold(0.0001);
    CorrecterType::ArrayType controlPoints;
    // Order plus one gives a single spline span per axis, 4 points for a cubic. Each further level
    // doubles the spans, so three levels work with 4, 5 and 7 points.
    controlPoints.Fill(correcter->GetSplineOrder() + 1);
    correcter->SetNumberOfControlPoints(controlPoints);
    correcter->Update();

    using ScalarImageType = CorrecterType::ScalarImageType;
    auto bspliner = itk::BSplineControlPointImageFilter<ScalarImageType, ScalarImageType>::New();
    bspliner->SetInput(correcter->GetLogBiasFieldControlPointLattice());
    bspliner->SetSplineOrder(correcter->GetSplineOrder());
    bspliner->SetSize(image->GetLargestPossibleRegion().GetSize());
    bspliner->SetOrigin(image->GetOrigin());
    bspliner->SetDirection(image->GetDirection());
    bspliner->SetSpacing(image->GetSpacing());
    bspliner->Update();

    ImageType::Pointer logField = ImageType::New();
    logField->CopyInformation(image);
    logField->SetRegions(image->GetLargestPossibleRegion());
    logField->Allocate();
    // The spline filter yields one-component vectors, so the loop unpacks them into a scalar image
    // for the filters below. Both regions have the same size, which keeps the two iterators in
    // step.
    itk::ImageRegionConstIterator<ScalarImageType> from(bspliner->GetOutput(),
      bspliner->GetOutput()->GetLargestPossibleRegion());
    itk::ImageRegionIterator<ImageType> to(logField, logField->GetLargestPossibleRegion());
    for (; !from.IsAtEnd(); ++from, ++to)
      to.Set(from.Get()[0]);

    // The fit is of the logarithm, so the exponential gives the factor to divide by: 0.1 becomes
    // about 1.105, and a voxel of 110.5 becomes about 100.
    auto exp = itk::ExpImageFilter<ImageType, ImageType>::New();
    exp->SetInput(logField);
    auto divide = itk::DivideImageFilter<ImageType, ImageType, ImageType>::New();
    divide->SetInput1(image);
    divide->SetInput2(exp->GetOutput());

    auto writer = itk::ImageFileWriter<ImageType>::New();
    writer->SetInput(divide->GetOutput());
    writer->SetFileName(argv[2]);
    writer->Update();
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << exception << std::endl;
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
