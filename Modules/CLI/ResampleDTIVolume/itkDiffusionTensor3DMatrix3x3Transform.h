#ifndef itkDiffusionTensor3DMatrix3x3Transform_h
#define itkDiffusionTensor3DMatrix3x3Transform_h

// Tensor transforms with a linear point mapping x -> A x + offset. The
// derived data (the tensor rotation C and the offset) are computed once per
// change of the settings, at the first evaluation after it; evaluations may
// run on many threads at once, so that computation is serialised and its
// result published through an atomic time stamp.

#include "itkDiffusionTensor3DTransform.h"

#include <itkMatrixOffsetTransformBase.h>

#include <atomic>
#include <mutex>

namespace itk
{
template <typename TData>
class DiffusionTensor3DMatrix3x3Transform : public DiffusionTensor3DTransform<TData>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(DiffusionTensor3DMatrix3x3Transform);

  using Self = DiffusionTensor3DMatrix3x3Transform;
  using Superclass = DiffusionTensor3DTransform<TData>;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;
  using typename Superclass::MatrixTransformType;
  using typename Superclass::PointType;
  using typename Superclass::TensorDataType;
  using typename Superclass::TransformType;
  using typename Superclass::VectorType;
  using MatrixOffsetTransformType = MatrixOffsetTransformBase<double, 3, 3>;

  itkTypeMacro(DiffusionTensor3DMatrix3x3Transform, DiffusionTensor3DTransform);

  PointType EvaluateTensorPosition(const PointType& point) override
  {
    this->CheckAndPreCompute();
    return m_TransformMatrix * point + m_Offset;
  }
  TensorDataType EvaluateTransformedTensor(const TensorDataType& tensor, const PointType&) override
  {
    return this->EvaluateTransformedTensor(tensor);
  }
  /// C T C^T with C the tensor rotation of the class.
  virtual TensorDataType EvaluateTransformedTensor(const TensorDataType& tensor)
  {
    this->CheckAndPreCompute();
    const MatrixTransformType matrix = Superclass::TensorToMatrix(tensor);
    return Superclass::MatrixToTensor(m_TensorRotation * matrix * m_TensorRotationTransposed);
  }
  /// Stores the linear part of the point mapping.
  virtual void SetMatrix3x3(MatrixTransformType& matrix)
  {
    m_TransformMatrix = matrix;
    this->Modified();
  }
  virtual MatrixTransformType GetMatrix3x3()
  {
    this->CheckAndPreCompute();
    return m_TransformMatrix;
  }
  void SetTranslation(const VectorType& translation)
  {
    m_Translation = translation;
    this->Modified();
  }
  VectorType GetTranslation()
  {
    this->CheckAndPreCompute();
    return m_Translation;
  }
  /// The point mapping as a toolkit matrix-offset transform (centre zero).
  typename TransformType::Pointer GetTransform() override
  {
    typename MatrixOffsetTransformType::Pointer transform = MatrixOffsetTransformType::New();
    transform->SetMatrix(m_TransformMatrix);
    transform->SetTranslation(m_Translation);
    return transform.GetPointer();
  }

protected:
  DiffusionTensor3DMatrix3x3Transform()
  {
    m_TransformMatrix.SetIdentity();
    m_TensorRotation.SetIdentity();
    m_TensorRotationTransposed.SetIdentity();
    m_Translation.Fill(0.0);
    m_Offset.Fill(0.0);
    m_Center.Fill(0.0);
  }
  ~DiffusionTensor3DMatrix3x3Transform() override = default;

  /// Computes the derived data from the settings.
  virtual void PreCompute() = 0;

  /// Offset = translation + centre - A centre.
  void ComputeOffset()
  {
    const VectorType center = m_Center.GetVectorFromOrigin();
    m_Offset = m_Translation + center - m_TransformMatrix * center;
  }

  /// The tensor rotation C = R^T MF and its transpose.
  void SetTensorRotation(const MatrixTransformType& rotation)
  {
    m_TensorRotation = MatrixTransformType(rotation.GetTranspose()) * this->m_MeasurementFrame;
    m_TensorRotationTransposed = MatrixTransformType(this->m_MeasurementFrame.GetTranspose()) * rotation;
  }

  /// Brings the derived data up to date. A failing computation leaves the
  /// time stamp as it was, so the next evaluation tries again.
  void CheckAndPreCompute()
  {
    const ModifiedTimeType time = this->GetMTime();
    if (m_LatestTime.load(std::memory_order_acquire) < time)
    {
      std::lock_guard<std::mutex> guard(m_Lock);
      if (m_LatestTime.load(std::memory_order_relaxed) < time)
      {
        this->PreCompute();
        m_LatestTime.store(time, std::memory_order_release);
      }
    }
  }

  void PrintSelf(std::ostream& os, Indent indent) const override
  {
    Superclass::PrintSelf(os, indent);
    os << indent << "TransformMatrix: " << m_TransformMatrix << std::endl;
    os << indent << "TensorRotation: " << m_TensorRotation << std::endl;
    os << indent << "Translation: " << m_Translation << std::endl;
    os << indent << "Offset: " << m_Offset << std::endl;
    os << indent << "Center: " << m_Center << std::endl;
  }

  MatrixTransformType m_TransformMatrix;
  MatrixTransformType m_TensorRotation;
  MatrixTransformType m_TensorRotationTransposed;
  std::atomic<ModifiedTimeType> m_LatestTime{ 0 };
  VectorType m_Translation;
  VectorType m_Offset;
  PointType m_Center;
  std::mutex m_Lock;
};
} // namespace itk

#endif
