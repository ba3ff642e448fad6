/*
 * Re-orients a tensor by building a pure rotation from what the inverse matrix does to its two
 * leading eigenvectors, so the eigenvalues are kept. The stored-matrix route lets PreCompute cache
 * the inverse and then reuses it for each tensor, while ReorientTensor inverts a matrix passed in
 * by the caller. Both end in Reorient, which works in world coordinates and combines two results
 * of RotationBetween.
 */
#ifndef itkDiffusionTensor3DPPDAffineTransform_h
#define itkDiffusionTensor3DPPDAffineTransform_h

// Preservation of principal direction: the tensor is rotated so that its
// principal eigenvector follows the direction the affine map gives it, and
// its second eigenvector follows the mapped second direction projected onto
// the plane normal to the first.

#include "itkDiffusionTensor3DAffineTransform.h"

#include <itkSymmetricEigenAnalysis.h>
#include <vnl/vnl_det.h>

#include <algorithm>
#include <cmath>

namespace itk
{
template <typename TData>
class DiffusionTensor3DPPDAffineTransform : public DiffusionTensor3DAffineTransform<TData>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(DiffusionTensor3DPPDAffineTransform);

  using Self = DiffusionTensor3DPPDAffineTransform;
  using Superclass = DiffusionTensor3DAffineTransform<TData>;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;
  using typename Superclass::MatrixTransformType;
  using typename Superclass::TensorDataType;
  using typename Superclass::VectorType;
  using TransformBase = DiffusionTensor3DTransform<TData>;

  itkNewMacro(Self);
  itkTypeMacro(DiffusionTensor3DPPDAffineTransform, DiffusionTensor3DAffineTransform);

  // Replaces the base's fixed C T C^T product: the rotation depends on each tensor's own
  // eigenvectors, so only the inverse can be computed ahead. CheckAndPreCompute must come first,
  // as the inverse is all zeros until then.
  TensorDataType EvaluateTransformedTensor(const TensorDataType& tensor) override
  {
    this->CheckAndPreCompute();
    return Reorient(tensor, m_TransformMatrixInverse, this->m_MeasurementFrame);
  }
  using Superclass::EvaluateTransformedTensor;

  // Reads and writes no members, so the non-rigid transform can call it on one shared prototype
  // with a different local matrix per voxel. The price is one inversion per call.
  TensorDataType ReorientTensor(const TensorDataType& tensor, const MatrixTransformType& matrix,
    const MatrixTransformType& measurementFrame) const override
  {
    MatrixTransformType inverse;
    if (!Invert(matrix, inverse))
    {
      itkExceptionMacro(<< "Transform matrix is not invertible");
    }
    return Reorient(tensor, inverse, measurementFrame);
  }

  /// The rotation taking unit vector a onto unit vector b (the identity when
  /// they are within 1e-5 of parallel).
  static MatrixTransformType RotationBetween(const VectorType& a, const VectorType& b)
  {
    MatrixTransformType rotation;
    rotation.SetIdentity();
    const double c = a * b;
    VectorType axis = CrossProduct(a, b);
    const double length = axis.GetNorm();
    // The length is the sine of the angle, so opposite vectors also land here and get the
    // identity. For a tensor that is enough, since an eigenvector and its negative describe the
    // same axis. The return also avoids dividing by a length near zero.
    if (length < 1e-5)
    {
      return rotation;
    }
    const VectorType k = axis / length;
    const double clamped = std::min(1.0, std::max(-1.0, c));
    const double s = std::sqrt(1.0 - clamped * clamped);
    MatrixTransformType skew;
    skew[0][0] = 0;
    skew[0][1] = -k[2];
    skew[0][2] = k[1];
    skew[1][0] = k[2];
    skew[1][1] = 0;
    skew[1][2] = -k[0];
    skew[2][0] = -k[1];
    skew[2][1] = k[0];
    skew[2][2] = 0;
    for (unsigned int i = 0; i < 3; ++i)
    {
      for (unsigned int j = 0; j < 3; ++j)
      {
        // Rodrigues' formula, c I + s K + (1 - c) k k^T. For a = (1,0,0) and b = (0,1,0), k =
        // (0,0,1), c = 0 and s = 1, so the first column becomes (0,1,0), which is b.
        rotation[i][j] = ((i == j) ? c : 0.0) + s * skew[i][j] + (1.0 - c) * k[i] * k[j];
      }
    }
    return rotation;
  }

protected:
  DiffusionTensor3DPPDAffineTransform() { m_TransformMatrixInverse.Fill(0.0); }
  ~DiffusionTensor3DPPDAffineTransform() override = default;

