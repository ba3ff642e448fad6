#ifndef qKSDLUnitWidget_h
#define qKSDLUnitWidget_h

#include "qTarnelUnitsModuleWidgetsExport.h"

#include <qKSDLWidget.h>

#include <ctkVTKObject.h>

class vtkKSDLNode;
class qKSDLUnitWidgetPrivate;

/// \brief Editor of one unit node: name, quantity, prefix, suffix,
/// precision, minimum, maximum, display coefficient and display offset, and
/// a selector of preset units whose display properties can be copied in.
///
/// Every edit goes into the unit node at once. Showing a node never changes
/// it: a refresh from the node puts its values into the editors (their
/// change signals are emitted, so that the settings that follow the widget
/// keep the node's values) without writing them back.
class QTARNELUNITSMODULEWIDGETS_EXPORT qKSDLUnitWidget : public qKSDLWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
  Q_PROPERTY(QString quantity READ quantity WRITE setQuantity NOTIFY quantityChanged)
  Q_PROPERTY(QString prefix READ prefix WRITE setPrefix NOTIFY prefixChanged)
  Q_PROPERTY(QString suffix READ suffix WRITE setSuffix NOTIFY suffixChanged)
  Q_PROPERTY(int precision READ precision WRITE setPrecision NOTIFY precisionChanged)
  Q_PROPERTY(double minimum READ minimum WRITE setMinimum NOTIFY minimumChanged)
  Q_PROPERTY(double maximum READ maximum WRITE setMaximum NOTIFY maximumChanged)
  Q_PROPERTY(double coefficient READ coefficient WRITE setCoefficient NOTIFY coefficientChanged)
  Q_PROPERTY(double offset READ offset WRITE setOffset NOTIFY offsetChanged)
  Q_PROPERTY(UnitProperties displayedProperties READ displayedProperties WRITE setDisplayedProperties)
  Q_PROPERTY(UnitProperties editableProperties READ editableProperties WRITE setEditableProperties)

public:
  typedef qKSDLWidget Superclass;

  enum UnitProperty
  {
    None = 0x000,
    Preset = 0x001,
    Name = 0x002,
    Quantity = 0x004,
    Precision = 0x008,
    Prefix = 0x010,
    Suffix = 0x020,
    Minimum = 0x040,
    Maximum = 0x080,
    Coefficient = 0x100,
    Offset = 0x200,
    All = 0xFFF
  };
  Q_DECLARE_FLAGS(UnitProperties, UnitProperty)
  Q_FLAG(UnitProperties)

  explicit qKSDLUnitWidget(QWidget* parent = nullptr);
  ~qKSDLUnitWidget() override;

  /// What the editors show.
  QString name() const;
  QString quantity() const;
  QString prefix() const;
  QString suffix() const;
  int precision() const;
  double minimum() const;
  double maximum() const;
  double coefficient() const;
  double offset() const;

  UnitProperties displayedProperties() const;
  UnitProperties editableProperties() const;

  /// The unit node edited; null when none.
  Q_INVOKABLE vtkKSDLNode* currentNode() const;

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* scene) override;

  /// Edits \a unitNode (a node that is no unit node counts as none) and
  /// follows its changes.
  void setCurrentNode(vtkKSDLNode* unitNode);

  /// Write the value into the current node (nothing without one).
  void setName(const QString& name);
  void setQuantity(const QString& quantity);
  /// Also shown by the minimum and maximum editors, with or without a node.
  void setPrefix(const QString& prefix);
  void setSuffix(const QString& suffix);
  /// Also the decimals of the minimum, maximum, coefficient and offset editors.
  void setPrecision(int precision);
  void setMinimum(double minimum);
  void setMaximum(double maximum);
  void setCoefficient(double coefficient);
  void setOffset(double offset);

  /// Copies the quantity, prefix, suffix, precision, range, coefficient and
  /// offset of \a presetNode into the current node, in one modification;
  /// nothing for a null preset, a preset that is no unit node or without a
  /// current node.
  void setUnitFromPreset(vtkKSDLNode* presetNode);

  void setDisplayedProperties(UnitProperties properties);
  void setEditableProperties(UnitProperties properties);

Q_SIGNALS:
  void nameChanged(QString);
  void quantityChanged(QString);
  void prefixChanged(QString);
  void suffixChanged(QString);
  void precisionChanged(int);
  void minimumChanged(double);
  void maximumChanged(double);
  void coefficientChanged(double);
  void offsetChanged(double);

protected Q_SLOTS:
  void updateWidgetFromNode();

protected:
  QScopedPointer<qKSDLUnitWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLUnitWidget);
  Q_DISABLE_COPY(qKSDLUnitWidget);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(qKSDLUnitWidget::UnitProperties)

#endif
