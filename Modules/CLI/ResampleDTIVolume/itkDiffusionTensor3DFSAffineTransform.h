#ifndef itkDiffusionTensor3DFSAffineTransform_h
#define itkDiffusionTensor3DFSAffineTransform_h

// Finite strain: tensors are rotated by the rotation factor R of the polar
// decomposition A = Q R of the affine matrix, Q = (A A^T)^(1/2).

#include "itkDiffusionTensor3DAffineTransform.h"

#include <itkSymmetricEigenAnalysis.h>
#include <vnl/vnl_det.h>

#include <cmath>

namespace itk
{
template <typename TData>
class DiffusionTensor3DFSAffineTransform : public DiffusionTensor3DAffineTransform<TData>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(DiffusionTensor3DFSAffineTransform);

  using Self = DiffusionTensor3DFSAffineTransform;
  using Superclass = DiffusionTensor3DAffineTransform<TData>;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;
  using typename Superclass::MatrixTransformType;
  using typename Superclass::TensorDataType;
  using TransformBase = DiffusionTensor3DTransform<TData>;

  itkNewMacro(Self);
  itkTypeMacro(DiffusionTensor3DFSAffineTransform, DiffusionTensor3DAffineTransform);

  /// R = (A A^T)^(-1/2) A for the transform's matrix A.
  MatrixTransformType ComputeRotationMatrixFromTransformationMatrix()
  {
    MatrixTransformType rotation;
    if (!RotationFactor(this->m_TransformMatrix, rotation))
    {
      itkExceptionMacro(<< "Matrix is not invertible while computing rotation matrix");
    }
    return rotation;
  }

  /// The principal square root of a symmetric positive semi-definite
  /// matrix (eigenvalues below zero, from rounding, count as zero).
  static MatrixTransformType ComputeMatrixSquareRoot(const MatrixTransformType& matrix)
  {
    using EigenAnalysis = SymmetricEigenAnalysis<MatrixTransformType, FixedArray<double, 3>, MatrixTransformType>;
    EigenAnalysis eigen(3);
    FixedArray<double, 3> values;
    MatrixTransformType vectors; // rows are eigenvectors
    eigen.ComputeEigenValuesAndVectors(matrix, values, vectors);
    MatrixTransformType root;
    root.Fill(0.0);
    for (unsigned int k = 0; k < 3; ++k)
    {
      const double value = values[k] > 0 ? std::sqrt(values[k]) : 0.0;
      for (unsigned int i = 0; i < 3; ++i)
      {
        for (unsigned int j = 0; j < 3; ++j)
        {
          root[i][j] += vectors[k][i] * value * vectors[k][j];
        }
      }
    }
    return root;
  }

  TensorDataType ReorientTensor(const TensorDataType& tensor, const MatrixTransformType& matrix,
    const MatrixTransformType& measurementFrame) const override
  {
    MatrixTransformType rotation;
    if (!RotationFactor(matrix, rotation))
    {
      itkExceptionMacro(<< "Matrix is not invertible while computing rotation matrix");
    }
    const MatrixTransformType c = MatrixTransformType(rotation.GetTranspose()) * measurementFrame;
    const MatrixTransformType world = TransformBase::TensorToMatrix(tensor);
    return TransformBase::MatrixToTensor(c * world * MatrixTransformType(c.GetTranspose()));
  }

protected:
  DiffusionTensor3DFSAffineTransform() = default;
  ~DiffusionTensor3DFSAffineTransform() override = default;

  void PreCompute() override
  {
    this->SetTensorRotation(this->ComputeRotationMatrixFromTransformationMatrix());
    this->ComputeOffset();
  }

private:
  /// False when the square root of A A^T cannot be inverted.
  static bool RotationFactor(const MatrixTransformType& matrix, MatrixTransformType& rotation)
  {
    const MatrixTransformType root = ComputeMatrixSquareRoot(matrix * MatrixTransformType(matrix.GetTranspose()));
    const double determinant = vnl_det(root.GetVnlMatrix());
    if (determinant == 0.0 || !std::isfinite(determinant))
    {
      return false;
    }
    rotation = MatrixTransformType(root.GetInverse()) * matrix;
    return true;
  }
};
} // namespace itk

#endif
