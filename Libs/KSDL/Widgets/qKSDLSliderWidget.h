#ifndef qKSDLSliderWidget_h
#define qKSDLSliderWidget_h

#include "qKSDLWidgetsExport.h"

#include <ctkSliderWidget.h>
#include <ctkVTKObject.h>

class vtkKSDLScene;
class qKSDLSliderWidgetPrivate;

/// \brief Slider and spin box that follow the scene's unit of one quantity.
///
/// The unit node of the quantity is the one the scene's selection node names
/// for it. Whenever the selection node reports a unit change, the properties
/// chosen by unitAwareProperties are taken from that unit node: decimals,
/// prefix, suffix, range limits and the display scaling (a linear value
/// proxy with the unit's display coefficient and offset). Without a scene
/// nothing is taken; the widget is disabled while it has no scene once one
/// has been set and removed.
class QKSDLWIDGETS_EXPORT qKSDLSliderWidget : public ctkSliderWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(QString quantity READ quantity WRITE setQuantity)
  Q_PROPERTY(UnitAwareProperties unitAwareProperties READ unitAwareProperties WRITE setUnitAwareProperties)
  Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation)

public:
  typedef ctkSliderWidget Superclass;

  enum UnitAwareProperty
  {
    None = 0x00,
    Prefix = 0x01,
    Suffix = 0x02,
    Precision = 0x04,
    MinimumValue = 0x08,
    MaximumValue = 0x10,
    Scaling = 0x20,
    All = Prefix | Suffix | Precision | MinimumValue | MaximumValue | Scaling
  };
  Q_DECLARE_FLAGS(UnitAwareProperties, UnitAwareProperty)
  Q_FLAG(UnitAwareProperties)

  explicit qKSDLSliderWidget(QWidget* parent = nullptr);
  ~qKSDLSliderWidget() override;

  QString quantity() const;

  /// The scene whose unit nodes are followed (null when none).
  Q_INVOKABLE vtkKSDLScene* ksdlScene() const;

  UnitAwareProperties unitAwareProperties() const;
  /// Stores the flags; they apply at the next update from the unit node.
  void setUnitAwareProperties(UnitAwareProperties flags);

  Qt::Orientation orientation() const;
  /// Orientation of the inner slider.
  void setOrientation(Qt::Orientation orientation);

public Q_SLOTS:
  /// Sets the quantity ("length", "time", ...) and takes its unit.
  void setQuantity(const QString& quantity);

  /// Sets the range; the unit is taken again when Precision is followed,
  /// as the single step depends on the span of the range.
  void setRange(double min, double max) override;
  /// The same for one end of the range.
  void setMinimum(double min) override;
  void setMaximum(double max) override;

  /// Follows the unit nodes of \a scene through its selection node.
  virtual void setKSDLScene(vtkKSDLScene* scene);

  /// Takes the followed properties from the quantity's unit node; nothing
  /// without a selection node or without a unit node for the quantity.
  void updateWidgetFromUnitNode();

protected:
  QScopedPointer<qKSDLSliderWidgetPrivate> slider_d_ptr;

private:
  Q_DECLARE_PRIVATE_D(slider_d_ptr, qKSDLSliderWidget);
  Q_DISABLE_COPY(qKSDLSliderWidget);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(qKSDLSliderWidget::UnitAwareProperties)

#endif
