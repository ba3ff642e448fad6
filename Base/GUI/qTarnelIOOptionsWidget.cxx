/*
 * Keeps a reader's or writer's options in the property map of the shared options private and tells
 * listeners when their validity flips. The file name setters edit the map and then call
 * updateValid(), which compares the flag before and after the base class refreshes it.
 */
#include "qTarnelIOOptionsWidget.h"

#include <qTarnelIOOptions_p.h>

//-----------------------------------------------------------------------------
qTarnelIOOptionsWidget::qTarnelIOOptionsWidget(QWidget* parent)
  : qTarnelIOOptionsWidget(new qTarnelIOOptionsPrivate, parent)
{
}

qTarnelIOOptionsWidget::qTarnelIOOptionsWidget(qTarnelIOOptionsPrivate* pimpl, QWidget* parent)
  : qTarnelWidget(parent)
  , qTarnelIOOptions(pimpl)
{
}

qTarnelIOOptionsWidget::~qTarnelIOOptionsWidget() = default;

qTarnelIO::IOProperties& qTarnelIOOptionsWidget::mutableProperties()
{
  // The qualified call selects the private object given to qTarnelIOOptions in the constructor.
  return this->qTarnelIOOptions::d_func()->Properties;
}

bool qTarnelIOOptionsWidget::isValid() const
{
  const qTarnelIO::IOProperties& properties = this->properties();
  return properties.contains("fileName") || properties.contains("fileNames");
}

void qTarnelIOOptionsWidget::updateGUI(const qTarnelIO::IOProperties& ioProperties)
{
  Q_UNUSED(ioProperties);
}

void qTarnelIOOptionsWidget::updateValid()
{
  // Read before the refresh so that only a flip is signalled: replacing one file name with another
  // keeps the flag true and emits nothing.
  const bool wasValid = this->validFlag();
  this->qTarnelIOOptions::updateValid();
  const bool valid = this->validFlag();
  if (valid != wasValid)
  {
    emit this->validChanged(valid);
  }
}

void qTarnelIOOptionsWidget::setFileName(const QString& fileName)
{
  qTarnelIO::IOProperties& properties = this->mutableProperties();
  if (fileName.isEmpty())
  {
    // The key has to go, since isValid() tests only for its presence and would accept an empty
    // string.
    properties.remove("fileName");
  }
  else
  {
    properties["fileName"] = fileName;
  }
  properties.remove("fileNames");
  this->updateValid();
}

void qTarnelIOOptionsWidget::setFileNames(const QStringList& fileNames)
{
  this->mutableProperties()["fileName"] = fileNames;
  this->updateValid();
}
