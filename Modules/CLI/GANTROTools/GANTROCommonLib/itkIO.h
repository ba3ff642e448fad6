#ifndef itkIO_h
#define itkIO_h

// Reading, writing and converting the images of the registration suite's
// tools. Every tool of the suite reads and writes its images through these.

#include <itkBinaryThresholdImageFilter.h>
#include <itkCastImageFilter.h>
#include <itkExtractImageFilter.h>
#include <itkGDCMImageIO.h>
#include <itkGDCMSeriesFileNames.h>
#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkImageSeriesReader.h>
#include <itkRescaleIntensityImageFilter.h>
#include <itkUnaryGeneratorImageFilter.h>
#include <itksys/SystemTools.hxx>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

namespace itkUtil
{
/// The files of the DICOM series that holds fileName, in the order the
/// series lister gives them. Series are told apart by their details as well
/// as by their identifier. Throws the toolkit's exception when the file's
/// folder holds no series, or when the file belongs to none of them (it is
/// then not a DICOM image the series lister accepts): a named file never
/// silently stands for another series of its folder.
std::vector<std::string> DICOMSeriesFileNamesOf(const std::string& fileName);

/// True when the image is read as a DICOM series: the DICOM image IO
/// accepts the file, or its last extension is ".dcm" in any case.
bool IsDICOMFileName(const std::string& fileName);

/// Writes an image file through a private folder beside the target: the
/// written files are checked (they read back as a complete image) and moved
/// over the target only then, so a failed write leaves the target as it was.
/// The format follows the file name's extension; compression is on.
/// write(path) runs the writer for the given path.
void WriteImageFileChecked(const std::string& fileName, const std::function<void(const std::string&)>& write,
  std::size_t voxelCount);

/// Reads an image file, or the DICOM series the named DICOM file belongs to.
/// Reports a failure on standard output and passes the exception on.
template <typename TImage>
typename TImage::Pointer ReadImage(const std::string& fileName)
{
  const bool dicom = IsDICOMFileName(fileName);
  try
  {
    if (dicom)
    {
      using SeriesReaderType = itk::ImageSeriesReader<TImage>;
      typename SeriesReaderType::Pointer reader = SeriesReaderType::New();
      reader->SetImageIO(itk::GDCMImageIO::New());
      reader->SetFileNames(DICOMSeriesFileNamesOf(fileName));
      reader->Update();
      return reader->GetOutput();
    }
    using ReaderType = itk::ImageFileReader<TImage>;
    typename ReaderType::Pointer reader = ReaderType::New();
    reader->SetFileName(fileName);
    reader->Update();
    return reader->GetOutput();
  }
  catch (itk::ExceptionObject& e)
  {
    std::cout << "Caught an exception: " << std::endl;
    std::cout << e << " " << __FILE__ << " " << __LINE__ << std::endl;
    throw;
  }
  catch (...)
  {
    std::cout << (dicom ? "Error while reading in image for patient " : "Error while reading in image") << fileName
              << std::endl;
    throw;
  }
}

/// Writes an image with compression on; the format follows the extension.
/// The target is replaced only by a complete, checked file. Reports a
/// failure on standard output and passes the exception on.
template <typename TImage>
void WriteConstImage(const typename TImage::ConstPointer& image, const std::string& fileName)
{
  using WriterType = itk::ImageFileWriter<TImage>;
  try
  {
    WriteImageFileChecked(
      fileName,
      [&image](const std::string& writePath) {
        typename WriterType::Pointer writer = WriterType::New();
        writer->UseCompressionOn();
        writer->SetFileName(writePath);
        writer->SetInput(image);
        writer->Update();
      },
      image->GetLargestPossibleRegion().GetNumberOfPixels());
  }
  catch (itk::ExceptionObject& e)
  {
    std::cout << "Exception Object caught: " << std::endl;
    std::cout << e << std::endl;
    throw;
  }
}

template <typename TImage>
void WriteImage(const typename TImage::Pointer& image, const std::string& fileName)
{
  typename TImage::ConstPointer constImage = image.GetPointer();
  WriteConstImage<TImage>(constImage, fileName);
}

/// Plain numeric conversion of every voxel.
template <typename TInputImage, typename TOutputImage>
typename TOutputImage::Pointer TypeCast(const typename TInputImage::Pointer& input)
{
  using CastToRealFilterType = itk::CastImageFilter<TInputImage, TOutputImage>;
  typename CastToRealFilterType::Pointer toReal = CastToRealFilterType::New();
  toReal->SetInput(input);
  toReal->Update();
  return toReal->GetOutput();
}

/// The input converted to the output's voxel type; for integer voxels each
/// value is rounded to the nearest integer and kept within the type's range
/// (an interpolated 99.9999 is 100, not 99).
template <typename TInputImage, typename TOutputImage>
typename TOutputImage::Pointer RoundAndCast(const typename TInputImage::Pointer& input)
{
  using OutputPixel = typename TOutputImage::PixelType;
  if constexpr (!std::numeric_limits<OutputPixel>::is_integer)
  {
    return TypeCast<TInputImage, TOutputImage>(input);
  }
  else
  {
    using InputPixel = typename TInputImage::PixelType;
    using FilterType = itk::UnaryGeneratorImageFilter<TInputImage, TOutputImage>;
    typename FilterType::Pointer round = FilterType::New();
    round->SetFunctor([](const InputPixel& value) -> OutputPixel {
      const double rounded = std::round(static_cast<double>(value));
      if (std::isnan(rounded))
      {
        return OutputPixel(0);
      }
      if (!(rounded > static_cast<double>(std::numeric_limits<OutputPixel>::lowest())))
      {
        return std::numeric_limits<OutputPixel>::lowest();
      }
      if (!(rounded < static_cast<double>(std::numeric_limits<OutputPixel>::max())))
      {
        return std::numeric_limits<OutputPixel>::max();
      }
      return static_cast<OutputPixel>(rounded);
    });
    round->SetInput(input);
    round->Update();
    return round->GetOutput();
  }
}

/// Maps the input's range linearly onto [outputMin, outputMax].
template <typename TInputImage, typename TOutputImage>
typename TOutputImage::Pointer ScaleAndCast(const typename TInputImage::Pointer& image,
  const typename TOutputImage::PixelType outputMin, const typename TOutputImage::PixelType outputMax)
{
  using RescaleFilterType = itk::RescaleIntensityImageFilter<TInputImage, TOutputImage>;
  typename RescaleFilterType::Pointer rescale = RescaleFilterType::New();
  rescale->SetOutputMinimum(outputMin);
  rescale->SetOutputMaximum(outputMax);
  rescale->SetInput(image);
  try
  {
    rescale->Update();
  }
  catch (itk::ExceptionObject& e)
  {
    throw itk::ExceptionObject(e);
  }
  return rescale->GetOutput();
}
} // namespace itkUtil

