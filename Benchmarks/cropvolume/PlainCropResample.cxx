// PlainCropResample <in> <spacing x,y,z> <size x,y,z> <origin x,y,z>
// <direction 9 values, row by row>: what a user writes with the toolkit
// alone to resample a short volume onto a given grid (LPS) with linear
// interpolation: one read, a resample filter. Prints the filter's time.

#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkLinearInterpolateImageFunction.h>
#include <itkResampleImageFilter.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Cuts the text at commas and converts each piece with atof, which gives 0 for a piece that is not
// a number: "0.5,0.5,2" yields three values, "1,,2" yields 1, 0, 2. A trailing comma adds no
// value, so main can check only how many came back.
std::vector<double> Numbers(const char* text)
{
  std::vector<double> values;
  std::stringstream stream(text);
  std::string word;
  while (std::getline(stream, word, ','))
  {
    values.push_back(std::atof(word.c_str()));
  }
  return values;
}
} // namespace

int main(int argc, char* argv[])
{
  if (argc != 6)
  {
    std::cerr << "usage: " << argv[0] << " <in> <spacing> <size> <origin> <direction>" << std::endl;
    return 1;
  }
  using ImageType = itk::Image<short, 3>;
  const std::vector<double> spacing = Numbers(argv[2]);
  const std::vector<double> size = Numbers(argv[3]);
  const std::vector<double> origin = Numbers(argv[4]);
  const std::vector<double> direction = Numbers(argv[5]);
  // The counts must be exact, since the loops below index up to 2 in the first three lists and up
  // to 8 in the direction.
  if (spacing.size() != 3 || size.size() != 3 || origin.size() != 3 || direction.size() != 9)
  {
    std::cerr << "three spacings, sizes and origin values and nine direction values are needed" << std::endl;
    return 1;
  }
  try
  {
    auto reader = itk::ImageFileReader<ImageType>::New();
    reader->SetFileName(argv[1]);
    // Reading is finished here so that the timed Update below finds its input ready and measures
    // the filter alone.
    reader->Update();
    auto resample = itk::ResampleImageFilter<ImageType, ImageType>::New();
    resample->SetInput(reader->GetOutput());
    resample->SetInterpolator(itk::LinearInterpolateImageFunction<ImageType, double>::New());
    ImageType::SpacingType gridSpacing;
    ImageType::PointType gridOrigin;
    ImageType::SizeType gridSize;
    ImageType::DirectionType gridDirection;
    for (int i = 0; i < 3; ++i)
    {
      gridSpacing[i] = spacing[i];
      gridOrigin[i] = origin[i];
      // The cast drops any fraction, so a size of 99.9 gives 99 voxels.
      gridSize[i] = static_cast<itk::SizeValueType>(size[i]);
      for (int j = 0; j < 3; ++j)
      {
        // Row i starts at 3 * i: row 1, column 2 takes direction[5].
        gridDirection[i][j] = direction[3 * i + j];
      }
    }
    resample->SetOutputSpacing(gridSpacing);
    resample->SetOutputOrigin(gridOrigin);
    resample->SetOutputDirection(gridDirection);
    // No transform is set, so the filter keeps its default identity and samples the input at the
    // same physical point as each output voxel.
    resample->SetSize(gridSize);
    const auto begin = std::chrono::steady_clock::now();
    resample->Update();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::cout << "baseline: " << seconds << " s" << std::endl;
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << exception << std::endl;
    return 1;
  }
  return 0;
}
