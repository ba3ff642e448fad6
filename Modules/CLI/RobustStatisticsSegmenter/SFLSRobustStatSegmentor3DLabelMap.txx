#ifndef SFLSRobustStatSegmentor3DLabelMap_txx
#define SFLSRobustStatSegmentor3DLabelMap_txx

#include "SFLSRobustStatSegmentor3DLabelMap.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <limits>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

// The diagnostic files go only where the user asks for them: fixed names in
// the shared temporary folder could be redirected by another user's
// symbolic link, and every run would leave files in the working folder.
inline std::string SFLSDiagnosticsFolder()
{
  const char* folder = std::getenv("TARNEL_SEGMENTER_DIAGNOSTICS_DIR");
  return folder ? std::string(folder) : std::string();
}

inline void SFLSWriteDiagnostic(const std::string& name, const std::string& text, bool append)
{
  const std::string folder = SFLSDiagnosticsFolder();
  if (folder.empty())
    return;
  const std::string path = folder + "/" + name;
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  const int descriptor = ::open(path.c_str(), flags, 0600);
  if (descriptor < 0)
    return;
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0)
  {
    const ssize_t written = ::write(descriptor, data, left);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      break;
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  ::close(descriptor);
}

template <typename TPixel>
void CSFLSRobustStatSegmentor3DLabelMap<TPixel>::setInputLabelImage(LabelImagePointer labelImage)
{
  mp_seedLabelImage = labelImage;
  typename LabelImageType::RegionType region = mp_seedLabelImage->GetLargestPossibleRegion();
  const typename LabelImageType::IndexType start = region.GetIndex();
  if (start[0] != 0 || start[1] != 0 || start[2] != 0)
  {
    std::cout << "Warning: Force mask start to be (0, 0, 0)\n";
    typename LabelImageType::IndexType zero;
    zero.Fill(0);
    region.SetIndex(zero);
    mp_seedLabelImage->SetRegions(region);
  }
  const typename LabelImageType::SizeType size = region.GetSize();
  if (this->m_sizeX == 0 && this->m_sizeY == 0 && this->m_sizeZ == 0)
  {
    this->m_sizeX = static_cast<long>(size[0]);
    this->m_sizeY = static_cast<long>(size[1]);
    this->m_sizeZ = static_cast<long>(size[2]);
  }
  else if (this->m_sizeX != static_cast<long>(size[0]) || this->m_sizeY != static_cast<long>(size[1]) ||
           this->m_sizeZ != static_cast<long>(size[2]))
  {
    std::cerr << "Error: image sizes do not match with label image size.\n";
    throw SFLSRunEnded("image sizes do not match with label image size");
  }
}

template <typename TPixel>
void CSFLSRobustStatSegmentor3DLabelMap<TPixel>::doSegmenation()
{
  const std::clock_t start = std::clock();

  inputLableImageToSeeds();
  seedToMask();
  initFeatureComputedImage();
  initFeatureImage();
  getFeatureAroundSeeds();
  estimateFeatureStdDevs();
  estimatePDFs();

  {
    std::ostringstream line;
    line << "m_maxRunningTime = " << this->m_maxRunningTime << std::endl;
    SFLSWriteDiagnostic("d.txt", line.str(), true);
  }

  this->initializeSFLSFromMask();

  for (unsigned int i = 0; static_cast<long>(i) < this->m_maxIterations; ++i)
  {
    std::cout << "In iteration " << i << std::endl << std::flush;
    const long oldVoxelCount = this->m_insideVoxelCount;

    computeForce();
    this->normalizeForce();
    this->oneStepLevelSetEvolution();

    this->m_insideVoxelCount += static_cast<long>(this->m_outsideToInside.size());
    this->m_insideVoxelCount -= static_cast<long>(this->m_insideToOutside.size());
    this->m_insideVolume =
      this->m_spacingX * static_cast<double>(this->m_insideVoxelCount) * this->m_spacingY * this->m_spacingZ;

    std::ostringstream report;
    if (i >= 3 && this->m_insideVoxelCount <= oldVoxelCount)
    {
      report << "In the " << i << "-th iteration\n"
             << "stop grow\n"
             << "oldVoxelCount = " << static_cast<double>(oldVoxelCount) << "\n"
             << "m_insideVoxelCount = " << this->m_insideVoxelCount << "\n"
             << "m_kernelWidthFactor = " << m_kernelWidthFactor << "\n"
             << "m_maxRunningTime = " << this->m_maxRunningTime << "\n";
    }
    else if (this->m_insideVolume > this->m_maxVolume)
    {
      report << "In the " << i << "-th iteration\n"
             << "reach max volume\n"
             << "m_maxVolume = " << this->m_maxVolume << "\n"
             << "volumeIn = " << this->m_insideVolume << "\n";
    }
    else
    {
      const double seconds = static_cast<double>(std::clock() - start) / 1000000.0;
      if (seconds > this->m_maxRunningTime)
      {
        report << "running time = " << seconds << "\n"
               << "m_maxRunningTime = " << this->m_maxRunningTime << "\n";
      }
    }
    if (!report.str().empty())
    {
      SFLSWriteDiagnostic("o.txt", report.str(), false);
      break;
    }
  }
}

