#include "ctkScopedCurrentDir.h"

#include <QDir>
#include <QtDebug>

//-----------------------------------------------------------------------------
class ctkScopedCurrentDirPrivate
{
public:
  QString SavedCurrentPath;
};

//-----------------------------------------------------------------------------
ctkScopedCurrentDir::ctkScopedCurrentDir(const QString& path)
  : d_ptr(new ctkScopedCurrentDirPrivate)
{
  Q_D(ctkScopedCurrentDir);
  d->SavedCurrentPath = QDir::currentPath();
  if (!QDir::setCurrent(path))
  {
    qWarning() << "ctkScopedCurrentDir::ctkScopedCurrentDir(const QString&) failed: cannot enter" << path;
  }
}

//-----------------------------------------------------------------------------
ctkScopedCurrentDir::~ctkScopedCurrentDir()
{
  Q_D(ctkScopedCurrentDir);
  if (!QDir::setCurrent(d->SavedCurrentPath))
  {
    qWarning() << "ctkScopedCurrentDir::~ctkScopedCurrentDir() failed: cannot go back to" << d->SavedCurrentPath;
  }
}

//-----------------------------------------------------------------------------
QString ctkScopedCurrentDir::currentPath() const
{
  return QDir::currentPath();
}
