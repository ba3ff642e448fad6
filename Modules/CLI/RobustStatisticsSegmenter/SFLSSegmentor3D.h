#ifndef SFLSSegmentor3D_h
#define SFLSSegmentor3D_h

// A three-dimensional level-set segmentation on the sparse-field method: the
// front is the zero level of phi (phi <= 0 inside), and only the voxels of
// the five layers around it are updated; every other voxel holds phi = -3
// (inside) or +3 (outside). A derived class gives the speed of each
// zero-layer voxel and drives the steps.

#include "SFLS.h"

#include <itkImage.h>

#include <stdexcept>
#include <string>
#include <vector>

/// Thrown when a run cannot go on (a precondition the caller did not meet);
/// the reason is already on standard error when it is thrown.
class SFLSRunEnded : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

template <typename TPixel>
class CSFLSSegmentor3D : public CSFLS
{
public:
  using ImageType = itk::Image<TPixel, 3>;
  using ImagePointer = typename ImageType::Pointer;
  using LabelImageType = itk::Image<char, 3>;
  using LabelImagePointer = typename LabelImageType::Pointer;
  using MaskImageType = itk::Image<unsigned char, 3>;
  using MaskImagePointer = typename MaskImageType::Pointer;
  using LSImageType = itk::Image<float, 3>;
  using LSImagePointer = typename LSImageType::Pointer;

  CSFLSSegmentor3D() = default;
  virtual ~CSFLSSegmentor3D() = default;
  CSFLSSegmentor3D(const CSFLSSegmentor3D&) = delete;
  CSFLSSegmentor3D& operator=(const CSFLSSegmentor3D&) = delete;

  /// Fills m_force with one speed per zero-layer voxel, in list order: a
  /// negative speed moves the front outward there.
  virtual void computeForce() = 0;
  /// Runs the segmentation.
  virtual void doSegmenation() = 0;

  /// Takes the image to segment (forcing its region to start at 0,0,0) and
  /// records its size and spacing.
  void setImage(ImagePointer image);
  void initializePhi();
  void initializeLabel();
  /// Builds phi, the labels, the layers and the inside count from mp_mask.
  void initializeSFLSFromMask();
  /// The mean-curvature term of phi at a voxel.
  double computeKappa(long ix, long iy, long iz);
  /// Scales m_force so that every speed is below 0.49 in magnitude.
  void normalizeForce();
  /// Moves the front by m_force and rebuilds the layers around it.
  void oneStepLevelSetEvolution();
  /// Among the face neighbours one layer closer to the zero level, the phi
  /// closest to it; false when there is no such neighbour.
  bool getPhiOfTheNbhdWhoIsClosestToZeroLevelInLayerCloserToZeroLevel(long ix, long iy, long iz, double& phi);

  ImagePointer mp_img;
  LabelImagePointer mp_label;
  MaskImagePointer mp_mask;
  LSImagePointer mp_phi;

  std::vector<double> m_force;

  long m_maxIterations = 100;
  double m_curvatureWeight = 0.0;

  long m_sizeX = 0;
  long m_sizeY = 0;
  long m_sizeZ = 0;
  double m_spacingX = 1.0;
  double m_spacingY = 1.0;
  double m_spacingZ = 1.0;

  long m_insideVoxelCount = 0;
  double m_insideVolume = 0.0;
  double m_maxVolume = 1e10;
  double m_maxRunningTime = 3600.0;

  /// Zero-layer voxels whose phi went from <= 0 to > 0 in the last step.
  CSFLSLayer m_insideToOutside;
  /// Zero-layer voxels whose phi went from > 0 to <= 0 in the last step.
  CSFLSLayer m_outsideToInside;

protected:
  /// Writes the message and a line end to standard error and ends the run.
  [[noreturn]] static void endRun(const std::string& message);

  bool isInside(long ix, long iy, long iz) const
  {
    return ix >= 0 && ix < m_sizeX && iy >= 0 && iy < m_sizeY && iz >= 0 && iz < m_sizeZ;
  }
  long offsetOf(long ix, long iy, long iz) const { return ix + m_sizeX * (iy + m_sizeY * iz); }
  float& phiAt(long ix, long iy, long iz) { return mp_phi->GetBufferPointer()[offsetOf(ix, iy, iz)]; }
  char& labelAt(long ix, long iy, long iz) { return mp_label->GetBufferPointer()[offsetOf(ix, iy, iz)]; }

  /// The six face neighbours, in the order x+1, x-1, y+1, y-1, z+1, z-1.
  static const int NeighbourSteps[6][3];
};

#include "SFLSSegmentor3D.txx"

#endif
