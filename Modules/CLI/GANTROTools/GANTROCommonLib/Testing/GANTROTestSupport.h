#ifndef GANTROTestSupport_h
#define GANTROTestSupport_h

// Small images, phantoms, comparisons and output capture shared by the
// common library's tests.

#include <itkImage.h>
#include <itkImageRegionConstIterator.h>
#include <itkImageMomentsCalculator.h>
#include <itkImageRegionIteratorWithIndex.h>

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

namespace GANTROTest
{
using FloatImage = itk::Image<float, 3>;
using DoubleImage = itk::Image<double, 3>;
using IntImage = itk::Image<int, 3>;
using ShortImage = itk::Image<short, 3>;
using UCharImage = itk::Image<unsigned char, 3>;

/// A folder of its own for the files of a test object, removed with it.
class TemporaryFolder
{
public:
  /// The path of the file name in the folder.
  std::string Path(const std::string& name) const
  {
    return QDir(this->Folder.path()).filePath(QString::fromStdString(name)).toStdString();
  }

private:
  QTemporaryDir Folder;
};

/// Captures standard output and standard error for the life of the object.
class CaptureStreams
{
public:
  CaptureStreams()
    : OldOut(std::cout.rdbuf(Out.rdbuf()))
    , OldErr(std::cerr.rdbuf(Err.rdbuf()))
  {
  }
  ~CaptureStreams()
  {
    std::cout.rdbuf(OldOut);
    std::cerr.rdbuf(OldErr);
  }
  CaptureStreams(const CaptureStreams&) = delete;
  CaptureStreams& operator=(const CaptureStreams&) = delete;
  std::string Output() const { return Out.str(); }
  std::string Errors() const { return Err.str(); }

private:
  std::ostringstream Out;
  std::ostringstream Err;
  std::streambuf* OldOut;
  std::streambuf* OldErr;
};

/// The folder of the toolkit's example data.
inline std::string ExampleData(const std::string& fileName)
{
  return "/usr/share/doc/insighttoolkit5-examples/examples/Data/" + fileName;
}

/// A real T1-weighted head volume: 128 x 128 x 62 voxels of 2 x 2 x 3 mm.
inline std::string HeadVolume()
{
  return ExampleData("KmeansTest_T1UCharRaw.nii.gz");
}

/// An image whose voxel at index i holds value(i, physical point of i).
template <typename TImage>
typename TImage::Pointer MakeImage(const typename TImage::SizeType& size,
  const std::function<typename TImage::PixelType(const typename TImage::IndexType&, const typename TImage::PointType&)>&
    value,
  const typename TImage::SpacingType* spacing = nullptr, const typename TImage::PointType* origin = nullptr)
{
  typename TImage::Pointer image = TImage::New();
  typename TImage::RegionType region;
  region.SetSize(size);
  image->SetRegions(region);
  if (spacing != nullptr)
  {
    image->SetSpacing(*spacing);
  }
  if (origin != nullptr)
  {
    image->SetOrigin(*origin);
  }
  image->Allocate();
  itk::ImageRegionIteratorWithIndex<TImage> it(image, region);
  for (; !it.IsAtEnd(); ++it)
  {
    typename TImage::PointType point;
    image->TransformIndexToPhysicalPoint(it.GetIndex(), point);
    it.Set(value(it.GetIndex(), point));
  }
  return image;
}

template <typename TImage>
typename TImage::SizeType Size3(unsigned long x, unsigned long y, unsigned long z)
{
  typename TImage::SizeType size;
  size[0] = x;
  size[1] = y;
  size[2] = z;
  return size;
}

/// A head phantom on a 2 mm grid of 96 x 96 x 126 voxels: an ellipsoid
/// centred at (95, 95, 150) mm with semi-axes 60, 75 and 90 mm (about 1700
/// cubic centimetres) of value 100, with a cavity of value 0 inside, and a
/// neck cylinder of radius 30 mm running from its centre down to the bottom
/// of the grid; background 0.
template <typename TImage>
typename TImage::Pointer HeadPhantom(double cavityRadius = 12.0)
{
  typename TImage::SpacingType spacing;
  spacing.Fill(2.0);
  typename TImage::PointType origin;
  origin.Fill(0.0);
  const double cx = 95.0;
  const double cy = 95.0;
  const double cz = 150.0;
  return MakeImage<TImage>(
    Size3<TImage>(96, 96, 126),
    [=](const typename TImage::IndexType&, const typename TImage::PointType& p) {
      const double dx = (p[0] - cx) / 60.0;
      const double dy = (p[1] - cy) / 75.0;
      const double dz = (p[2] - cz) / 90.0;
      const double inEllipsoid = dx * dx + dy * dy + dz * dz;
      const double cavity =
        std::sqrt((p[0] - cx) * (p[0] - cx) + (p[1] - cy) * (p[1] - cy) + (p[2] - cz) * (p[2] - cz));
      const bool neck = p[2] < cz && (p[0] - cx) * (p[0] - cx) + (p[1] - cy) * (p[1] - cy) < 30.0 * 30.0;
      if (inEllipsoid <= 1.0 && cavity < cavityRadius)
      {
        return typename TImage::PixelType(0);
      }
      return (inEllipsoid <= 1.0 || neck) ? typename TImage::PixelType(100) : typename TImage::PixelType(0);
    },
    &spacing, &origin);
}

/// Number of voxels where both are non-zero, and where either is.
template <typename TA, typename TB>
double Dice(const TA* a, const TB* b)
{
  itk::ImageRegionConstIterator<TA> ia(a, a->GetLargestPossibleRegion());
  itk::ImageRegionConstIterator<TB> ib(b, b->GetLargestPossibleRegion());
  double both = 0;
  double sum = 0;
  for (; !ia.IsAtEnd(); ++ia, ++ib)
  {
    const bool inA = ia.Get() != 0;
    const bool inB = ib.Get() != 0;
    both += (inA && inB) ? 1 : 0;
    sum += (inA ? 1 : 0) + (inB ? 1 : 0);
  }
  return sum > 0 ? 2.0 * both / sum : 1.0;
}

/// Largest absolute voxel difference of two images of one grid.
template <typename TA, typename TB>
double MaximumDifference(const TA* a, const TB* b)
{
  itk::ImageRegionConstIterator<TA> ia(a, a->GetLargestPossibleRegion());
  itk::ImageRegionConstIterator<TB> ib(b, b->GetLargestPossibleRegion());
  double largest = 0;
  for (; !ia.IsAtEnd() && !ib.IsAtEnd(); ++ia, ++ib)
  {
    largest = std::max(largest, std::abs(static_cast<double>(ia.Get()) - static_cast<double>(ib.Get())));
  }
  return largest;
}

template <typename TImage>
unsigned long CountNonZero(const TImage* image)
{
  unsigned long count = 0;
  itk::ImageRegionConstIterator<TImage> it(image, image->GetLargestPossibleRegion());
  for (; !it.IsAtEnd(); ++it)
  {
    count += it.Get() != 0 ? 1 : 0;
  }
  return count;
}
/// The moments' centre of gravity of an image, in physical coordinates.
template <typename TImage>
itk::Vector<double, 3> Centroid(const TImage* image)
{
  using MomentsType = itk::ImageMomentsCalculator<TImage>;
  typename MomentsType::Pointer moments = MomentsType::New();
  moments->SetImage(image);
  moments->Compute();
  return moments->GetCenterOfGravity();
}

/// A shell of 1 between radii 10 and 13 mm around (20, 20, 20) in a 40³
/// image of 1 mm voxels.
inline IntImage::Pointer HollowSphere()
{
  return MakeImage<IntImage>(Size3<IntImage>(40, 40, 40), [](const IntImage::IndexType&, const IntImage::PointType& p) {
    const double r = std::sqrt((p[0] - 20) * (p[0] - 20) + (p[1] - 20) * (p[1] - 20) + (p[2] - 20) * (p[2] - 20));
    return (r >= 10.0 && r < 13.0) ? 1 : 0;
  });
}
/// The reference a user would build for a head mask: Otsu threshold, the
/// largest connected component, every hole of every axial slice filled
/// (GANTROForegroundReference.cxx).
itk::Image<unsigned char, 3>::Pointer ThresholdAndFill(const itk::Image<int, 3>* image);
} // namespace GANTROTest

#endif
