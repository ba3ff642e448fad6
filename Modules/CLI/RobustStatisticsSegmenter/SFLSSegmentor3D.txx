#ifndef SFLSSegmentor3D_txx
#define SFLSSegmentor3D_txx

#include "SFLSSegmentor3D.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

template <typename TPixel>
const int CSFLSSegmentor3D<TPixel>::NeighbourSteps[6][3] = { { 1, 0, 0 }, { -1, 0, 0 }, { 0, 1, 0 }, { 0, -1, 0 },
  { 0, 0, 1 }, { 0, 0, -1 } };

template <typename TPixel>
void CSFLSSegmentor3D<TPixel>::endRun(const std::string& message)
{
  std::cerr << message << std::endl;
  throw SFLSRunEnded(message);
}

template <typename TPixel>
void CSFLSSegmentor3D<TPixel>::setImage(ImagePointer image)
{
  mp_img = image;
  typename ImageType::RegionType region = mp_img->GetLargestPossibleRegion();
  const typename ImageType::IndexType start = region.GetIndex();
  if (start[0] != 0 || start[1] != 0 || start[2] != 0)
  {
    std::cout << "Warning: Force image start to be (0, 0, 0)" << std::endl;
    typename ImageType::IndexType zero;
    zero.Fill(0);
    region.SetIndex(zero);
    mp_img->SetRegions(region);
  }
  const typename ImageType::SizeType size = region.GetSize();
  if (m_sizeX + m_sizeY + m_sizeZ == 0)
  {
    m_sizeX = static_cast<long>(size[0]);
    m_sizeY = static_cast<long>(size[1]);
    m_sizeZ = static_cast<long>(size[2]);
    const typename ImageType::SpacingType spacing = mp_img->GetSpacing();
    m_spacingX = spacing[0];
    m_spacingY = spacing[1];
    m_spacingZ = spacing[2];
  }
  else if (m_sizeX != static_cast<long>(size[0]) || m_sizeY != static_cast<long>(size[1]) ||
           m_sizeZ != static_cast<long>(size[2]))
  {
    endRun("image sizes do not match. abort");
  }
}

template <typename TPixel>
void CSFLSSegmentor3D<TPixel>::initializePhi()
{
  if (m_sizeX + m_sizeY + m_sizeZ == 0)
  {
    endRun("set mp_img first.");
  }
  LSImagePointer phi = LSImageType::New();
  phi->SetRegions(mp_img->GetLargestPossibleRegion());
  phi->Allocate();
  phi->CopyInformation(mp_img);
  phi->FillBuffer(1000.0f);
  mp_phi = phi;
}

template <typename TPixel>
void CSFLSSegmentor3D<TPixel>::initializeLabel()
{
  if (m_sizeX + m_sizeY + m_sizeZ == 0)
  {
    endRun("set mp_img first.");
  }
  LabelImagePointer label = LabelImageType::New();
  label->SetRegions(mp_img->GetLargestPossibleRegion());
  label->Allocate();
  label->CopyInformation(mp_img);
  label->FillBuffer(0);
  mp_label = label;
}

