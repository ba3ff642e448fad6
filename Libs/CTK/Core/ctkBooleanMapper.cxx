/*
 * Shows one boolean property of a target object as a bool, its negation, an integer and a text,
 * and writes back through any of these forms. The mapper holds no copy of the value: reads go to
 * the target's property, and the setters end in setValue(), which writes that property. Change
 * signals travel the other way, from the target's own signal through two protected slots to the
 * mapper's signals. The target is the QObject parent, so it also decides how long the mapper
 * lives.
 */
#include "ctkBooleanMapper.h"

#include <QMetaMethod>
#include <QtDebug>

//-----------------------------------------------------------------------------
class ctkBooleanMapperPrivate
{
public:
  QByteArray PropertyName;
  // Stand for true and false in the integer and text forms; with these defaults, valueAsInt()
  // gives 1 or 0.
  QVariant TrueValue = QVariant(1);
  QVariant FalseValue = QVariant(0);
};

//-----------------------------------------------------------------------------
ctkBooleanMapper::ctkBooleanMapper(QObject* targetObject, const QByteArray& property, const char* valueSignal)
  : QObject(targetObject)
  , d_ptr(new ctkBooleanMapperPrivate)
{
  Q_D(ctkBooleanMapper);
  d->PropertyName = property;
  if (!targetObject)
  {
    // Without a target there is no parent either: value() then stays false and setValue() does
    // nothing.
    qWarning() << "ctkBooleanMapper::ctkBooleanMapper failed: no target object";
    return;
  }
  // A missing property only causes a warning and the connections below are still made.
  // indexOfProperty() does not see dynamic properties, whereas property() and setProperty() also
  // work with those.
  if (targetObject->metaObject()->indexOfProperty(property.constData()) < 0)
  {
    qWarning() << "ctkBooleanMapper::ctkBooleanMapper failed:" << targetObject->metaObject()->className()
               << "has no property" << property;
  }
  // The signal must carry a bool for the first slot. With a null signal the mapper still reads and
  // writes, but changes of the target are not announced.
  if (valueSignal)
  {
    // Connected twice on purpose: the value is forwarded as is, and the
    // other forms are re-read from the target.
    connect(targetObject, valueSignal, this, SLOT(emitValueChanged(bool)));
    connect(targetObject, valueSignal, this, SLOT(emitValueAsChanged()));
  }
}

//-----------------------------------------------------------------------------
ctkBooleanMapper::~ctkBooleanMapper() = default;

//-----------------------------------------------------------------------------
QByteArray ctkBooleanMapper::propertyName() const
{
  Q_D(const ctkBooleanMapper);
  return d->PropertyName;
}

//-----------------------------------------------------------------------------
QObject* ctkBooleanMapper::targetObject() const
{
  // Changing the mapper's parent therefore also changes the object it reads and writes.
  return this->parent();
}

//-----------------------------------------------------------------------------
bool ctkBooleanMapper::value() const
{
  Q_D(const ctkBooleanMapper);
  return this->targetObject() ? this->targetObject()->property(d->PropertyName.constData()).toBool() : false;
}

//-----------------------------------------------------------------------------
bool ctkBooleanMapper::complement() const
{
  return !this->value();
}

//-----------------------------------------------------------------------------
int ctkBooleanMapper::valueAsInt() const
{
  Q_D(const ctkBooleanMapper);
  // toInt() yields 0 for a variant that is not a number, so a true value such as "on" reads as 0
  // here.
  return this->value() ? d->TrueValue.toInt() : d->FalseValue.toInt();
}

//-----------------------------------------------------------------------------
QString ctkBooleanMapper::valueAsString() const
{
  Q_D(const ctkBooleanMapper);
  return this->value() ? d->TrueValue.toString() : d->FalseValue.toString();
}

//-----------------------------------------------------------------------------
QVariant ctkBooleanMapper::trueValue() const
{
  Q_D(const ctkBooleanMapper);
  return d->TrueValue;
}

//-----------------------------------------------------------------------------
QVariant ctkBooleanMapper::falseValue() const
{
  Q_D(const ctkBooleanMapper);
  return d->FalseValue;
}

//-----------------------------------------------------------------------------
void ctkBooleanMapper::setTrueValue(const QVariant& trueValue)
{
  Q_D(ctkBooleanMapper);
  if (d->TrueValue == trueValue)
  {
    return;
  }
  d->TrueValue = trueValue;
  // Sent whether the property is now true or false, since only the representation has changed;
  // valueChanged is not emitted.
  this->emitValueAsChanged();
}

//-----------------------------------------------------------------------------
void ctkBooleanMapper::setFalseValue(const QVariant& falseValue)
{
  Q_D(ctkBooleanMapper);
  if (d->FalseValue == falseValue)
  {
    return;
  }
  d->FalseValue = falseValue;
  this->emitValueAsChanged();
}

//-----------------------------------------------------------------------------
void ctkBooleanMapper::setValue(bool value)
{
  Q_D(ctkBooleanMapper);
  if (this->targetObject())
  {
    // Nothing is emitted here: listeners hear of the change only when the target fires the signal
    // given to the constructor.
    this->targetObject()->setProperty(d->PropertyName.constData(), value);
  }
}

//-----------------------------------------------------------------------------
void ctkBooleanMapper::setComplement(bool complement)
{
  this->setValue(!complement);
}

//-----------------------------------------------------------------------------
void ctkBooleanMapper::setValueAsInt(int intValue)
{
  Q_D(ctkBooleanMapper);
  // FalseValue plays no part: with the defaults, 1 sets true, while 0 and 5 both set false.
  this->setValue(QVariant(intValue) == d->TrueValue);
}

//-----------------------------------------------------------------------------
void ctkBooleanMapper::setValueAsString(const QString& stringValue)
{
  Q_D(ctkBooleanMapper);
  this->setValue(stringValue == d->TrueValue.toString());
}

//-----------------------------------------------------------------------------
void ctkBooleanMapper::toggle()
{
  this->setValue(!this->value());
}

//-----------------------------------------------------------------------------
void ctkBooleanMapper::emitValueChanged(bool value)
{
  emit this->valueChanged(value);
  emit this->complementChanged(!value);
}

//-----------------------------------------------------------------------------
void ctkBooleanMapper::emitValueAsChanged()
{
  // Both forms are read back from the target, so it must have updated its property before it emits
  // its change signal.
  emit this->valueAsIntChanged(this->valueAsInt());
  emit this->valueAsStringChanged(this->valueAsString());
}
