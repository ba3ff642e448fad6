/*
 * Gives known, easily checked results for values passed between Python and Qt: text, numbers,
 * lists, maps, objects and raw Python objects. Most methods compute a result from their arguments
 * alone, while the setValue overloads record which of them ran in LastOverload. Constructors and
 * destructors keep a count of live instances per class, so a caller can tell whether an object was
 * really destroyed. Objects made by makeChild and makeChildren belong to this object, whereas
 * madeNamed returns one without a parent.
 */
#include "PythonQtPythonInclude.h"

#include "PythonBridgeTestObject.h"

#include "PythonQtConv.h"

#include <QWidget>

#include <algorithm>

// Constructors and destructors adjust these with plain increments, so they aren't protected
// against concurrent use. Objects of derived classes are counted too, through the base
// constructor.
int PythonBridgeTestObject::Instances = 0;
int PythonBridgeTestWidget::Instances = 0;

PythonBridgeTestWidget::PythonBridgeTestWidget(QWidget* parent)
  : QWidget(parent)
{
  ++Instances;
}

PythonBridgeTestWidget::~PythonBridgeTestWidget()
{
  --Instances;
}

PythonBridgeTestObject::PythonBridgeTestObject(QObject* parent)
  : QObject(parent)
{
  ++Instances;
}

// No parent is passed to QObject here, so no parent will delete the object.
PythonBridgeTestObject::PythonBridgeTestObject(const QString& name, int count)
  : Name(name)
  , Count(count)
{
  ++Instances;
}

PythonBridgeTestObject::~PythonBridgeTestObject()
{
  --Instances;
}

PyObject* PythonBridgeTestObject::makePair(int first, const QString& second) const
{
  // The "N" format hands the string's reference over to the tuple; "O" would add another reference
  // and leak the string.
  return Py_BuildValue("(iN)", first, PythonQtConv::QStringToPyObject(second));
}

int PythonBridgeTestObject::tupleSize(PyObject* object) const
{
  // An empty tuple gives 0, so -1 is left to mean "not a tuple". The check reads the object's
  // type, so the pointer must not be null.
  return PyTuple_Check(object) ? static_cast<int>(PyTuple_Size(object)) : -1;
}

QString PythonBridgeTestObject::concat(const QString& text, int number) const
{
  return text + QString::number(number);
}

QStringList PythonBridgeTestObject::reversed(const QStringList& list) const
{
  QStringList result = list;
  // The non-const begin() detaches the shared copy, which leaves the caller's list unchanged.
  std::reverse(result.begin(), result.end());
  return result;
}

QVariantMap PythonBridgeTestObject::merged(const QVariantMap& first, const QVariantMap& second) const
{
  QVariantMap result = first;
  for (auto it = second.constBegin(); it != second.constEnd(); ++it)
  {
    // On a shared key the second map wins: {a:1, b:2} merged with {b:3} gives {a:1, b:3}.
    result.insert(it.key(), it.value());
  }
  return result;
}

QVariantList PythonBridgeTestObject::doubled(const QVariantList& list) const
{
  // Repeats the sequence rather than doubling its values: [1, 2] becomes [1, 2, 1, 2].
  return list + list;
}

QObject* PythonBridgeTestObject::makeChild(const QString& name)
{
  QObject* child = new QObject(this);
  child->setObjectName(name);
  return child;
}

QString PythonBridgeTestObject::objectNameOf(QObject* object) const
{
  // The marker keeps a null pointer distinct from an object whose name is empty.
  return object ? object->objectName() : QString("<null>");
}

QString PythonBridgeTestObject::widgetTitle(QWidget* widget) const
{
  return widget ? widget->windowTitle() : QString("<null>");
}

void PythonBridgeTestObject::setValue(int value)
{
  // The prefix identifies the overload even when the digits match: 2 records "int:2" and 2.0
  // records "double:2".
  this->LastOverload = QString("int:%1").arg(value);
}

void PythonBridgeTestObject::setValue(const QString& value)
{
  this->LastOverload = QString("QString:%1").arg(value);
}

void PythonBridgeTestObject::setValue(double value)
{
  this->LastOverload = QString("double:%1").arg(value);
}

//-----------------------------------------------------------------------------
QList<double> PythonBridgeTestObject::scaledList(const QList<double>& values, double factor) const
{
  QList<double> scaled;
  for (double value : values)
  {
    scaled << value * factor;
  }
  return scaled;
}

//-----------------------------------------------------------------------------
QList<vtkIdType> PythonBridgeTestObject::idsPlusOne(const QList<vtkIdType>& ids) const
{
  QList<vtkIdType> next;
  for (vtkIdType id : ids)
  {
    next << id + 1;
  }
  return next;
}

//-----------------------------------------------------------------------------
QVector<int> PythonBridgeTestObject::reversedVector(const QVector<int>& values) const
{
  return QVector<int>(values.rbegin(), values.rend());
}

//-----------------------------------------------------------------------------
std::vector<float> PythonBridgeTestObject::halved(const std::vector<float>& values) const
{
  std::vector<float> result;
  for (float value : values)
  {
    result.push_back(value / 2.0f);
  }
  return result;
}

//-----------------------------------------------------------------------------
QList<QObject*> PythonBridgeTestObject::makeChildren(const QStringList& names)
{
  QList<QObject*> children;
  for (const QString& name : names)
  {
    children << this->makeChild(name);
  }
  return children;
}

//-----------------------------------------------------------------------------
QStringList PythonBridgeTestObject::namesOf(const QList<QObject*>& objects) const
{
  QStringList names;
  for (QObject* object : objects)
  {
    // The parentheses are needed because << binds tighter than ?:. Null entries still add a
    // marker, so names stay aligned with the objects.
    names << (object ? object->objectName() : QString("<null>"));
  }
  return names;
}

//-----------------------------------------------------------------------------
std::string PythonBridgeTestObject::upperText(const std::string& text) const
{
  // The bytes are read as UTF-8 and uppercased as Unicode, so the result can differ in length from
  // the input.
  return QString::fromStdString(text).toUpper().toStdString();
}

//-----------------------------------------------------------------------------
QString PythonBridgeTestObject::joined(const QStringList& parts, const QString& separator)
{
  return parts.join(separator);
}

//-----------------------------------------------------------------------------
PythonBridgeTestObject* PythonBridgeTestObject::madeNamed(const QString& name)
{
  return new PythonBridgeTestObject(name, 0);
}

//-----------------------------------------------------------------------------
QStringList PythonBridgeTestObject::sortedNames(const QStringList& names, bool descending)
{
  QStringList sorted = names;
  // Comparison is case-sensitive by character code: [b, a, C] sorts to [C, a, b], or [b, a, C]
  // when descending.
  std::sort(sorted.begin(), sorted.end());
  if (descending)
  {
    std::reverse(sorted.begin(), sorted.end());
  }
  return sorted;
}