template <typename TPixel>
void CSFLSRobustStatSegmentor3DLabelMap<TPixel>::inputLableImageToSeeds()
{
  const typename LabelImageType::SizeType size = mp_seedLabelImage->GetLargestPossibleRegion().GetSize();
  const short* label = mp_seedLabelImage->GetBufferPointer();
  const bool keepList = !SFLSDiagnosticsFolder().empty();
  std::ostringstream list;
  std::size_t offset = 0;
  for (long iz = 0; iz < static_cast<long>(size[2]); ++iz)
  {
    for (long iy = 0; iy < static_cast<long>(size[1]); ++iy)
    {
      for (long ix = 0; ix < static_cast<long>(size[0]); ++ix, ++offset)
      {
        if (label[offset] == 0)
          continue;
        m_seeds.push_back({ ix, iy, iz });
        if (keepList)
          list << ix << ", " << iy << ", " << iz << std::endl;
      }
    }
  }
  SFLSWriteDiagnostic("_seeds.txt", list.str(), false);
}

template <typename TPixel>
void CSFLSRobustStatSegmentor3DLabelMap<TPixel>::seedToMask()
{
  if (m_seeds.empty())
  {
    std::cerr << "Error: No seeds specified." << std::endl;
    throw SFLSRunEnded("no seeds specified");
  }
  typename MaskImageType::Pointer mask = MaskImageType::New();
  mask->SetRegions(this->mp_img->GetLargestPossibleRegion());
  mask->Allocate();
  mask->CopyInformation(this->mp_img);
  mask->FillBuffer(0);
  this->mp_mask = mask;
  unsigned char* buffer = mask->GetBufferPointer();
  for (const std::vector<long>& seed : m_seeds)
  {
    for (long c = -1; c <= 1; ++c)
    {
      for (long b = -1; b <= 1; ++b)
      {
        for (long a = -1; a <= 1; ++a)
        {
          const long x = seed[0] + a;
          const long y = seed[1] + b;
          const long z = seed[2] + c;
          if (this->isInside(x, y, z))
            buffer[this->offsetOf(x, y, z)] = 1;
        }
      }
    }
  }
}

template <typename TPixel>
void CSFLSRobustStatSegmentor3DLabelMap<TPixel>::initFeatureComputedImage()
{
  mp_featureDoneFlags = FlagImageType::New();
  mp_featureDoneFlags->SetRegions(this->mp_img->GetLargestPossibleRegion());
  mp_featureDoneFlags->Allocate();
  mp_featureDoneFlags->CopyInformation(this->mp_img);
  mp_featureDoneFlags->FillBuffer(0);
}

template <typename TPixel>
void CSFLSRobustStatSegmentor3DLabelMap<TPixel>::initFeatureImage()
{
  for (int k = 0; k < 3; ++k)
  {
    FeatureImagePointer feature = FeatureImageType::New();
    feature->SetRegions(this->mp_img->GetLargestPossibleRegion());
    feature->Allocate();
    feature->CopyInformation(this->mp_img);
    m_featureImages.push_back(feature);
  }
}

template <typename TPixel>
void CSFLSRobustStatSegmentor3DLabelMap<TPixel>::getFeatureAroundSeeds()
{
  std::vector<double> features(3);
  itk::Index<3> index;
  for (const std::vector<long>& seed : m_seeds)
  {
    index[0] = seed[0];
    index[1] = seed[1];
    index[2] = seed[2];
    computeFeatureAt(index, features);
    m_seedFeatures.push_back(features);
  }
  if (m_seeds.size() != 1 || !this->mp_mask)
    return;
  // One seed alone has no spread to learn from: the densities are learnt
  // from every voxel of its block, the initial region.
  m_seedFeatures.clear();
  const unsigned char* mask = this->mp_mask->GetBufferPointer();
  for (long iz = 0; iz < this->m_sizeZ; ++iz)
  {
    for (long iy = 0; iy < this->m_sizeY; ++iy)
    {
      for (long ix = 0; ix < this->m_sizeX; ++ix)
      {
        if (!mask[this->offsetOf(ix, iy, iz)])
          continue;
        index[0] = ix;
        index[1] = iy;
        index[2] = iz;
        computeFeatureAt(index, features);
        m_seedFeatures.push_back(features);
      }
    }
  }
}

