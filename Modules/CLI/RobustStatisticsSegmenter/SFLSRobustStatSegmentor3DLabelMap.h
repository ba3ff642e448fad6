#ifndef SFLSRobustStatSegmentor3DLabelMap_h
#define SFLSRobustStatSegmentor3DLabelMap_h

// A sparse-field level set driven by robust intensity statistics: from the
// seed voxels of a label image it learns the densities of three features of
// a voxel's 3 x 3 x 3 neighbourhood (median, interquartile range, median
// absolute deviation), and the front grows into voxels whose features are
// likely under them, held back by the curvature of the front.

#include "SFLSSegmentor3D.h"

#include <itkImage.h>
#include <itkIndex.h>

#include <array>
#include <string>
#include <vector>

template <typename TPixel>
class CSFLSRobustStatSegmentor3DLabelMap : public CSFLSSegmentor3D<TPixel>
{
public:
  using SuperClassType = CSFLSSegmentor3D<TPixel>;
  using ImageType = typename SuperClassType::ImageType;
  using MaskImageType = typename SuperClassType::MaskImageType;
  using LabelImageType = itk::Image<short, 3>;
  using LabelImagePointer = typename LabelImageType::Pointer;
  using FeatureImageType = itk::Image<float, 3>;
  using FeatureImagePointer = typename FeatureImageType::Pointer;
  using FlagImageType = itk::Image<short, 3>;
  using FlagImagePointer = typename FlagImageType::Pointer;

  CSFLSRobustStatSegmentor3DLabelMap() = default;
  ~CSFLSRobustStatSegmentor3DLabelMap() override = default;

  /// Takes the seed label image: every nonzero voxel is a seed. Called after
  /// setImage.
  void setInputLabelImage(LabelImagePointer labelImage);

  void doSegmenation() override;
  void computeForce() override;

  // The steps of a run, in the order doSegmenation calls them.
  void inputLableImageToSeeds();
  void seedToMask();
  void initFeatureComputedImage();
  void initFeatureImage();
  void getFeatureAroundSeeds();
  void estimateFeatureStdDevs();
  void estimatePDFs();
  void computeMinMax();

  /// The three features at a voxel, computed once and then cached.
  void computeFeatureAt(const itk::Index<3>& index, std::vector<double>& features);
  /// Sorts the samples and gives their median, interquartile range and
  /// median absolute deviation.
  void getRobustStatistics(std::vector<double>& samples, std::vector<double>& statistics);

  LabelImagePointer mp_seedLabelImage;
  std::vector<std::vector<long>> m_seeds;
  std::vector<std::vector<double>> m_seedFeatures;

  long m_statRadiusX = 1;
  long m_statRadiusY = 1;
  long m_statRadiusZ = 1;

  FlagImagePointer mp_featureDoneFlags;
  std::vector<FeatureImagePointer> m_featureImages;

  double m_kernelWidthFactor = 10.0;

  TPixel m_intensityMin = 0;
  TPixel m_intensityMax = 0;

  /// The density of each feature at every integer value from
  /// m_pdfStart on.
  std::vector<std::vector<double>> m_seedPdfs;
  std::array<double, 3> m_featureStdDevs{ { 0.0, 0.0, 0.0 } };

  /// The first value the density tables hold. The tables reach from the
  /// lowest to the highest value a feature can take in the image: medians
  /// lie within the intensity range, the two spreads between 0 and its
  /// width, so no feature falls outside them.
  long m_pdfStart = 0;

private:
  /// The density of feature k at a feature value, from its table.
  double densityOf(std::size_t k, double feature) const;
};

/// Where the segmentor writes its diagnostic files ("_seeds.txt",
/// "d.txt", "o.txt"): the folder named by the environment variable
/// TARNEL_SEGMENTER_DIAGNOSTICS_DIR, or nowhere when it is not set.
inline std::string SFLSDiagnosticsFolder();
/// Writes a diagnostic file in that folder (appended to or replaced),
/// never through a symbolic link; a file that cannot be written is skipped.
inline void SFLSWriteDiagnostic(const std::string& name, const std::string& text, bool append);

#include "SFLSRobustStatSegmentor3DLabelMap.txx"

#endif
