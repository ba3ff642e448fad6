#include "PythonQtPythonInclude.h"

#include "PythonBridgeTestObject.h"

#include "PythonQtConv.h"

#include <QWidget>

#include <algorithm>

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
  return Py_BuildValue("(iN)", first, PythonQtConv::QStringToPyObject(second));
}

int PythonBridgeTestObject::tupleSize(PyObject* object) const
{
  return PyTuple_Check(object) ? static_cast<int>(PyTuple_Size(object)) : -1;
}

QString PythonBridgeTestObject::concat(const QString& text, int number) const
{
  return text + QString::number(number);
}

QStringList PythonBridgeTestObject::reversed(const QStringList& list) const
{
  QStringList result = list;
  std::reverse(result.begin(), result.end());
  return result;
}

QVariantMap PythonBridgeTestObject::merged(const QVariantMap& first, const QVariantMap& second) const
{
  QVariantMap result = first;
  for (auto it = second.constBegin(); it != second.constEnd(); ++it)
  {
    result.insert(it.key(), it.value());
  }
  return result;
}

QVariantList PythonBridgeTestObject::doubled(const QVariantList& list) const
{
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
  return object ? object->objectName() : QString("<null>");
}

QString PythonBridgeTestObject::widgetTitle(QWidget* widget) const
{
  return widget ? widget->windowTitle() : QString("<null>");
}

void PythonBridgeTestObject::setValue(int value)
{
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
