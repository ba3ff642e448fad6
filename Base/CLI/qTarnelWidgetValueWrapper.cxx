/*
 * Gives the different parameter widgets one common face: a value read as a QVariant, a value set
 * from a string, and a valueChanged() signal without arguments. Each wrapper forwards its widget's
 * own change signal, and the receiver then calls value() to learn the new state. No copy of the
 * value is kept, so the widget remains the single source. Each setValue() first compares with the
 * widget and leaves it alone when nothing differs, which avoids needless change signals when
 * values are written back.
 */
#include "qTarnelWidgetValueWrapper.h"

#include "ButtonGroupWidgetWrapper.h"

#include <ctkDirectoryButton.h>
#include <ctkDoubleSpinBox.h>
#include <ctkPathLineEdit.h>
#include <ctkSliderWidget.h>
#include <qKSDLNodeComboBox.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

// The derived classes pass their widget as the parent, so a wrapper is deleted together with the
// widget it points to and needs no other owner.
qTarnelWidgetValueWrapper::qTarnelWidgetValueWrapper(const QString& name, const QString& label, QObject* parentObject)
  : QObject(parentObject)
  , Name(name)
  , Label(label)
{
}

//-----------------------------------------------------------------------------
IntegerWithoutConstraintsWidgetValueWrapper::IntegerWithoutConstraintsWidgetValueWrapper(const QString& name,
  const QString& label, QSpinBox* widget)
  : qTarnelWidgetValueWrapper(name, label, widget)
  , Widget(widget)
{
  // The signal's argument is dropped on purpose: signals of many types end in one without
  // arguments. These string-based connections are checked only at run time, so a misspelt signal
  // name still compiles but never reports a change.
  connect(widget, SIGNAL(valueChanged(int)), this, SIGNAL(valueChanged()));
}

QVariant IntegerWithoutConstraintsWidgetValueWrapper::value()
{
  return QVariant(this->Widget->value());
}

void IntegerWithoutConstraintsWidgetValueWrapper::setValue(const QString& value)
{
  // Read as a decimal number. Text that is not a whole number, such as "abc" or "2.5", yields 0.
  const int number = value.toInt(nullptr, 10);
  if (number != this->Widget->value())
  {
    this->Widget->setValue(number);
  }
}

//-----------------------------------------------------------------------------
IntegerWithConstraintsWidgetValueWrapper::IntegerWithConstraintsWidgetValueWrapper(const QString& name,
  const QString& label, ctkSliderWidget* widget)
  : qTarnelWidgetValueWrapper(name, label, widget)
  , Widget(widget)
{
  connect(widget, SIGNAL(valueChanged(double)), this, SIGNAL(valueChanged()));
}

QVariant IntegerWithConstraintsWidgetValueWrapper::value()
{
  // The slider works in doubles, so the variant holds a double even though the parameter is an
  // integer: 12 comes back as 12.0.
  return QVariant(this->Widget->value());
}

void IntegerWithConstraintsWidgetValueWrapper::setValue(const QString& value)
{
  // Parsed as an integer first and then widened, so "7" becomes 7.0 for the comparison with the
  // slider, while "7.5" fails to parse and gives 0.
  const double number = static_cast<double>(value.toInt(nullptr, 10));
  if (number != this->Widget->value())
  {
    this->Widget->setValue(number);
  }
}

//-----------------------------------------------------------------------------
BooleanWidgetValueWrapper::BooleanWidgetValueWrapper(const QString& name, const QString& label, QCheckBox* widget)
  : qTarnelWidgetValueWrapper(name, label, widget)
  , Widget(widget)
{
  connect(widget, SIGNAL(toggled(bool)), this, SIGNAL(valueChanged()));
}

QVariant BooleanWidgetValueWrapper::value()
{
  return QVariant(this->Widget->isChecked());
}

void BooleanWidgetValueWrapper::setValue(const QString& value)
{
  // Only the word "true", in upper or lower case, checks the box. Any other text, "1" and "yes"
  // included, clears it.
  const bool checked = value.compare("true", Qt::CaseInsensitive) == 0;
  if (checked != this->Widget->isChecked())
  {
    this->Widget->setChecked(checked);
  }
}

//-----------------------------------------------------------------------------
#define TARNEL_CLI_DOUBLE_WRAPPER(ClassName, WidgetType)                              \
  ClassName::ClassName(const QString& name, const QString& label, WidgetType* widget) \
    : qTarnelWidgetValueWrapper(name, label, widget)                                  \
    , Widget(widget)                                                                  \
  {                                                                                   \
    connect(widget, SIGNAL(valueChanged(double)), this, SIGNAL(valueChanged()));      \
  }                                                                                   \
  QVariant ClassName::value()                                                         \
  {                                                                                   \
    return QVariant(this->Widget->value());                                           \
  }                                                                                   \
  void ClassName::setValue(const QString& value)                                      \
  {                                                                                   \
    const double number = value.toDouble();                                           \
    if (number != this->Widget->value())                                              \
    {                                                                                 \
      this->Widget->setValue(number);                                                 \
    }                                                                                 \
  }

