#ifndef itkGridForwardWarpImageFilterNew_h
#define itkGridForwardWarpImageFilterNew_h

#include <itkFixedArray.h>
#include <itkImageToImageFilter.h>

namespace itk
{
/** \class GridForwardWarpImageFilterNew
 * Draws a regular grid whose nodes are moved forward by a displacement
 * field into a scalar image of the field's geometry: the voxels on the
 * warped grid lines get ForegroundValue, all others BackgroundValue.
 * GridPixelSpacing is the distance between grid lines in voxels per axis;
 * 0 pins the axis (no displacement along it, no lines along it) and a
 * negative value counts by its absolute value for the nodes but draws no
 * lines along its axis. A node moved outside the image draws nothing; a
 * line whose far end leaves the image, or whose far node lies beyond the
 * field, is not drawn.
 */
template <typename TDisplacementField, typename TOutputImage>
class ITK_TEMPLATE_EXPORT GridForwardWarpImageFilterNew : public ImageToImageFilter<TDisplacementField, TOutputImage>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(GridForwardWarpImageFilterNew);

  using Self = GridForwardWarpImageFilterNew;
  using Superclass = ImageToImageFilter<TDisplacementField, TOutputImage>;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;

  itkNewMacro(Self);
  itkTypeMacro(GridForwardWarpImageFilterNew, ImageToImageFilter);

  static constexpr unsigned int ImageDimension = TOutputImage::ImageDimension;
  using OutputImageType = TOutputImage;
  using DisplacementFieldType = TDisplacementField;
  using PixelType = typename OutputImageType::PixelType;
  using GridSpacingType = FixedArray<int, ImageDimension>;

  itkSetMacro(BackgroundValue, double);
  itkGetConstMacro(BackgroundValue, double);
  itkSetMacro(ForegroundValue, double);
  itkGetConstMacro(ForegroundValue, double);
  itkSetMacro(GridPixelSpacing, GridSpacingType);
  itkGetConstMacro(GridPixelSpacing, GridSpacingType);

protected:
  GridForwardWarpImageFilterNew();
  ~GridForwardWarpImageFilterNew() override = default;
  void PrintSelf(std::ostream& os, Indent indent) const override;
  void GenerateData() override;

private:
  double m_BackgroundValue{ 0.0 };
  double m_ForegroundValue{ 1.0 };
  GridSpacingType m_GridPixelSpacing;
};
} // end namespace itk

#ifndef ITK_MANUAL_INSTANTIATION
#include "itkGridForwardWarpImageFilterNew.hxx"
#endif

#endif
