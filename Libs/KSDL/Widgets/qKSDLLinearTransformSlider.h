#ifndef qKSDLLinearTransformSlider_h
#define qKSDLLinearTransformSlider_h

#include "qKSDLSliderWidget.h"

class vtkKSDLTransformNode;
class qKSDLLinearTransformSliderPrivate;

/// \brief Slider bound to one degree of freedom of a linear transform node:
/// a translation along, or a rotation about, the L-R, P-A or I-S axis, in
/// the parent's coordinate system (GLOBAL) or the transform's own (LOCAL).
///
/// applyTransformation() changes the node's matrix to parent by the change
/// of the slider position since the previous call, so that other edits of
/// the node made in between survive. In GLOBAL translation the slider shows
/// the node's translation along its axis.
class QKSDLWIDGETS_EXPORT qKSDLLinearTransformSlider : public qKSDLSliderWidget
{
  Q_OBJECT
  Q_PROPERTY(TransformType TypeOfTransform READ typeOfTransform WRITE setTypeOfTransform)
  Q_PROPERTY(CoordinateReferenceType CoordinateReference READ coordinateReference WRITE setCoordinateReference)

public:
  typedef qKSDLSliderWidget Superclass;

  enum TransformType
  {
    TRANSLATION_LR = 0,
    TRANSLATION_PA,
    TRANSLATION_IS,
    ROTATION_LR,
    ROTATION_PA,
    ROTATION_IS
  };
  Q_ENUM(TransformType)

  enum CoordinateReferenceType
  {
    GLOBAL = 0,
    LOCAL
  };
  Q_ENUM(CoordinateReferenceType)

  explicit qKSDLLinearTransformSlider(QWidget* parent = nullptr);
  ~qKSDLLinearTransformSlider() override;

  TransformType typeOfTransform() const;
  /// Rotations follow no unit and show the suffix "°"; translations follow
  /// the length unit's prefix, suffix, precision and scaling.
  void setTypeOfTransform(TransformType typeOfTransform);
  bool isRotation() const;
  bool isTranslation() const;

  CoordinateReferenceType coordinateReference() const;
  void setCoordinateReference(CoordinateReferenceType coordinateReference);

  vtkKSDLTransformNode* ksdlTransformNode() const;

public Q_SLOTS:
  /// Follows \a transformNode; the slider is enabled exactly while the node
  /// exists and is linear.
  void setKSDLTransformNode(vtkKSDLTransformNode* transformNode);
  /// Applies the change from the previous position to the node.
  void applyTransformation(double sliderPosition);

protected Q_SLOTS:
  void onKSDLTransformNodeModified(vtkObject* caller);

protected:
  QScopedPointer<qKSDLLinearTransformSliderPrivate> transform_d_ptr;

private:
  Q_DECLARE_PRIVATE_D(transform_d_ptr, qKSDLLinearTransformSlider);
  Q_DISABLE_COPY(qKSDLLinearTransformSlider);
};

#endif
