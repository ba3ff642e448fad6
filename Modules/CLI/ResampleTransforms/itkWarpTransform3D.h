#ifndef itkWarpTransform3D_h
#define itkWarpTransform3D_h

// A transform backed by a dense displacement field: a point moves by the
// displacement stored at its nearest voxel. Its Jacobian with respect to
// the parameters is the local derivative of the displacement, which the
// non-rigid tensor transform uses to re-orient tensors.

#include <itkImage.h>
#include <itkTransform.h>
#include <itkVector.h>

#include <algorithm>
#include <cmath>

namespace itk
{
template <typename TFieldData = double>
class WarpTransform3D : public Transform<TFieldData, 3, 3>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(WarpTransform3D);

  using Self = WarpTransform3D;
  using Superclass = Transform<TFieldData, 3, 3>;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;

  using DeformationPixelType = Vector<TFieldData, 3>;
  using DeformationImageType = Image<DeformationPixelType, 3>;
  using DeformationImagePointerType = typename DeformationImageType::Pointer;
  using SizeType = Size<3>;
  using typename Superclass::FixedParametersType;
  using typename Superclass::InputCovariantVectorType;
  using typename Superclass::InputPointType;
  using typename Superclass::InputVectorType;
  using typename Superclass::InputVnlVectorType;
  using typename Superclass::JacobianPositionType;
  using typename Superclass::JacobianType;
  using typename Superclass::OutputCovariantVectorType;
  using typename Superclass::OutputPointType;
  using typename Superclass::OutputVectorType;
  using typename Superclass::OutputVnlVectorType;
  using typename Superclass::ParametersType;

  itkNewMacro(Self);
  itkTypeMacro(WarpTransform3D, Transform);

  /// Keeps the field and the reciprocal of its spacing. A spacing of zero
  /// is refused.
  void SetDeformationField(DeformationImageType* field)
  {
    for (unsigned int i = 0; i < 3; ++i)
    {
      if (field->GetSpacing()[i] == 0)
      {
        itkExceptionMacro(<< "Image spacing in dimension " << i << " is zero.");
      }
      m_InverseSpacing[i] = 1.0 / field->GetSpacing()[i];
    }
    m_DeformationField = field;
    m_Region = field->GetLargestPossibleRegion();
    this->Modified();
  }

  itkGetConstMacro(NeighborhoodRadius, SizeType);
  itkSetMacro(NeighborhoodRadius, SizeType);

  /// The field has no parameters of its own.
  void SetParameters(const ParametersType&) override {}
  void SetFixedParameters(const FixedParametersType&) override {}

  /// p plus the displacement of its nearest voxel (halves round up); a
  /// point outside the field is returned unchanged.
  OutputPointType TransformPoint(const InputPointType& point) const override
  {
    typename DeformationImageType::IndexType index;
    if (!this->NearestVoxel(point, index))
    {
      return point;
    }
    const DeformationPixelType& displacement = m_DeformationField->GetPixel(index);
    OutputPointType moved;
    for (unsigned int i = 0; i < 3; ++i)
    {
      moved[i] = point[i] + displacement[i];
    }
    return moved;
  }

  OutputVectorType TransformVector(const InputVectorType&) const override
  {
    itkExceptionMacro(<< "TransformVector(const InputVectorType&) is not implemented for WarpTransform3D");
  }
  OutputVnlVectorType TransformVector(const InputVnlVectorType&) const override
  {
    itkExceptionMacro(<< "TransformVector(const InputVnlVectorType&) is not implemented for WarpTransform3D");
  }
  using Superclass::TransformVector;
  OutputCovariantVectorType TransformCovariantVector(const InputCovariantVectorType&) const override
  {
    itkExceptionMacro(
      << "TransformCovariantVector(const InputCovariantVectorType& is not implemented for WarpTransform3D");
  }
  using Superclass::TransformCovariantVector;
  void ComputeJacobianWithRespectToPosition(const InputPointType&, JacobianPositionType&) const override
  {
    itkExceptionMacro(<< "ComputeJacobianWithRespectToPosition is not implemented for WarpTransform3D");
  }

  /// The 3 x 3 derivative of the displacement with respect to the world
  /// coordinates at the nearest voxel (zero outside the field): differences
  /// along the grid axes, central inside and one-sided on the border, taken
  /// per unit of length and turned from the grid's axes into the world's by
  /// the field's direction. The identity is not included.
  void ComputeJacobianWithRespectToParameters(const InputPointType& point, JacobianType& jacobian) const override
  {
    jacobian.SetSize(3, 3);
    jacobian.Fill(0.0);
    typename DeformationImageType::IndexType index;
    if (!this->NearestVoxel(point, index))
    {
      return;
    }
    // alongAxes[j][i]: derivative of component j along grid axis i, from
    // the voxels the neighbourhood radius away on either side (fewer where
    // the field ends).
    double alongAxes[3][3] = { { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 } };
    for (unsigned int i = 0; i < 3; ++i)
    {
      const IndexValueType first = m_Region.GetIndex()[i];
      const IndexValueType last = first + static_cast<IndexValueType>(m_Region.GetSize()[i]) - 1;
      const auto radius = static_cast<IndexValueType>(m_NeighborhoodRadius[i]);
      typename DeformationImageType::IndexType next = index;
      typename DeformationImageType::IndexType previous = index;
      next[i] = std::min(index[i] + radius, last);
      previous[i] = std::max(index[i] - radius, first);
      if (next[i] == previous[i])
      {
        continue;
      }
      const DeformationPixelType& a = m_DeformationField->GetPixel(next);
      const DeformationPixelType& b = m_DeformationField->GetPixel(previous);
      const double scale = m_InverseSpacing[i] / static_cast<double>(next[i] - previous[i]);
      for (unsigned int j = 0; j < 3; ++j)
      {
        alongAxes[j][i] = scale * (a[j] - b[j]);
      }
    }
    // d/dx_k = sum_i d/da_i * D[k][i], a_i the length along grid axis i.
    const typename DeformationImageType::DirectionType& direction = m_DeformationField->GetDirection();
    for (unsigned int j = 0; j < 3; ++j)
    {
      for (unsigned int k = 0; k < 3; ++k)
      {
        double sum = 0;
        for (unsigned int i = 0; i < 3; ++i)
        {
          sum += alongAxes[j][i] * direction[k][i];
        }
        jacobian[j][k] = sum;
      }
    }
  }

protected:
  WarpTransform3D()
    : Superclass(1)
  {
    m_NeighborhoodRadius.Fill(1);
    for (unsigned int i = 0; i < 3; ++i)
    {
      m_InverseSpacing[i] = 1.0;
    }
  }
  ~WarpTransform3D() override = default;

private:
  bool NearestVoxel(const InputPointType& point, typename DeformationImageType::IndexType& index) const
  {
    ContinuousIndex<double, 3> continuous;
    m_DeformationField->TransformPhysicalPointToContinuousIndex(point, continuous);
    for (unsigned int i = 0; i < 3; ++i)
    {
      // Far outside (or not a number): no voxel of any field.
      if (!(std::abs(continuous[i]) < 1e15))
      {
        return false;
      }
      index[i] = static_cast<IndexValueType>(std::floor(continuous[i] + 0.5));
    }
    return m_Region.IsInside(index);
  }

  SizeType m_NeighborhoodRadius;
  double m_InverseSpacing[3];
  DeformationImagePointerType m_DeformationField;
  typename DeformationImageType::RegionType m_Region;
};
} // namespace itk

#endif