template <typename TPixel>
void CSFLSSegmentor3D<TPixel>::initializeSFLSFromMask()
{
  if (!mp_mask)
  {
    endRun("set mp_mask first.");
  }
  initializePhi();
  initializeLabel();

  const unsigned char* mask = mp_mask->GetBufferPointer();
  for (long iz = 0; iz < m_sizeZ; ++iz)
  {
    for (long iy = 0; iy < m_sizeY; ++iy)
    {
      for (long ix = 0; ix < m_sizeX; ++ix)
      {
        const long offset = offsetOf(ix, iy, iz);
        if (mask[offset] == 0)
        {
          labelAt(ix, iy, iz) = 3;
          phiAt(ix, iy, iz) = 3.0f;
          continue;
        }
        labelAt(ix, iy, iz) = -3;
        phiAt(ix, iy, iz) = -3.0f;
        ++m_insideVoxelCount;
        // A neighbour outside the image counts as inside the mask.
        for (const int* step : NeighbourSteps)
        {
          const long nx = ix + step[0];
          const long ny = iy + step[1];
          const long nz = iz + step[2];
          if (isInside(nx, ny, nz) && mask[offsetOf(nx, ny, nz)] == 0)
          {
            m_zeroLayer.push_back(NodeType(static_cast<int>(ix), static_cast<int>(iy), static_cast<int>(iz)));
            labelAt(ix, iy, iz) = 0;
            phiAt(ix, iy, iz) = 0.0f;
            break;
          }
        }
      }
    }
  }
  m_insideVolume = static_cast<double>(m_insideVoxelCount) * m_spacingX * m_spacingY * m_spacingZ;

  // Each layer grows from the one before it: a voxel of the far inside or
  // outside next to it joins the next layer.
  auto grow = [this](const CSFLSLayer& from, char farLabel, char newLabel, CSFLSLayer& to) {
    for (const NodeType& node : from)
    {
      for (const int* step : NeighbourSteps)
      {
        const long nx = node[0] + step[0];
        const long ny = node[1] + step[1];
        const long nz = node[2] + step[2];
        if (isInside(nx, ny, nz) && labelAt(nx, ny, nz) == farLabel)
        {
          labelAt(nx, ny, nz) = newLabel;
          phiAt(nx, ny, nz) = static_cast<float>(newLabel);
          to.push_back(NodeType(static_cast<int>(nx), static_cast<int>(ny), static_cast<int>(nz)));
        }
      }
    }
  };
  for (const NodeType& node : m_zeroLayer)
  {
    for (const int* step : NeighbourSteps)
    {
      const long nx = node[0] + step[0];
      const long ny = node[1] + step[1];
      const long nz = node[2] + step[2];
      if (!isInside(nx, ny, nz))
        continue;
      char& label = labelAt(nx, ny, nz);
      if (label == 3)
      {
        label = 1;
        phiAt(nx, ny, nz) = 1.0f;
        m_layerPlus1.push_back(NodeType(static_cast<int>(nx), static_cast<int>(ny), static_cast<int>(nz)));
      }
      else if (label == -3)
      {
        label = -1;
        phiAt(nx, ny, nz) = -1.0f;
        m_layerMinus1.push_back(NodeType(static_cast<int>(nx), static_cast<int>(ny), static_cast<int>(nz)));
      }
    }
  }
  grow(m_layerMinus1, -3, -2, m_layerMinus2);
  grow(m_layerPlus1, 3, 2, m_layerPlus2);
}

template <typename TPixel>
double CSFLSSegmentor3D<TPixel>::computeKappa(long ix, long iy, long iz)
{
  const double dx = m_spacingX;
  const double dy = m_spacingY;
  const double dz = m_spacingZ;
  const bool interiorX = ix > 0 && ix < m_sizeX - 1;
  const bool interiorY = iy > 0 && iy < m_sizeY - 1;
  const bool interiorZ = iz > 0 && iz < m_sizeZ - 1;
  auto p = [this](long x, long y, long z) { return static_cast<double>(phiAt(x, y, z)); };
  const double centre = p(ix, iy, iz);

  double phiX = 0, phiXX = 0, phiY = 0, phiYY = 0, phiZ = 0, phiZZ = 0;
  double phiXY = 0, phiXZ = 0, phiYZ = 0;
  if (interiorX)
  {
    const double right = p(ix + 1, iy, iz);
    const double left = p(ix - 1, iy, iz);
    phiX = (right - left) / (2.0 * dx);
    phiXX = (right - 2.0 * centre + left) / (dx * dx);
  }
  if (interiorY)
  {
    const double up = p(ix, iy + 1, iz);
    const double down = p(ix, iy - 1, iz);
    phiY = (up - down) / (2.0 * dy);
    phiYY = (up - 2.0 * centre + down) / (dy * dy);
  }
  if (interiorZ)
  {
    const double front = p(ix, iy, iz + 1);
    const double back = p(ix, iy, iz - 1);
    phiZ = (front - back) / (2.0 * dz);
    phiZZ = (front - 2.0 * centre + back) / (dz * dz);
  }
  if (interiorX && interiorY)
  {
    phiXY = (p(ix + 1, iy + 1, iz) + p(ix - 1, iy - 1, iz) - p(ix + 1, iy - 1, iz) - p(ix - 1, iy + 1, iz)) * 0.25 /
            (dx * dy);
  }
  if (interiorX && interiorZ)
  {
    phiXZ = (p(ix + 1, iy, iz + 1) + p(ix - 1, iy, iz - 1) - p(ix + 1, iy, iz - 1) - p(ix - 1, iy, iz + 1)) * 0.25 /
            (dx * dz);
  }
  if (interiorY && interiorZ)
  {
    phiYZ = (p(ix, iy + 1, iz + 1) + p(ix, iy - 1, iz - 1) - p(ix, iy + 1, iz - 1) - p(ix, iy - 1, iz + 1)) * 0.25 /
            (dy * dz);
  }
  const double numerator = phiXX * (phiY * phiY + phiZ * phiZ) + phiYY * (phiX * phiX + phiZ * phiZ) +
                           phiZZ * (phiX * phiX + phiY * phiY) - 2.0 * phiX * phiY * phiXY - 2.0 * phiX * phiZ * phiXZ -
                           2.0 * phiY * phiZ * phiYZ;
  const double gradient2 = phiX * phiX + phiY * phiY + phiZ * phiZ;
  return numerator / (gradient2 + std::numeric_limits<double>::epsilon());
}

