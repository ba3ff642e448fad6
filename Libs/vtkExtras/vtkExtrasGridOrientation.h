#ifndef vtkExtrasGridOrientation_h
#define vtkExtrasGridOrientation_h

#include "vtkExtrasExport.h"

#include <vtkImageData.h>
#include <vtkIndent.h>
#include <vtkMatrix4x4.h>
#include <vtkSmartPointer.h>

#include <algorithm>

/// The orientation of a warp transform's grid, as the oriented grid and
/// B-spline transforms of this library hold it: the direction matrix set by
/// the caller (its upper 3x3 part gives the axis directions) and, after
/// Update(), its rotation D and the inverse D^-1.
class VTKEXTRAS_EXPORT vtkExtrasGridOrientation
{
public:
  vtkExtrasGridOrientation();

  /// Copies \a matrix; null resets to the identity.
  void SetDirectionMatrix(vtkMatrix4x4* matrix);
  vtkMatrix4x4* GetDirectionMatrix() const { return this->DirectionMatrix; }

  void Print(ostream& os, vtkIndent indent) const;

  /// The matrix from the (i, j, k) of \a grid, counted from its first point,
  /// to world; false, with the matrix unchanged, when either is null.
  bool GridToWorldMatrix(vtkImageData* grid, vtkMatrix4x4* gridToWorld) const;

  /// The later of \a ownTime and the direction matrix's modification time.
  vtkMTimeType MTime(vtkMTimeType ownTime) const { return std::max(ownTime, this->DirectionMatrix->GetMTime()); }

  void DeepCopy(const vtkExtrasGridOrientation& other) { this->DirectionMatrix->DeepCopy(other.DirectionMatrix); }

  /// Computes the rotation and its inverse from the direction matrix; false,
  /// with the identity in both, when the matrix is singular.
  bool Update();

  /// The point of the axis-aligned grid frame (turned about \a origin) that
  /// corresponds to a world point.
  void WorldToGrid(const double world[3], const double origin[3], double grid[3]) const;

  const double (*GetInverseRotation() const)[3] { return this->InverseRotation; }

private:
  vtkSmartPointer<vtkMatrix4x4> DirectionMatrix;
  double Rotation[3][3];        // D
  double InverseRotation[3][3]; // D^-1
};

/// Declares, in the protected part of an oriented warp transform of this
/// library, the members that vtkExtrasOrientedWarpMembers (vtkExtrasWarp_p.h)
/// defines: the update, the deep copy, and the point and derivative calls
/// both ways in float and double. The class declares its own WorldToGrid and
/// holds its vtkExtrasGridOrientation in Orientation. Used as
/// "vtkExtrasOrientedWarpDeclarations;".
#define vtkExtrasOrientedWarpDeclarations                                                               \
  void InternalUpdate() override;                                                                       \
  void InternalDeepCopy(vtkAbstractTransform* transform) override;                                      \
  using Superclass::ForwardTransformDerivative;                                                         \
  using Superclass::ForwardTransformPoint;                                                              \
  using Superclass::InverseTransformDerivative;                                                         \
  using Superclass::InverseTransformPoint;                                                              \
  void ForwardTransformPoint(const float in[3], float out[3]) override;                                 \
  void ForwardTransformPoint(const double in[3], double out[3]) override;                               \
  void ForwardTransformDerivative(const float in[3], float out[3], float derivative[3][3]) override;    \
  void ForwardTransformDerivative(const double in[3], double out[3], double derivative[3][3]) override; \
  void InverseTransformPoint(const float in[3], float out[3]) override;                                 \
  void InverseTransformPoint(const double in[3], double out[3]) override;                               \
  void InverseTransformDerivative(const float in[3], float out[3], float derivative[3][3]) override;    \
  void InverseTransformDerivative(const double in[3], double out[3], double derivative[3][3]) override

#endif
