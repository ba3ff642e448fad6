#ifndef qKSDLCoordinatesWidget_h
#define qKSDLCoordinatesWidget_h

#include "qKSDLWidgetsExport.h"

#include <ctkCoordinatesWidget.h>
#include <ctkVTKObject.h>

class vtkKSDLScene;
class qKSDLCoordinatesWidgetPrivate;

/// \brief Coordinates widget whose spin boxes follow the scene's unit of one
/// quantity (precision, value range, prefix, suffix, display scaling).
///
/// The unit is applied when the scene or the quantity changes and whenever
/// the scene's selection node reports a unit change. Nothing applied is
/// ever undone (clearing a flag or the scene leaves the values as they are).
class QKSDLWIDGETS_EXPORT qKSDLCoordinatesWidget : public ctkCoordinatesWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(QString quantity READ quantity WRITE setQuantity NOTIFY quantityChanged)
  Q_PROPERTY(UnitAwareProperties unitAwareProperties READ unitAwareProperties WRITE setUnitAwareProperties)

public:
  typedef ctkCoordinatesWidget Superclass;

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

  explicit qKSDLCoordinatesWidget(QWidget* parent = nullptr);
  ~qKSDLCoordinatesWidget() override;

  QString quantity() const;
  UnitAwareProperties unitAwareProperties() const;
  Q_INVOKABLE vtkKSDLScene* ksdlScene() const;

public Q_SLOTS:
  /// Sets the quantity and applies its unit; nothing when unchanged.
  void setQuantity(const QString& baseName);
  /// Follows the unit nodes of \a scene; the enabled state is not touched.
  virtual void setKSDLScene(vtkKSDLScene* scene);
  /// Stores the flags; they apply at the next application of the unit.
  void setUnitAwareProperties(UnitAwareProperties flags);

Q_SIGNALS:
  void ksdlSceneChanged(vtkKSDLScene*);
  void quantityChanged(const QString&);

protected Q_SLOTS:
  void updateWidgetFromUnitNode();

protected:
  QScopedPointer<qKSDLCoordinatesWidgetPrivate> coordinates_d_ptr;

private:
  Q_DECLARE_PRIVATE_D(coordinates_d_ptr, qKSDLCoordinatesWidget);
  Q_DISABLE_COPY(qKSDLCoordinatesWidget);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(qKSDLCoordinatesWidget::UnitAwareProperties)

#endif