template <typename TPixel>
void CSFLSSegmentor3D<TPixel>::normalizeForce()
{
  const std::size_t zeroLayerSize = m_zeroLayer.size();
  if (m_force.size() != zeroLayerSize)
  {
    std::cerr << "m_force.size() = " << m_force.size() << std::endl;
    std::cerr << "nLz = " << zeroLayerSize << std::endl;
    endRun("m_force.size() != nLz, abort.");
  }
  if (m_force.empty())
    return;
  double largest = 0.0;
  for (double force : m_force)
    largest = std::max(largest, std::fabs(force));
  const double divisor = largest / 0.49 + 1e-10;
  for (double& force : m_force)
    force /= divisor;
}

template <typename TPixel>
bool CSFLSSegmentor3D<TPixel>::getPhiOfTheNbhdWhoIsClosestToZeroLevelInLayerCloserToZeroLevel(long ix, long iy, long iz,
  double& phi)
{
  const char label = labelAt(ix, iy, iz);
  const bool innerSide = label <= 0;
  const char closer = innerSide ? static_cast<char>(label + 1) : static_cast<char>(label - 1);
  phi = innerSide ? -10000.0 : 10000.0;
  bool found = false;
  for (const int* step : NeighbourSteps)
  {
    const long nx = ix + step[0];
    const long ny = iy + step[1];
    const long nz = iz + step[2];
    if (!isInside(nx, ny, nz) || labelAt(nx, ny, nz) != closer)
      continue;
    const double value = static_cast<double>(phiAt(nx, ny, nz));
    phi = innerSide ? std::max(phi, value) : std::min(phi, value);
    found = true;
  }
  return found;
}