template <typename TPixel>
void CSFLSRobustStatSegmentor3DLabelMap<TPixel>::estimateFeatureStdDevs()
{
  const double n = static_cast<double>(m_seedFeatures.size());
  for (std::size_t k = 0; k < 3; ++k)
  {
    double sum = 0.0;
    for (const std::vector<double>& features : m_seedFeatures)
      sum += features[k];
    const double mean = sum / n;
    double squares = 0.0;
    for (const std::vector<double>& features : m_seedFeatures)
      squares += (features[k] - mean) * (features[k] - mean);
    // A single sample has no spread: 0, which estimatePDFs treats as such.
    m_featureStdDevs[k] = m_seedFeatures.size() > 1 ? std::sqrt(squares / (n - 1.0)) : 0.0;
  }
}

template <typename TPixel>
void CSFLSRobustStatSegmentor3DLabelMap<TPixel>::estimatePDFs()
{
  m_seedPdfs.clear();
  computeMinMax();

  const long lowest = static_cast<long>(m_intensityMin);
  const long highest = static_cast<long>(m_intensityMax);
  m_pdfStart = std::min(lowest, 0L);
  const long pdfEnd = std::max(highest, highest - lowest);
  const long tableSize = pdfEnd - m_pdfStart + 1;
  const double seedCount = static_cast<double>(m_seedFeatures.size());

  for (std::size_t k = 0; k < 3; ++k)
  {
    double sigma = m_featureStdDevs[k] / m_kernelWidthFactor;
    // A feature without spread (the seeds share its value) gets a kernel
    // one intensity step wide, the resolution of the table.
    if (!(sigma > 0.0) || !std::isfinite(sigma))
      sigma = 1.0;
    const double c = -1.0 / ((sigma + sigma) * sigma);
    const double scale = (0.3989422804014327 / sigma) / seedCount;
    // Beyond 39 kernel widths a seed's term is below the smallest double
    // and adds exactly nothing: each seed is summed over its window only.
    const double reach = 39.0 * sigma;
    std::vector<double> sums(static_cast<std::size_t>(tableSize), 0.0);
    for (const std::vector<double>& features : m_seedFeatures)
    {
      const double centre = features[k];
      const long from = std::max(m_pdfStart, static_cast<long>(std::floor(centre - reach)));
      const long to = std::min(pdfEnd, static_cast<long>(std::ceil(centre + reach)));
      for (long v = from; v <= to; ++v)
      {
        const double d = static_cast<double>(v) - centre;
        sums[static_cast<std::size_t>(v - m_pdfStart)] += std::exp(c * d * d);
      }
    }
    std::vector<double> table(static_cast<std::size_t>(tableSize), 0.0);
    for (std::size_t i = 0; i < table.size(); ++i)
      table[i] = sums[i] * scale;
    m_seedPdfs.push_back(std::move(table));
  }
}

template <typename TPixel>
void CSFLSRobustStatSegmentor3DLabelMap<TPixel>::computeMinMax()
{
  m_intensityMin = std::numeric_limits<TPixel>::max();
  m_intensityMax = std::numeric_limits<TPixel>::lowest();
  const TPixel* voxel = this->mp_img->GetBufferPointer();
  const std::size_t count = this->mp_img->GetLargestPossibleRegion().GetNumberOfPixels();
  for (std::size_t i = 0; i < count; ++i)
  {
    m_intensityMin = std::min(m_intensityMin, voxel[i]);
    m_intensityMax = std::max(m_intensityMax, voxel[i]);
  }
}

