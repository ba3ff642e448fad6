#ifndef ctkBooleanMapper_h
#define ctkBooleanMapper_h

#include "CTKCoreExport.h"

#include <QObject>
#include <QScopedPointer>
#include <QVariant>

class ctkBooleanMapperPrivate;

/// \brief Presents a boolean property of an object in other forms, so that
/// it can be stored or bound as an integer or a text.
///
/// The mapper is a child of the target object and follows the property
/// through the target's change signal. valueAsInt and valueAsString give
/// trueValue or falseValue (by default 1/0 and "true"/"false"); writing them
/// sets the property to true exactly when the written value equals
/// trueValue. complement is the negated value.
class CTKCORE_EXPORT ctkBooleanMapper : public QObject
{
  Q_OBJECT
  Q_PROPERTY(QByteArray propertyName READ propertyName CONSTANT)
  Q_PROPERTY(bool value READ value WRITE setValue NOTIFY valueChanged STORED false)
  Q_PROPERTY(bool complement READ complement WRITE setComplement NOTIFY complementChanged STORED false)
  Q_PROPERTY(int valueAsInt READ valueAsInt WRITE setValueAsInt NOTIFY valueAsIntChanged STORED false)
  Q_PROPERTY(QString valueAsString READ valueAsString WRITE setValueAsString NOTIFY valueAsStringChanged STORED false)
  Q_PROPERTY(QVariant trueValue READ trueValue WRITE setTrueValue)
  Q_PROPERTY(QVariant falseValue READ falseValue WRITE setFalseValue)

public:
  /// Maps the boolean property \a propertyName of \a targetObject, whose
  /// changes \a valueSignal (a SIGNAL() text, e.g. SIGNAL(toggled(bool)))
  /// announces. The target must not be null.
  ctkBooleanMapper(QObject* targetObject, const QByteArray& propertyName, const char* valueSignal);
  ~ctkBooleanMapper() override;

  QByteArray propertyName() const;
  QObject* targetObject() const;

  bool value() const;
  bool complement() const;
  int valueAsInt() const;
  QString valueAsString() const;

  QVariant trueValue() const;
  QVariant falseValue() const;
  void setTrueValue(const QVariant& value);
  void setFalseValue(const QVariant& value);

public Q_SLOTS:
  void setValue(bool value);
  void setComplement(bool complement);
  void setValueAsInt(int value);
  void setValueAsString(const QString& value);
  void toggle();

Q_SIGNALS:
  void valueChanged(bool value);
  void complementChanged(bool complement);
  void valueAsIntChanged(int value);
  void valueAsStringChanged(const QString& value);

protected Q_SLOTS:
  void emitValueChanged(bool value);
  void emitValueAsChanged();

protected:
  QScopedPointer<ctkBooleanMapperPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkBooleanMapper);
  Q_DISABLE_COPY(ctkBooleanMapper);
};

#endif