  void PreCompute() override
  {
    if (!Invert(this->m_TransformMatrix, m_TransformMatrixInverse))
    {
      itkExceptionMacro(<< "Transform matrix is not invertible");
    }
    this->ComputeOffset();
  }

private:
  static bool Invert(const MatrixTransformType& matrix, MatrixTransformType& inverse)
  {
    const double determinant = vnl_det(matrix.GetVnlMatrix());
    // The finite test is needed besides the zero test because a NaN determinant compares unequal
    // to zero and would pass it.
    if (determinant == 0.0 || !std::isfinite(determinant))
    {
      return false;
    }
    inverse = MatrixTransformType(matrix.GetInverse());
    return true;
  }

  /// inverse maps input-space directions to output space.
  static TensorDataType Reorient(const TensorDataType& tensor, const MatrixTransformType& inverse,
    const MatrixTransformType& measurementFrame)
  {
    // The eigenvectors must be in the same world axes as the matrix, so the measurement frame is
    // applied before the analysis; the result stays in world axes.
    const MatrixTransformType world =
      measurementFrame * TransformBase::TensorToMatrix(tensor) * MatrixTransformType(measurementFrame.GetTranspose());
    using EigenAnalysis = SymmetricEigenAnalysis<MatrixTransformType, FixedArray<double, 3>, MatrixTransformType>;
    EigenAnalysis eigen(3);
    eigen.SetOrderEigenValues(true);
    FixedArray<double, 3> values;
    MatrixTransformType vectors; // rows are unit eigenvectors, ascending eigenvalues
    eigen.ComputeEigenValuesAndVectors(world, values, vectors);
    // A zero tensor has no principal direction, and no rotation would change it.
    if (values[0] == 0.0 && values[1] == 0.0 && values[2] == 0.0)
    {
      return tensor;
    }
    VectorType e1, e2;
    for (unsigned int i = 0; i < 3; ++i)
    {
      e1[i] = vectors[2][i];
      e2[i] = vectors[1][i];
    }
    VectorType n1 = inverse * e1;
    VectorType n2 = inverse * e2;
    if (n1.GetNorm() != 0)
    {
      n1.Normalize();
    }
    if (n2.GetNorm() != 0)
    {
      n2.Normalize();
    }
    const MatrixTransformType r1 = RotationBetween(e1, n1);
    // Removes from n2 its part along n1. An affine map need not keep right angles: n1 = (1,0,0)
    // and n2 = (0.6,0.8,0) leave p = (0,0.8,0), which is then scaled to (0,1,0).
    VectorType p = n2 - (n2 * n1) * n1;
    p /= p.GetNorm();
    VectorType m = r1 * e2;
    m /= m.GetNorm();
    // Both m and p are normal to n1, so this second turn is about n1 and leaves the principal
    // direction set by r1 in place.
    const MatrixTransformType r2 = RotationBetween(m, p);
    // The order matters: r1 acts first, since r2 was derived from the already turned second
    // eigenvector.
    const MatrixTransformType q = r2 * r1;
    return TransformBase::MatrixToTensor(q * world * MatrixTransformType(q.GetTranspose()));
  }

  MatrixTransformType m_TransformMatrixInverse;
};
} // namespace itk

#endif
