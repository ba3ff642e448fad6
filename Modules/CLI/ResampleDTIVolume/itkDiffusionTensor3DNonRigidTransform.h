#ifndef itkDiffusionTensor3DNonRigidTransform_h
#define itkDiffusionTensor3DNonRigidTransform_h

// A tensor transform over any point mapping: tensors are re-oriented by an
// affine rule (finite strain or preservation of principal direction) with
// the local matrix I + J, J being the mapping's Jacobian with respect to
// its parameters at the output position (for the deformation-field warp,
// the derivative of the displacement).

#include "itkDiffusionTensor3DAffineTransform.h"

#include <itkArray2D.h>

namespace itk
{
template <typename TData>
class DiffusionTensor3DNonRigidTransform : public DiffusionTensor3DTransform<TData>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(DiffusionTensor3DNonRigidTransform);

  using Self = DiffusionTensor3DNonRigidTransform;
  using Superclass = DiffusionTensor3DTransform<TData>;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;
  using typename Superclass::MatrixTransformType;
  using typename Superclass::PointType;
  using typename Superclass::TensorDataType;
  using typename Superclass::TransformType;
  using AffineTransformType = DiffusionTensor3DAffineTransform<TData>;

  itkNewMacro(Self);
  itkTypeMacro(DiffusionTensor3DNonRigidTransform, DiffusionTensor3DTransform);

  PointType EvaluateTensorPosition(const PointType& point) override
  {
    if (!m_Transform)
    {
      itkExceptionMacro(<< "Transform not set");
    }
    return m_Transform->TransformPoint(point);
  }

  TensorDataType EvaluateTransformedTensor(const TensorDataType& tensor, const PointType& outputPosition) override
  {
    if (!m_Transform || !m_AffineTransformType)
    {
      itkExceptionMacro(<< "Transform or affine transform type not set");
    }
    typename TransformType::JacobianType jacobian;
    m_Transform->ComputeJacobianWithRespectToParameters(outputPosition, jacobian);
    MatrixTransformType local;
    local.SetIdentity();
    for (unsigned int i = 0; i < 3 && i < jacobian.rows(); ++i)
    {
      for (unsigned int j = 0; j < 3 && j < jacobian.cols(); ++j)
      {
        local[i][j] += jacobian[i][j];
      }
    }
    // The same result as a fresh transform of the prototype's class with
    // this matrix, without creating one per voxel.
    return m_AffineTransformType->ReorientTensor(tensor, local, this->m_MeasurementFrame);
  }

  void SetTransform(TransformType* transform)
  {
    if (m_Transform.GetPointer() != transform)
    {
      m_Transform = transform;
      this->Modified();
    }
  }
  typename TransformType::Pointer GetTransform() override { return m_Transform; }

  /// The finite-strain or principal-direction transform whose rule is
  /// applied locally.
  void SetAffineTransformType(AffineTransformType* prototype)
  {
    if (m_AffineTransformType.GetPointer() != prototype)
    {
      m_AffineTransformType = prototype;
      this->Modified();
    }
  }

protected:
  DiffusionTensor3DNonRigidTransform() = default;
  ~DiffusionTensor3DNonRigidTransform() override = default;

private:
  typename TransformType::Pointer m_Transform;
  typename AffineTransformType::Pointer m_AffineTransformType;
};
} // namespace itk

#endif
