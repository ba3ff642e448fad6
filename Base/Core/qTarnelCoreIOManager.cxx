#include "qTarnelCoreIOManager.h"

#include <vtkKSDLMessageCollection.h>

#include <QDebug>
#include <QFileInfo>

class qTarnelCoreIOManagerPrivate
{
public:
  int DefaultMaximumFileNameLength = 1000;
};

qTarnelCoreIOManager::qTarnelCoreIOManager(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelCoreIOManagerPrivate)
{
}

qTarnelCoreIOManager::~qTarnelCoreIOManager() = default;

int qTarnelCoreIOManager::defaultMaximumFileNameLength() const
{
  Q_D(const qTarnelCoreIOManager);
  return d->DefaultMaximumFileNameLength;
}

void qTarnelCoreIOManager::setDefaultMaximumFileNameLength(int length)
{
  Q_D(qTarnelCoreIOManager);
  d->DefaultMaximumFileNameLength = length;
}

qTarnelCoreIOManager::IOFileType qTarnelCoreIOManager::fileType(const QString& fileName) const
{
  Q_UNUSED(fileName);
  return QString("NoFile");
}

bool qTarnelCoreIOManager::loadNodes(const IOFileType& fileType, const IOProperties& properties,
  vtkCollection* loadedNodes, vtkKSDLMessageCollection* userMessages)
{
  Q_UNUSED(loadedNodes);
  const QString fileName = properties.value("fileName").toString();
  qWarning() << Q_FUNC_INFO << "failed: no reader for" << fileName << "of type" << fileType;
  if (userMessages)
  {
    userMessages->AddError(tr("%1 load failed.").arg(fileName).toStdString());
  }
  return false;
}
