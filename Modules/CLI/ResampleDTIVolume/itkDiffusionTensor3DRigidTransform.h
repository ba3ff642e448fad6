#ifndef itkDiffusionTensor3DRigidTransform_h
#define itkDiffusionTensor3DRigidTransform_h

// A rotation of the point mapping that rotates the tensors with it.

#include "itkDiffusionTensor3DMatrix3x3Transform.h"

#include <vnl/vnl_det.h>

namespace itk
{
template <typename TData>
class DiffusionTensor3DRigidTransform : public DiffusionTensor3DMatrix3x3Transform<TData>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(DiffusionTensor3DRigidTransform);

  using Self = DiffusionTensor3DRigidTransform;
  using Superclass = DiffusionTensor3DMatrix3x3Transform<TData>;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;
  using typename Superclass::MatrixTransformType;

  itkNewMacro(Self);
  itkTypeMacro(DiffusionTensor3DRigidTransform, DiffusionTensor3DMatrix3x3Transform);

  /// Accepts only a rotation: with precision checking M M^T must be the
  /// identity within 0.001 per element; the determinant must lie strictly
  /// between 0.999 and 1.001 in every case. A refused matrix leaves the
  /// previous one in place.
  void SetMatrix3x3(MatrixTransformType& matrix) override
  {
    if (m_PrecisionChecking)
    {
      const MatrixTransformType product = matrix * MatrixTransformType(matrix.GetTranspose());
      for (unsigned int i = 0; i < 3; ++i)
      {
        for (unsigned int j = 0; j < 3; ++j)
        {
          const double expected = (i == j) ? 1.0 : 0.0;
          if (!(product[i][j] >= expected - 0.001 && product[i][j] <= expected + 0.001))
          {
            itkExceptionMacro(<< " Matrix is not a rotation matrix");
          }
        }
      }
    }
    const double determinant = vnl_det(matrix.GetVnlMatrix());
    if (!(determinant > 0.999 && determinant < 1.001))
    {
      itkExceptionMacro(<< " Matrix is not a rotation matrix");
    }
    Superclass::SetMatrix3x3(matrix);
  }

  void SetPrecisionChecking(bool precision)
  {
    if (precision != m_PrecisionChecking)
    {
      m_PrecisionChecking = precision;
      this->Modified();
    }
  }

protected:
  DiffusionTensor3DRigidTransform() = default;
  ~DiffusionTensor3DRigidTransform() override = default;

  void PreCompute() override
  {
    this->SetTensorRotation(this->m_TransformMatrix);
    this->ComputeOffset();
  }

  void PrintSelf(std::ostream& os, Indent indent) const override
  {
    Superclass::PrintSelf(os, indent);
    os << indent << "PrecisionChecking: " << m_PrecisionChecking << std::endl;
  }

private:
  bool m_PrecisionChecking = true;
};
} // namespace itk

#endif
