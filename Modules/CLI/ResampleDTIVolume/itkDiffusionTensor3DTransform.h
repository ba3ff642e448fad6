#ifndef itkDiffusionTensor3DTransform_h
#define itkDiffusionTensor3DTransform_h

// The base of the tensor transforms: each maps an output-space point to the
// input-space point where the tensor is sampled, and re-orients the sampled
// tensor from input space to output space. Input tensors are expressed in
// their measurement frame MF; a stored tensor T stands for MF T MF^T in
// world coordinates.

#include <itkDiffusionTensor3D.h>
#include <itkMatrix.h>
#include <itkObject.h>
#include <itkPoint.h>
#include <itkTransform.h>

namespace itk
{
template <typename TData>
class DiffusionTensor3DTransform : public Object
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(DiffusionTensor3DTransform);

  using DataType = TData;
  using Self = DiffusionTensor3DTransform;
  using Superclass = Object;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;
  using TensorDataType = DiffusionTensor3D<TData>;
  using InternalTensorDataType = DiffusionTensor3D<double>;
  using PointType = Point<double, 3>;
  using VectorType = Vector<double, 3>;
  using MatrixTransformType = Matrix<double, 3, 3>;
  using TransformType = Transform<double, 3, 3>;

  itkTypeMacro(DiffusionTensor3DTransform, Object);

  /// The input-space point sampled for the output-space point.
  virtual PointType EvaluateTensorPosition(const PointType& point) = 0;
  /// The tensor sampled in input space, re-oriented into output space; the
  /// output-space position matters to transforms that vary in space.
  virtual TensorDataType EvaluateTransformedTensor(const TensorDataType& tensor, const PointType& outputPosition) = 0;
  /// Stores the measurement frame of the input tensors.
  virtual void SetMeasurementFrame(MatrixTransformType measurementFrame)
  {
    if (measurementFrame != m_MeasurementFrame)
    {
      m_MeasurementFrame = measurementFrame;
      this->Modified();
    }
  }
  const MatrixTransformType& GetMeasurementFrame() const { return m_MeasurementFrame; }
  /// The point mapping as a toolkit transform.
  virtual typename TransformType::Pointer GetTransform() = 0;

  /// The tensor as a symmetric matrix, in double precision.
  template <typename T>
  static MatrixTransformType TensorToMatrix(const DiffusionTensor3D<T>& tensor)
  {
    MatrixTransformType matrix;
    for (unsigned int i = 0; i < 3; ++i)
    {
      for (unsigned int j = 0; j < 3; ++j)
      {
        matrix[i][j] = static_cast<double>(tensor(i, j));
      }
    }
    return matrix;
  }
  /// The upper triangle of a matrix, converted to the tensor component type.
  static TensorDataType MatrixToTensor(const MatrixTransformType& matrix)
  {
    TensorDataType tensor;
    tensor[0] = static_cast<TData>(matrix[0][0]);
    tensor[1] = static_cast<TData>(matrix[0][1]);
    tensor[2] = static_cast<TData>(matrix[0][2]);
    tensor[3] = static_cast<TData>(matrix[1][1]);
    tensor[4] = static_cast<TData>(matrix[1][2]);
    tensor[5] = static_cast<TData>(matrix[2][2]);
    return tensor;
  }

protected:
  DiffusionTensor3DTransform() { m_MeasurementFrame.SetIdentity(); }
  ~DiffusionTensor3DTransform() override = default;
  void PrintSelf(std::ostream& os, Indent indent) const override
  {
    Superclass::PrintSelf(os, indent);
    os << indent << "MeasurementFrame: " << m_MeasurementFrame << std::endl;
  }

  MatrixTransformType m_MeasurementFrame;
};
} // namespace itk

#endif