template <typename TPixel>
void CSFLSSegmentor3D<TPixel>::oneStepLevelSetEvolution()
{
  CSFLSLayer statusZero, statusMinus1, statusMinus2, statusPlus1, statusPlus2;
  m_insideToOutside.clear();
  m_outsideToInside.clear();

  // Zero layer, by position: m_force is indexed by the voxel's place in the
  // list at the start of the step, while voxels leave the list.
  std::vector<typename CSFLSLayer::iterator> positions;
  positions.reserve(m_zeroLayer.size());
  for (auto it = m_zeroLayer.begin(); it != m_zeroLayer.end(); ++it)
    positions.push_back(it);
  for (std::size_t i = 0; i < positions.size(); ++i)
  {
    const auto it = positions[i];
    const NodeType node = *it;
    float& stored = phiAt(node[0], node[1], node[2]);
    const double oldPhi = static_cast<double>(stored);
    const double newPhi = oldPhi + m_force[i];
    if (oldPhi <= 0 && newPhi > 0)
      m_insideToOutside.push_back(node);
    if (oldPhi > 0 && newPhi <= 0)
      m_outsideToInside.push_back(node);
    stored = static_cast<float>(newPhi);
    if (newPhi > 0.5)
      statusPlus1.splice(statusPlus1.end(), m_zeroLayer, it);
    else if (newPhi < -0.5)
      statusMinus1.splice(statusMinus1.end(), m_zeroLayer, it);
  }

  // The layers next to the zero layer take their phi from it, the outer
  // ones from those; labels still hold the start of the step.
  auto followInner = [this](CSFLSLayer& layer, double closerBound, CSFLSLayer& closer, double fartherBound,
                       CSFLSLayer* farther) {
    for (auto it = layer.begin(); it != layer.end();)
    {
      const auto current = it++;
      const NodeType node = *current;
      float& stored = phiAt(node[0], node[1], node[2]);
      double nearest = 0.0;
      if (getPhiOfTheNbhdWhoIsClosestToZeroLevelInLayerCloserToZeroLevel(node[0], node[1], node[2], nearest))
      {
        const double value = nearest - 1.0;
        stored = static_cast<float>(value);
        if (value >= closerBound)
          closer.splice(closer.end(), layer, current);
        else if (value < fartherBound)
        {
          if (farther)
            farther->splice(farther->end(), layer, current);
          else
          {
            layer.erase(current);
            stored = -3.0f;
            labelAt(node[0], node[1], node[2]) = -3;
          }
        }
      }
      else if (farther)
      {
        farther->splice(farther->end(), layer, current);
        stored = static_cast<float>(static_cast<double>(stored) - 1.0);
      }
      else
      {
        layer.erase(current);
        stored = -3.0f;
        labelAt(node[0], node[1], node[2]) = -3;
      }
    }
  };
  auto followOuter = [this](CSFLSLayer& layer, double closerBound, CSFLSLayer& closer, double fartherBound,
                       CSFLSLayer* farther) {
    for (auto it = layer.begin(); it != layer.end();)
    {
      const auto current = it++;
      const NodeType node = *current;
      float& stored = phiAt(node[0], node[1], node[2]);
      double nearest = 0.0;
      if (getPhiOfTheNbhdWhoIsClosestToZeroLevelInLayerCloserToZeroLevel(node[0], node[1], node[2], nearest))
      {
        const double value = nearest + 1.0;
        stored = static_cast<float>(value);
        if (value <= closerBound)
          closer.splice(closer.end(), layer, current);
        else if (value > fartherBound)
        {
          if (farther)
            farther->splice(farther->end(), layer, current);
          else
          {
            layer.erase(current);
            stored = 3.0f;
            labelAt(node[0], node[1], node[2]) = 3;
          }
        }
      }
      else if (farther)
      {
        farther->splice(farther->end(), layer, current);
        stored = static_cast<float>(static_cast<double>(stored) + 1.0);
      }
      else
      {
        layer.erase(current);
        stored = 3.0f;
        labelAt(node[0], node[1], node[2]) = 3;
      }
    }
  };
  followInner(m_layerMinus1, -0.5, statusZero, -1.5, &statusMinus2);
  followOuter(m_layerPlus1, 0.5, statusZero, 1.5, &statusPlus2);
  followInner(m_layerMinus2, -1.5, statusMinus1, -2.5, nullptr);
  followOuter(m_layerPlus2, 1.5, statusPlus1, 2.5, nullptr);

  for (const NodeType& node : statusZero)
    labelAt(node[0], node[1], node[2]) = 0;
  m_zeroLayer.splice(m_zeroLayer.end(), statusZero);

  // A voxel entering layer -1 or +1 pulls its far neighbours into the next
  // layer out; a neighbour reached twice no longer holds +-3.
  auto enter = [this](CSFLSLayer& status, CSFLSLayer& layer, char label, double farPhi, double step, CSFLSLayer& next) {
    for (const NodeType& node : status)
    {
      labelAt(node[0], node[1], node[2]) = label;
      const double value = static_cast<double>(phiAt(node[0], node[1], node[2]));
      for (const int* offset : NeighbourSteps)
      {
        const long nx = node[0] + offset[0];
        const long ny = node[1] + offset[1];
        const long nz = node[2] + offset[2];
        if (!isInside(nx, ny, nz))
          continue;
        float& neighbour = phiAt(nx, ny, nz);
        if (std::fabs(static_cast<double>(neighbour) - farPhi) < 1e-10)
        {
          next.push_back(NodeType(static_cast<int>(nx), static_cast<int>(ny), static_cast<int>(nz)));
          neighbour = static_cast<float>(value + step);
        }
      }
    }
    layer.splice(layer.end(), status);
  };
  enter(statusMinus1, m_layerMinus1, -1, -3.0, -1.0, statusMinus2);
  enter(statusPlus1, m_layerPlus1, 1, 3.0, 1.0, statusPlus2);

  for (const NodeType& node : statusMinus2)
    labelAt(node[0], node[1], node[2]) = -2;
  m_layerMinus2.splice(m_layerMinus2.end(), statusMinus2);
  for (const NodeType& node : statusPlus2)
    labelAt(node[0], node[1], node[2]) = 2;
  m_layerPlus2.splice(m_layerPlus2.end(), statusPlus2);
}

#endif
