#ifndef qTarnelWidgetValueWrapper_h
#define qTarnelWidgetValueWrapper_h

#include "qTarnelBaseQTCLIExport.h"

#include <QObject>
#include <QString>
#include <QVariant>

class ButtonGroupWidgetWrapper;
class ctkDirectoryButton;
class ctkDoubleSpinBox;
class ctkPathLineEdit;
class ctkSliderWidget;
class qKSDLNodeComboBox;
class QCheckBox;
class QLineEdit;
class QSpinBox;

/// \brief Reads and sets the value of one parameter widget of a
/// command-line module panel.
///
/// A wrapper is a child of the widget it reads. value() has the type the
/// parameter-set node is written with (bool, int, double or string);
/// setValue() takes the node's text and touches the widget only when the
/// value differs. valueChanged() follows the widget's own change signal.
class QTARNELBASEQTCLI_EXPORT qTarnelWidgetValueWrapper : public QObject
{
  Q_OBJECT
public:
  qTarnelWidgetValueWrapper(const QString& name, const QString& label, QObject* parent);
  QString name() const { return this->Name; }
  QString label() const { return this->Label; }

  virtual QVariant value() = 0;
  virtual void setValue(const QString& value) = 0;

Q_SIGNALS:
  void valueChanged();

private:
  QString Name;
  QString Label;
};

// The wrappers add no signal or slot of their own, hence no meta-object.
#define TARNEL_CLI_WRAPPER(ClassName, WidgetType)                             \
  class QTARNELBASEQTCLI_EXPORT ClassName : public qTarnelWidgetValueWrapper  \
  {                                                                           \
  public:                                                                     \
    ClassName(const QString& name, const QString& label, WidgetType* widget); \
    QVariant value() override;                                                \
    void setValue(const QString& value) override;                             \
                                                                              \
  private:                                                                    \
    WidgetType* Widget;                                                       \
  };

TARNEL_CLI_WRAPPER(IntegerWithoutConstraintsWidgetValueWrapper, QSpinBox)
TARNEL_CLI_WRAPPER(IntegerWithConstraintsWidgetValueWrapper, ctkSliderWidget)
TARNEL_CLI_WRAPPER(BooleanWidgetValueWrapper, QCheckBox)
TARNEL_CLI_WRAPPER(FloatWithoutConstraintsWidgetValueWrapper, ctkDoubleSpinBox)
TARNEL_CLI_WRAPPER(FloatWithConstraintsWidgetValueWrapper, ctkSliderWidget)
TARNEL_CLI_WRAPPER(DoubleWithoutConstraintsWidgetValueWrapper, ctkDoubleSpinBox)
TARNEL_CLI_WRAPPER(DoubleWithConstraintsWidgetValueWrapper, ctkSliderWidget)
TARNEL_CLI_WRAPPER(StringWidgetValueWrapper, QLineEdit)
TARNEL_CLI_WRAPPER(PointWidgetValueWrapper, qKSDLNodeComboBox)
TARNEL_CLI_WRAPPER(PointFileWidgetValueWrapper, qKSDLNodeComboBox)
TARNEL_CLI_WRAPPER(RegionWidgetValueWrapper, qKSDLNodeComboBox)
TARNEL_CLI_WRAPPER(ImageWidgetValueWrapper, qKSDLNodeComboBox)
TARNEL_CLI_WRAPPER(GeometryWidgetValueWrapper, qKSDLNodeComboBox)
TARNEL_CLI_WRAPPER(TableWidgetValueWrapper, qKSDLNodeComboBox)
TARNEL_CLI_WRAPPER(MeasurementWidgetValueWrapper, qKSDLNodeComboBox)
TARNEL_CLI_WRAPPER(TransformWidgetValueWrapper, qKSDLNodeComboBox)
TARNEL_CLI_WRAPPER(DirectoryWidgetValueWrapper, ctkDirectoryButton)
TARNEL_CLI_WRAPPER(FileWidgetValueWrapper, ctkPathLineEdit)
TARNEL_CLI_WRAPPER(EnumerationWidgetValueWrapper, ButtonGroupWidgetWrapper)

#undef TARNEL_CLI_WRAPPER

#endif
