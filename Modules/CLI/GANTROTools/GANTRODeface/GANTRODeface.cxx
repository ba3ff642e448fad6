// Removes the face from head volumes that share one physical space and are
// aligned with a landmark file: a face mask is built from the anterior
// commissure and the two eyes (or read from a file), the voxels of the face
// region are replaced by smoothed values whose smoothing grows with the
// depth inside the region (or by zero), and every volume is rescaled
// between two intensity percentiles into a 16-bit image written into the
// output folder under its own file name.

#include "GANTRODefaceCLP.h"

#include "Tarnel3LandmarkIO.h"
#include "gantro_intensity_normalize_quantiles.h"
#include "itkIO.h"

#include <itkConstantPadImageFilter.h>
#include <itkImageRegionIterator.h>
#include <itkImageRegionIteratorWithIndex.h>
#include <itkLinearInterpolateImageFunction.h>
#include <itkNearestNeighborInterpolateImageFunction.h>
#include <itkSignedMaurerDistanceMapImageFilter.h>
#include <itkSmoothingRecursiveGaussianImageFilter.h>
#include <itkUnaryGeneratorImageFilter.h>
#include <itksys/SystemTools.hxx>

#include <array>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <stdlib.h>
#include <sys/stat.h>

namespace
{
using FloatImage = itk::Image<float, 3>;
using MaskImage = itk::Image<unsigned char, 3>;
using OutputImage = itk::Image<unsigned short, 3>;
using PointType = itk::Point<double, 3>;

/// Smoothing of the blur-stack levels, and the distances above which each
/// level from 1 on is chosen.
constexpr std::array<double, 13> LevelSigmas = { { 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0 } };
constexpr std::array<double, 12> LevelThresholds = { { 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0 } };

/// The highest level whose threshold the distance exceeds.
unsigned int LevelOfDistance(float distance)
{
  unsigned int level = 0;
  for (unsigned int k = 0; k < LevelThresholds.size(); ++k)
  {
    if (distance > LevelThresholds[k])
    {
      level = k + 1;
    }
  }
  return level;
}

/// The face mask on its fixed grid around the anterior commissure: label 1
/// in front of and below the eyes and far in front of them, label 5 beside
/// and just around the eyes, 0 elsewhere.
MaskImage::Pointer GenerateFaceMask(const PointType& ac, const PointType& re, const PointType& le, bool label)
{
  MaskImage::Pointer mask = MaskImage::New();
  MaskImage::SizeType size = { { 512, 512, 352 } };
  mask->SetRegions(size);
  MaskImage::SpacingType spacing;
  spacing.Fill(0.5);
  mask->SetSpacing(spacing);
  MaskImage::PointType origin;
  origin[0] = ac[0] - 128;
  origin[1] = ac[1] - 128;
  origin[2] = ac[2] - 80;
  mask->SetOrigin(origin);
  mask->Allocate();
  mask->FillBuffer(0);
  if (!label)
  {
    return mask;
  }
  // 9 x 3.15, as the rule has always been written.
  const double farInFront = 9 * 3.15;
  unsigned char* voxel = mask->GetBufferPointer();
  for (unsigned long k = 0; k < size[2]; ++k)
  {
    const double z = origin[2] + 0.5 * k;
    for (unsigned long j = 0; j < size[1]; ++j)
    {
      const double y = origin[1] + 0.5 * j;
      for (unsigned long i = 0; i < size[0]; ++i, ++voxel)
      {
        const double x = origin[0] + 0.5 * i;
        if ((y < re[1] || y < le[1]) && (z < re[2] || z < le[2]))
        {
          *voxel = 1;
        }
        else if (y < re[1] + 9 && z < re[2] + 9 && (x < re[0] + 9 || x > le[0] - 9))
        {
          *voxel = 5;
        }
        else if (y < re[1] - farInFront || y < le[1] - farInFront)
        {
          *voxel = 1;
        }
      }
    }
  }
  return mask;
}

/// 1 where the mask is not 0.
MaskImage::Pointer SeedOf(const MaskImage* mask)
{
  using SeedFilter = itk::UnaryGeneratorImageFilter<MaskImage, MaskImage>;
  SeedFilter::Pointer seed = SeedFilter::New();
  seed->SetInput(mask);
  seed->SetFunctor([](unsigned char value) -> unsigned char { return value != 0 ? 1 : 0; });
  seed->Update();
  return seed->GetOutput();
}

/// The depth inside the face region: the signed distance of the seed
/// (extended by 80 voxels of inside on every side), smoothed and limited to
/// [0, 10].
FloatImage::Pointer DistanceImageOf(const MaskImage::Pointer& seed, const std::string& outputDirectory, int debugLevel)
{
  FloatImage::Pointer distance;
  {
    using PadFilter = itk::ConstantPadImageFilter<MaskImage, MaskImage>;
    PadFilter::Pointer pad = PadFilter::New();
    pad->SetInput(seed);
    MaskImage::SizeType border;
    border.Fill(80);
    pad->SetPadLowerBound(border);
    pad->SetPadUpperBound(border);
    pad->SetConstant(1);
    pad->Update();
    MaskImage::Pointer padded = pad->GetOutput();
    pad = nullptr;
    if (debugLevel >= 5)
    {
      itkUtil::WriteImage<MaskImage>(padded, outputDirectory + "/padded.nii.gz");
    }

    using DistanceFilter = itk::SignedMaurerDistanceMapImageFilter<MaskImage, FloatImage>;
    DistanceFilter::Pointer signedDistance = DistanceFilter::New();
    signedDistance->SetInput(padded);
    signedDistance->InsideIsPositiveOn();
    signedDistance->Update();
    distance = signedDistance->GetOutput();
  }
  {
    using SmoothFilter = itk::SmoothingRecursiveGaussianImageFilter<FloatImage, FloatImage>;
    SmoothFilter::Pointer smooth = SmoothFilter::New();
    smooth->SetInput(distance);
    smooth->SetSigma(2.25);
    smooth->Update();
    FloatImage::Pointer smoothed = smooth->GetOutput();
    smooth = nullptr;
    distance = smoothed;
  }
  float* value = distance->GetBufferPointer();
  float* const end = value + distance->GetLargestPossibleRegion().GetNumberOfPixels();
  for (; value != end; ++value)
  {
    *value = *value < 0.0f ? 0.0f : std::min(std::abs(*value), 10.0f);
  }
  if (debugLevel >= 2)
  {
    itkUtil::WriteImage<FloatImage>(distance, outputDirectory + "/dist_img.nii.gz");
  }
  return distance;
}

/// Replaces the face region of the volume in place: smoothed values chosen
/// by depth (or zero) on labels 1, 4 and 5, zero on any other label but 0
/// and outside the mask's grid.
void Deface(FloatImage::Pointer& volume, const MaskImage* mask, const FloatImage* distance, bool zeroMode,
  const std::string& outputDirectory, int debugLevel)
{
  // The deepest level is never chosen (the depth is limited to 10); it is
  // only made for the debug files.
  const unsigned int levels = debugLevel >= 5 ? 13 : 12;
  std::vector<FloatImage::Pointer> blurred;
  if (!zeroMode || debugLevel >= 5)
  {
    for (unsigned int k = 0; k < levels; ++k)
    {
      using SmoothFilter = itk::SmoothingRecursiveGaussianImageFilter<FloatImage, FloatImage>;
      SmoothFilter::Pointer smooth = SmoothFilter::New();
      smooth->SetInput(volume);
      smooth->SetSigma(LevelSigmas[k]);
      smooth->Update();
      blurred.push_back(smooth->GetOutput());
      if (debugLevel >= 5)
      {
        FloatImage::ConstPointer copy = blurred.back().GetPointer();
        itkUtil::WriteConstImage<FloatImage>(copy, outputDirectory + "/blur_img_" + std::to_string(k) + ".nii.gz");
      }
    }
  }

  auto labelAt = itk::NearestNeighborInterpolateImageFunction<MaskImage, double>::New();
  labelAt->SetInputImage(mask);
  auto distanceAt = itk::LinearInterpolateImageFunction<FloatImage, double>::New();
  distanceAt->SetInputImage(distance);

  itk::ImageRegionIteratorWithIndex<FloatImage> it(volume, volume->GetLargestPossibleRegion());
  for (; !it.IsAtEnd(); ++it)
  {
    PointType p;
    volume->TransformIndexToPhysicalPoint(it.GetIndex(), p);
    if (!labelAt->IsInsideBuffer(p) || !distanceAt->IsInsideBuffer(p))
    {
      it.Set(0.0f);
      continue;
    }
    const auto label = static_cast<unsigned int>(labelAt->Evaluate(p));
    if (label == 0)
    {
      continue;
    }
    if (label != 1 && label != 4 && label != 5)
    {
      it.Set(0.0f);
      continue;
    }
    if (zeroMode)
    {
      it.Set(0.0f);
      continue;
    }
    const unsigned int level = LevelOfDistance(static_cast<float>(distanceAt->Evaluate(p)));
    // The blurred copies share the volume's grid: the copy's value at the
    // voxel centre is its voxel.
    it.Set(blurred[level]->GetPixel(it.GetIndex()));
  }
}

/// The folder to write into: the given one, or, when it is a folder that
/// every user may write into (a sticky temporary folder), a new private
/// folder inside it, so that the images and the mask do not lie open to
/// other users under names they can predict.
bool OutputFolder(const std::string& requested, std::string& folder)
{
  folder = requested;
  struct stat status;
  if (::stat(requested.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
  {
    return true;
  }
  if ((status.st_mode & S_ISVTX) == 0 || (status.st_mode & S_IWOTH) == 0)
  {
    return true;
  }
  std::string pattern = requested;
  while (pattern.size() > 1 && pattern.back() == '/')
  {
    pattern.pop_back();
  }
  pattern += "/GANTRODeface-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr)
  {
    std::cerr << "Cannot make a private output folder in " << requested << ": " << std::strerror(errno) << std::endl;
    return false;
  }
  folder = name.data();
  std::cout << "The output directory " << requested << " is shared by all users: the outputs are written to " << folder
            << std::endl;
  return true;
}

bool SameFile(const std::string& a, const std::string& b)
{
  struct stat first;
  struct stat second;
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

std::string VolumeOutputPath(const std::string& outputDirectory, const std::string& inputName)
{
  return itksys::SystemTools::JoinPath({ outputDirectory, "/", itksys::SystemTools::GetFilenameName(inputName) });
}

/// Refuses outputs that would overwrite one another or an input volume.
bool CheckOutputs(const std::vector<std::string>& volumes, const std::string& outputDirectory,
  const std::string& maskPath)
{
  std::map<std::string, std::string> written;
  for (const std::string& volume : volumes)
  {
    const std::string path = VolumeOutputPath(outputDirectory, volume);
    const auto found = written.find(path);
    if (found != written.end() && found->second != volume)
    {
      std::cerr << "Error: the volumes " << found->second << " and " << volume << " would both be written to " << path
                << std::endl;
      return false;
    }
    written[path] = volume;
    if (path == maskPath)
    {
      std::cerr << "Error: the volume " << volume << " and the mask would both be written to " << path << std::endl;
      return false;
    }
  }
  for (const auto& output : written)
  {
    for (const std::string& volume : volumes)
    {
      if (SameFile(output.first, volume))
      {
        std::cerr << "Error: writing " << output.first << " would replace the input volume " << volume << std::endl;
        return false;
      }
    }
  }
  for (const std::string& volume : volumes)
  {
    if (!maskPath.empty() && SameFile(maskPath, volume))
    {
      std::cerr << "Error: writing the mask " << maskPath << " would replace the input volume " << volume << std::endl;
      return false;
    }
  }
  return true;
}

const PointType* Landmark(const LandmarksMapType& landmarks, const std::string& name, const std::string& fileName)
{
  const auto found = landmarks.find(name);
  if (found == landmarks.end())
  {
    std::cerr << "Error: the landmark " << name << " is missing from " << fileName << std::endl;
    return nullptr;
  }
  return &found->second;
}

int Run(int argc, char* argv[])
{
  PARSE_ARGS;
  if (!inputMask.empty() && noMaskApplication)
  {
    std::cout << "A mask has been provided, but the noMaskApplication flag has been set." << std::endl
              << "This program will do nothing in this configuration." << std::endl;
    return EXIT_FAILURE;
  }
  if (!noMaskApplication)
  {
    // The rescaling's parameters are checked before any work is done.
    if (!(lowerPercentile < upperPercentile))
    {
      std::cerr << "ERROR: --upperPercentile must be greater than --lowerPercentile" << std::endl;
      return EXIT_FAILURE;
    }
    if (!(lowerOutputIntensity < upperOutputIntensity))
    {
      std::cerr << "ERROR: --upperOutputIntensity must be greater than --lowerOutputIntensity" << std::endl;
      return EXIT_FAILURE;
    }
  }

  std::string folder;
  if (!OutputFolder(outputDirectory, folder))
  {
    return EXIT_FAILURE;
  }
  std::string maskPath;
  if (!outputMask.empty() && inputMask.empty())
  {
    maskPath = outputMask.find('/') == std::string::npos ? itksys::SystemTools::JoinPath({ folder, "/", outputMask })
                                                         : outputMask;
  }
  std::vector<std::string> allVolumes = inputVolume;
  allVolumes.insert(allVolumes.end(), passiveVolume.begin(), passiveVolume.end());
  if (!noMaskApplication && !CheckOutputs(allVolumes, folder, maskPath))
  {
    return EXIT_FAILURE;
  }
  if (noMaskApplication)
  {
    for (const std::string& volume : inputVolume)
    {
      if (!maskPath.empty() && SameFile(maskPath, volume))
      {
        std::cerr << "Error: writing the mask " << maskPath << " would replace the input volume " << volume
                  << std::endl;
        return EXIT_FAILURE;
      }
    }
  }

  const LandmarksMapType landmarks = ReadTarnel3toITKLmk(inputLandmarks);
  const PointType* ac = Landmark(landmarks, "AC", inputLandmarks);
  const PointType* re = ac ? Landmark(landmarks, "RE", inputLandmarks) : nullptr;
  const PointType* le = re ? Landmark(landmarks, "LE", inputLandmarks) : nullptr;
  if (le == nullptr)
  {
    return EXIT_FAILURE;
  }

  std::vector<std::pair<std::string, FloatImage::Pointer>> volumes;
  for (const std::string& name : inputVolume)
  {
    volumes.emplace_back(name, itkUtil::ReadImage<FloatImage>(name));
  }

  MaskImage::Pointer mask =
    inputMask.empty() ? GenerateFaceMask(*ac, *re, *le, !volumes.empty()) : itkUtil::ReadImage<MaskImage>(inputMask);
  MaskImage::Pointer seed = SeedOf(mask);
  if (debugLevel >= 5)
  {
    std::cout << "Writing output distanceMapSeed" << std::endl;
    itkUtil::WriteImage<MaskImage>(seed, folder + "/dist_map_seed.nii.gz");
  }

  if (!noMaskApplication)
  {
    FloatImage::Pointer distance = DistanceImageOf(seed, folder, debugLevel);
    seed = nullptr;
    for (const std::string& name : passiveVolume)
    {
      volumes.emplace_back(name, itkUtil::ReadImage<FloatImage>(name));
    }
    const bool zeroMode = defaceMode == "zero";
    for (auto& volume : volumes)
    {
      Deface(volume.second, mask, distance, zeroMode, folder, debugLevel);
    }
    distance = nullptr;

    // Every volume is rescaled before any is written: a volume the
    // rescaling refuses leaves no output behind.
    std::vector<OutputImage::Pointer> outputs;
    for (auto& volume : volumes)
    {
      OutputImage::Pointer output = gantro_intensity_normalize_quantiles<FloatImage, OutputImage>(volume.second,
        lowerPercentile, upperPercentile, lowerOutputIntensity, upperOutputIntensity, !no_clip, !no_relative, false);
      if (output.IsNull())
      {
        std::cerr << "Error: the intensities of " << volume.first << " cannot be rescaled; nothing is written"
                  << std::endl;
        return EXIT_FAILURE;
      }
      outputs.push_back(output);
      volume.second = nullptr;
    }
    for (std::size_t v = 0; v < volumes.size(); ++v)
    {
      const std::string path = VolumeOutputPath(folder, volumes[v].first);
      std::cout << "Writing output filename: " << path << std::endl;
      itkUtil::WriteImage<OutputImage>(outputs[v], path);
    }
  }

  if (!maskPath.empty())
  {
    std::cout << "Writing output mask filename: " << maskPath << std::endl;
    itkUtil::WriteImage<MaskImage>(mask, maskPath);
  }
  return EXIT_SUCCESS;
}
} // namespace

int ModuleEntryPoint(int argc, char* argv[])
{
  try
  {
    return Run(argc, argv);
  }
  catch (itk::ExceptionObject& e)
  {
    std::cerr << "Error: " << e.GetDescription() << std::endl;
  }
  catch (std::exception& e)
  {
    std::cerr << "Error: " << e.what() << std::endl;
  }
  return EXIT_FAILURE;
}
