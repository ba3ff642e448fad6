#ifndef vtkTarnelSegmentationsModuleLogic_p_h
#define vtkTarnelSegmentationsModuleLogic_p_h

//  This file is not part of the public interface of the module.

// The helpers that the exports and the imports of
// vtkTarnelSegmentationsModuleLogic share.

#include <vtkKSDLNode.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLTransformableNode.h>

#include <vtkGeneralTransform.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <string>

namespace
{
/// Whether the image-to-world matrix maps voxels onto a volume (no zero
/// spacing, no collapsed axes, finite values).
inline bool IsGeometryUsable(vtkMatrix4x4* imageToWorld)
{
  for (int row = 0; row < 4; ++row)
  {
    for (int column = 0; column < 4; ++column)
    {
      if (!std::isfinite(imageToWorld->GetElement(row, column)))
      {
        return false;
      }
    }
  }
  double m[3][3];
  double lengths[3] = { 0.0, 0.0, 0.0 };
  for (int row = 0; row < 3; ++row)
  {
    for (int column = 0; column < 3; ++column)
    {
      m[row][column] = imageToWorld->GetElement(row, column);
      lengths[column] += m[row][column] * m[row][column];
    }
  }
  // Measured against the lengths of the axes, so that a grid of micrometre
  // (or kilometre) voxels is as usable as one of millimetres.
  const double volume = std::sqrt(lengths[0]) * std::sqrt(lengths[1]) * std::sqrt(lengths[2]);
  return volume > 0.0 && std::isfinite(volume) && std::fabs(vtkMath::Determinant3x3(m)) > 1e-6 * volume;
}

inline std::string NodeName(vtkKSDLNode* node, const char* fallback)
{
  return node && node->GetName() && *node->GetName() ? node->GetName() : fallback;
}

inline vtkSmartPointer<vtkGeneralTransform> TransformBetween(vtkKSDLTransformableNode* from,
  vtkKSDLTransformableNode* to)
{
  vtkKSDLTransformNode* fromTransform = from ? from->GetParentTransformNode() : nullptr;
  vtkKSDLTransformNode* toTransform = to ? to->GetParentTransformNode() : nullptr;
  if (fromTransform == toTransform)
  {
    return nullptr;
  }
  auto transform = vtkSmartPointer<vtkGeneralTransform>::New();
  vtkKSDLTransformNode::GetTransformBetweenNodes(fromTransform, toTransform, transform);
  return transform;
}
} // namespace

#endif
