#ifndef qKSDLSpinBox_h
#define qKSDLSpinBox_h

#include "qKSDLWidgetsExport.h"

#include <ctkDoubleSpinBox.h>
#include <ctkVTKObject.h>

class vtkKSDLScene;
class qKSDLSpinBoxPrivate;

/// \brief Double spin box that follows the scene's unit of one quantity.
///
/// The unit node of the quantity is the one the scene's selection node names
/// for it. Whenever the selection node reports a unit change, the properties
/// chosen by unitAwareProperties are taken from that unit node: decimals and
/// single step, prefix, suffix, minimum, maximum and the display scaling (a
/// linear value proxy with the unit's display coefficient and offset).
class QKSDLWIDGETS_EXPORT qKSDLSpinBox : public ctkDoubleSpinBox
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(QString quantity READ quantity WRITE setQuantity)
  Q_PROPERTY(UnitAwareProperties unitAwareProperties READ unitAwareProperties WRITE setUnitAwareProperties)

public:
  typedef ctkDoubleSpinBox Superclass;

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

  explicit qKSDLSpinBox(QWidget* parent = nullptr);
  ~qKSDLSpinBox() override;

  QString quantity() const;

  /// The scene whose unit nodes are followed (null when none).
  Q_INVOKABLE vtkKSDLScene* ksdlScene() const;

  UnitAwareProperties unitAwareProperties() const;
  /// Stores the flags; they apply at the next update from the unit node.
  void setUnitAwareProperties(UnitAwareProperties flags);

public Q_SLOTS:
  /// Sets the quantity ("length", "time", ...) and takes its unit.
  void setQuantity(const QString& quantity);

  /// Follows the unit nodes of \a scene through its selection node; the
  /// spin box is enabled exactly while it has a scene.
  virtual void setKSDLScene(vtkKSDLScene* scene);

  /// Takes the followed properties from the quantity's unit node; nothing
  /// without a selection node or without a unit node for the quantity.
  void updateWidgetFromUnitNode();

protected:
  QScopedPointer<qKSDLSpinBoxPrivate> spin_d_ptr;

private:
  Q_DECLARE_PRIVATE_D(spin_d_ptr, qKSDLSpinBox);
  Q_DISABLE_COPY(qKSDLSpinBox);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(qKSDLSpinBox::UnitAwareProperties)

#endif