/// One time frame of a four-dimensional image, with the upper-left 3 x 3 part
/// of its direction. Throws the toolkit's exception for a frame the image
/// does not hold.
template <typename TImage4D, typename TImage3D>
typename TImage3D::Pointer ExtractImage(const typename TImage4D::Pointer& inputImage, unsigned int inputImageIndex)
{
  using ExtractImageFilterType = itk::ExtractImageFilter<TImage4D, TImage3D>;
  typename ExtractImageFilterType::Pointer extract = ExtractImageFilterType::New();
  extract->SetDirectionCollapseToSubmatrix();
  extract->SetInput(inputImage);

  const typename TImage4D::RegionType whole = inputImage->GetLargestPossibleRegion();
  typename TImage4D::SizeType size = whole.GetSize();
  typename TImage4D::IndexType start = whole.GetIndex();
  start[3] += inputImageIndex;
  size[3] = 0;
  typename TImage4D::RegionType region;
  region.SetSize(size);
  region.SetIndex(start);
  try
  {
    if (inputImageIndex >= whole.GetSize(3))
    {
      itkGenericExceptionMacro(<< "The image holds " << whole.GetSize(3) << " frames, not a frame " << inputImageIndex);
    }
    extract->SetExtractionRegion(region);
    extract->Update();
  }
  catch (...)
  {
    std::cout << "Error while extracting a time indexed fixed image." << std::endl;
    throw;
  }
  typename TImage3D::Pointer frame = extract->GetOutput();
  frame->DisconnectPipeline();
  return frame;
}

#endif
