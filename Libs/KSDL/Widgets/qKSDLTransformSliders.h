#ifndef qKSDLTransformSliders_h
#define qKSDLTransformSliders_h

#include "qKSDLWidget.h"

#include <ctkVTKObject.h>

class vtkKSDLNode;
class vtkKSDLTransformNode;
class vtkMatrix4x4;
class qKSDLTransformSlidersPrivate;

/// \brief Three sliders that edit a linear transform node by translation
/// along, or rotation about, the L-R, P-A and I-S axes, in the parent's
/// (GLOBAL) or the node's own (LOCAL) coordinate system, with a minimum and
/// maximum shared by the three.
///
/// In GLOBAL translation the sliders show the node's translation and the
/// range grows to take it in; in rotation and local translation they show
/// increments, and moving one resets the other two.
class QKSDLWIDGETS_EXPORT qKSDLTransformSliders : public qKSDLWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(QString Title READ title WRITE setTitle)
  Q_PROPERTY(CoordinateReferenceType CoordinateReference READ coordinateReference WRITE setCoordinateReference)
  Q_PROPERTY(TransformType TypeOfTransform READ typeOfTransform WRITE setTypeOfTransform)
  Q_PROPERTY(QString LRLabel READ lrLabel WRITE setLRLabel)
  Q_PROPERTY(QString PALabel READ paLabel WRITE setPALabel)
  Q_PROPERTY(QString ISLabel READ isLabel WRITE setISLabel)
  Q_PROPERTY(double SingleStep READ singleStep WRITE setSingleStep)
  Q_PROPERTY(int decimals READ decimals WRITE setDecimals NOTIFY decimalsChanged)
  Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
  Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
  Q_PROPERTY(bool minMaxVisible READ isMinMaxVisible WRITE setMinMaxVisible)

public:
  typedef qKSDLWidget Superclass;

  enum CoordinateReferenceType
  {
    GLOBAL = 0,
    LOCAL
  };
  Q_ENUM(CoordinateReferenceType)

  enum TransformType
  {
    ROTATION = 0,
    TRANSLATION
  };
  Q_ENUM(TransformType)

  explicit qKSDLTransformSliders(QWidget* parent = nullptr);
  ~qKSDLTransformSliders() override;

  QString title() const;
  void setTitle(const QString& title);

  /// Read from the L-R slider.
  CoordinateReferenceType coordinateReference() const;
  void setCoordinateReference(CoordinateReferenceType reference);

  TransformType typeOfTransform() const;
  void setTypeOfTransform(TransformType type);

  QString lrLabel() const;
  void setLRLabel(const QString& label);
  QString paLabel() const;
  void setPALabel(const QString& label);
  QString isLabel() const;
  void setISLabel(const QString& label);

  /// Read from the P-A slider, written to all three.
  double singleStep() const;
  void setSingleStep(double step);

  int decimals() const;

  double minimum() const;
  void setMinimum(double minimum);
  double maximum() const;
  void setMaximum(double maximum);

  bool isMinMaxVisible() const;
  void setMinMaxVisible(bool visible);

  /// Sets the minimum and maximum spin boxes (which then set the sliders).
  Q_INVOKABLE void setRange(double min, double max);
  Q_INVOKABLE vtkKSDLTransformNode* ksdlTransformNode() const;

  /// lo and hi over 0 and the three translations of \a matrix, widened by
  /// \a pad times their span: {lo - pad (hi - lo), hi + pad (hi - lo)};
  /// {0, 0} without a matrix.
  static QPair<double, double> extractMinMaxTranslationValue(vtkMatrix4x4* matrix, double pad = 0.1);

public Q_SLOTS:
  void setKSDLTransformNode(vtkKSDLTransformNode* transformNode);
  /// A node that is not a transform node counts as none.
  void setKSDLTransformNode(vtkKSDLNode* node);
  /// Puts the three sliders back to 0, applied to the node like user moves.
  void reset();
  /// Puts the sliders that are not being moved back to 0, without changing
  /// the node.
  void resetUnactiveSliders();
  void setDecimals(int newDecimals);

Q_SIGNALS:
  void valuesChanged();
  void rangeChanged(double newMinimum, double newMaximum);
  void decimalsChanged(int newDecimals);

protected Q_SLOTS:
  void onLRSliderPositionChanged(double position);
  void onPASliderPositionChanged(double position);
  void onISSliderPositionChanged(double position);
  void onMinimumChanged(double min);
  void onMaximumChanged(double max);
  void onKSDLTransformNodeModified(vtkObject* caller);

protected:
  QScopedPointer<qKSDLTransformSlidersPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLTransformSliders);
  Q_DISABLE_COPY(qKSDLTransformSliders);
};

#endif
