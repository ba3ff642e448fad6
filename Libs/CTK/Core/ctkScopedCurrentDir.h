#ifndef ctkScopedCurrentDir_h
#define ctkScopedCurrentDir_h

#include "CTKCoreExport.h"

#include <QScopedPointer>
#include <QString>

class ctkScopedCurrentDirPrivate;

/// Makes a folder the process's current directory for the lifetime of the
/// object and restores the previous one when it is destroyed. When the folder
/// cannot be entered, a warning is written and the current directory stays.
class CTKCORE_EXPORT ctkScopedCurrentDir
{
public:
  explicit ctkScopedCurrentDir(const QString& path);
  ~ctkScopedCurrentDir();

  /// The folder that is current now.
  QString currentPath() const;

protected:
  QScopedPointer<ctkScopedCurrentDirPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkScopedCurrentDir);
  Q_DISABLE_COPY(ctkScopedCurrentDir);
};

#endif
