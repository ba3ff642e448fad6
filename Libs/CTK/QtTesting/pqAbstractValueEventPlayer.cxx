/*
 * Sets values on widgets directly instead of imitating keys or mouse. The command selects the
 * branch and the widget's type is tested inside it: an unsuitable widget gives false, leaving the
 * command to another player, while a bad argument for a suitable widget is taken and reported
 * through error.
 */
#include "pqAbstractValueEventPlayer.h"

#include <QAbstractSlider>
#include <QComboBox>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVariant>

//-----------------------------------------------------------------------------
pqAbstractValueEventPlayer::pqAbstractValueEventPlayer(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
bool pqAbstractValueEventPlayer::playEvent(QObject* object, const QString& command, const QString& arguments,
  bool& error)
{
  if (command == "set_int")
  {
    bool ok = false;
    // The result of the parse matters only once a cast has succeeded, so "abc" for an unsupported
    // widget is declined, not reported as an error.
    const int value = arguments.toInt(&ok);
    if (QSpinBox* spinBox = qobject_cast<QSpinBox*>(object))
    {
      if (!ok)
      {
        error = true;
        return true;
      }
      // Qt limits the value to the widget's range: 150 on a box from 0 to 99 gives 99.
      spinBox->setValue(value);
      return true;
    }
    if (QAbstractSlider* slider = qobject_cast<QAbstractSlider*>(object))
    {
      if (!ok)
      {
        error = true;
        return true;
      }
      slider->setValue(value);
      return true;
    }
    return false;
  }
  if (command == "set_double")
  {
    bool ok = false;
    const double value = arguments.toDouble(&ok);
    QDoubleSpinBox* spinBox = qobject_cast<QDoubleSpinBox*>(object);
    // The property lookup admits widget classes not known here; indexOfProperty() returns -1 when
    // there is no such property.
    const bool hasValue = spinBox || (object && object->metaObject()->indexOfProperty("value") >= 0);
    if (!hasValue)
    {
      return false;
    }
    if (!ok)
    {
      qCritical() << "pqAbstractValueEventPlayer: set_double takes a number, not" << arguments;
      error = true;
      return true;
    }
    if (spinBox)
    {
      spinBox->setValue(value);
    }
    else
    {
      object->setProperty("value", value);
    }
    return true;
  }
  if (command == "set_string")
  {
    if (QComboBox* comboBox = qobject_cast<QComboBox*>(object))
    {
      // The match is exact and case-sensitive by default, and the first of several equal texts
      // wins.
      const int index = comboBox->findText(arguments);
      if (index < 0)
      {
        qCritical() << "pqAbstractValueEventPlayer: no item" << arguments << "in" << object;
        error = true;
        return true;
      }
      comboBox->setCurrentIndex(index);
      // setCurrentIndex() does not emit activated(), so slots waiting for a user's choice would
      // not run without this call.
      QMetaObject::invokeMethod(comboBox, "activated", Q_ARG(int, index));
      return true;
    }
    if (QLineEdit* lineEdit = qobject_cast<QLineEdit*>(object))
    {
      lineEdit->setText(arguments);
      return true;
    }
    return false;
  }
  return false;
}