TARNEL_CLI_DOUBLE_WRAPPER(FloatWithoutConstraintsWidgetValueWrapper, ctkDoubleSpinBox)
TARNEL_CLI_DOUBLE_WRAPPER(FloatWithConstraintsWidgetValueWrapper, ctkSliderWidget)
TARNEL_CLI_DOUBLE_WRAPPER(DoubleWithoutConstraintsWidgetValueWrapper, ctkDoubleSpinBox)
TARNEL_CLI_DOUBLE_WRAPPER(DoubleWithConstraintsWidgetValueWrapper, ctkSliderWidget)

//-----------------------------------------------------------------------------
StringWidgetValueWrapper::StringWidgetValueWrapper(const QString& name, const QString& label, QLineEdit* widget)
  : qTarnelWidgetValueWrapper(name, label, widget)
  , Widget(widget)
{
  // Emitted for every edit, typed or set by code, so a receiver hears about each keystroke and not
  // just the finished text.
  connect(widget, SIGNAL(textChanged(QString)), this, SIGNAL(valueChanged()));
}

QVariant StringWidgetValueWrapper::value()
{
  return QVariant(this->Widget->text());
}

void StringWidgetValueWrapper::setValue(const QString& value)
{
  // The comparison matters for more than signals: setText() moves the cursor to the end and clears
  // the undo history, which would disturb a user who is typing when the same text is written back.
  if (value != this->Widget->text())
  {
    this->Widget->setText(value);
  }
}

//-----------------------------------------------------------------------------
#define TARNEL_CLI_NODE_WRAPPER(ClassName)                                                   \
  ClassName::ClassName(const QString& name, const QString& label, qKSDLNodeComboBox* widget) \
    : qTarnelWidgetValueWrapper(name, label, widget)                                         \
    , Widget(widget)                                                                         \
  {                                                                                          \
    connect(widget, SIGNAL(currentNodeIDChanged(QString)), this, SIGNAL(valueChanged()));    \
  }                                                                                          \
  QVariant ClassName::value()                                                                \
  {                                                                                          \
    return QVariant(this->Widget->currentNodeID());                                          \
  }                                                                                          \
  void ClassName::setValue(const QString& value)                                             \
  {                                                                                          \
    if (value != this->Widget->currentNodeID())                                              \
    {                                                                                        \
      this->Widget->setCurrentNodeID(value);                                                 \
    }                                                                                        \
  }

// These parameters carry the ID of the selected node as a string, not a pointer to it, so whoever
// reads the value has to look the node up. The eight classes behave alike and differ only in type,
// which lets other code tell the parameter kinds apart.
TARNEL_CLI_NODE_WRAPPER(PointWidgetValueWrapper)
TARNEL_CLI_NODE_WRAPPER(PointFileWidgetValueWrapper)
TARNEL_CLI_NODE_WRAPPER(RegionWidgetValueWrapper)
TARNEL_CLI_NODE_WRAPPER(ImageWidgetValueWrapper)
TARNEL_CLI_NODE_WRAPPER(GeometryWidgetValueWrapper)
TARNEL_CLI_NODE_WRAPPER(TableWidgetValueWrapper)
TARNEL_CLI_NODE_WRAPPER(MeasurementWidgetValueWrapper)
TARNEL_CLI_NODE_WRAPPER(TransformWidgetValueWrapper)

//-----------------------------------------------------------------------------
DirectoryWidgetValueWrapper::DirectoryWidgetValueWrapper(const QString& name, const QString& label,
  ctkDirectoryButton* widget)
  : qTarnelWidgetValueWrapper(name, label, widget)
  , Widget(widget)
{
  connect(widget, SIGNAL(directoryChanged(QString)), this, SIGNAL(valueChanged()));
}

QVariant DirectoryWidgetValueWrapper::value()
{
  return QVariant(this->Widget->directory());
}

void DirectoryWidgetValueWrapper::setValue(const QString& value)
{
  // The comparison is on the text of the path, so two spellings of the same directory count as
  // different and the button is set again.
  if (value != this->Widget->directory())
  {
    this->Widget->setDirectory(value);
  }
}

//-----------------------------------------------------------------------------
FileWidgetValueWrapper::FileWidgetValueWrapper(const QString& name, const QString& label, ctkPathLineEdit* widget)
  : qTarnelWidgetValueWrapper(name, label, widget)
  , Widget(widget)
{
  connect(widget, SIGNAL(currentPathChanged(QString)), this, SIGNAL(valueChanged()));
}

QVariant FileWidgetValueWrapper::value()
{
  return QVariant(this->Widget->currentPath());
}

void FileWidgetValueWrapper::setValue(const QString& value)
{
  // Compared as plain text too; whether the path exists plays no part here.
  if (value != this->Widget->currentPath())
  {
    this->Widget->setCurrentPath(value);
  }
}

//-----------------------------------------------------------------------------
EnumerationWidgetValueWrapper::EnumerationWidgetValueWrapper(const QString& name, const QString& label,
  ButtonGroupWidgetWrapper* widget)
  : qTarnelWidgetValueWrapper(name, label, widget)
  , Widget(widget)
{
  // The button group already has a signal without arguments, so it is passed on unchanged.
  connect(widget, SIGNAL(valueChanged()), this, SIGNAL(valueChanged()));
}

QVariant EnumerationWidgetValueWrapper::value()
{
  return QVariant(this->Widget->checkedValue());
}

void EnumerationWidgetValueWrapper::setValue(const QString& value)
{
  // The value is the string that the group reports for its checked button, not an index or a
  // button pointer.
  if (value != this->Widget->checkedValue())
  {
    this->Widget->setCheckedValue(value);
  }
}