template <typename TPixel>
void CSFLSRobustStatSegmentor3DLabelMap<TPixel>::computeFeatureAt(const itk::Index<3>& index,
  std::vector<double>& features)
{
  features.resize(3);
  const long ix = index[0];
  const long iy = index[1];
  const long iz = index[2];
  const long offset = this->offsetOf(ix, iy, iz);
  short& done = mp_featureDoneFlags->GetBufferPointer()[offset];
  if (done)
  {
    for (std::size_t k = 0; k < 3; ++k)
      features[k] = static_cast<double>(m_featureImages[k]->GetBufferPointer()[offset]);
    return;
  }
  std::vector<double> samples;
  samples.reserve(
    static_cast<std::size_t>((2 * m_statRadiusX + 1) * (2 * m_statRadiusY + 1) * (2 * m_statRadiusZ + 1)));
  const TPixel* image = this->mp_img->GetBufferPointer();
  for (long z = iz - m_statRadiusZ; z <= iz + m_statRadiusZ; ++z)
  {
    for (long y = iy - m_statRadiusY; y <= iy + m_statRadiusY; ++y)
    {
      for (long x = ix - m_statRadiusX; x <= ix + m_statRadiusX; ++x)
      {
        if (this->isInside(x, y, z))
          samples.push_back(static_cast<double>(image[this->offsetOf(x, y, z)]));
      }
    }
  }
  getRobustStatistics(samples, features);
  for (std::size_t k = 0; k < 3; ++k)
    m_featureImages[k]->GetBufferPointer()[offset] = static_cast<float>(features[k]);
  done = 1;
}

template <typename TPixel>
void CSFLSRobustStatSegmentor3DLabelMap<TPixel>::getRobustStatistics(std::vector<double>& samples,
  std::vector<double>& statistics)
{
  statistics.resize(3);
  std::sort(samples.begin(), samples.end());
  const std::size_t n = samples.size();
  // The value at position p of sorted values, between the two around it;
  // the last position stands for the one after it.
  auto at = [n](const std::vector<double>& sorted, double position) {
    const std::size_t k = static_cast<std::size_t>(position);
    const double t = position - static_cast<double>(k);
    const double next = k + 1 < n ? sorted[k + 1] : sorted[k];
    return (1.0 - t) * sorted[k] + t * next;
  };
  const double count = static_cast<double>(n);
  const double median = at(samples, count * 0.5);
  const double lower = at(samples, count * 0.25);
  const double upper = at(samples, count * 3 * 0.25);
  std::vector<double> deviations(n);
  for (std::size_t i = 0; i < n; ++i)
    deviations[i] = std::fabs(samples[i] - median);
  std::sort(deviations.begin(), deviations.end());
  statistics[0] = median;
  statistics[1] = upper - lower;
  statistics[2] = at(deviations, count * 0.5);
}

template <typename TPixel>
double CSFLSRobustStatSegmentor3DLabelMap<TPixel>::densityOf(std::size_t k, double feature) const
{
  // The position counts from the lowest intensity, truncated toward zero.
  const long position = static_cast<long>(feature - static_cast<double>(m_intensityMin));
  const long entry = position + (static_cast<long>(m_intensityMin) - m_pdfStart);
  const std::vector<double>& table = m_seedPdfs[k];
  if (entry < 0 || entry >= static_cast<long>(table.size()))
    return 0.0;
  return table[static_cast<std::size_t>(entry)];
}

template <typename TPixel>
void CSFLSRobustStatSegmentor3DLabelMap<TPixel>::computeForce()
{
  const std::size_t n = this->m_zeroLayer.size();
  std::vector<double> curvatures(n);
  std::vector<double> dataTerms(n);
  double maxData = std::numeric_limits<double>::min();
  double maxCurv = std::numeric_limits<double>::min();
  std::vector<double> features(3);
  std::size_t i = 0;
  for (const auto& node : this->m_zeroLayer)
  {
    const long ix = node[0];
    const long iy = node[1];
    const long iz = node[2];
    const double kappa = this->computeKappa(ix, iy, iz);
    itk::Index<3> index;
    index[0] = ix;
    index[1] = iy;
    index[2] = iz;
    computeFeatureAt(index, features);
    const double p = densityOf(0, features[0]) * densityOf(1, features[1]) * densityOf(2, features[2]);
    maxData = std::max(maxData, std::fabs(p));
    maxCurv = std::max(maxCurv, std::fabs(kappa));
    dataTerms[i] = -p;
    curvatures[i] = kappa;
    ++i;
  }
  maxData += 1e-10;
  maxCurv += 1e-10;
  const double w = this->m_curvatureWeight;
  this->m_force.resize(n);
  for (std::size_t j = 0; j < n; ++j)
    this->m_force[j] = (1.0 - w) * dataTerms[j] / maxData + w * curvatures[j] / maxCurv;
}

#endif
