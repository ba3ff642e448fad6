#ifndef __qTarnelModuleManager_h
#define __qTarnelModuleManager_h

#include "qTarnelBaseQTCoreExport.h"

#include <QObject>
#include <QScopedPointer>

class qTarnelModuleManagerPrivate;

/// \brief Owner of the module framework of the application.
///
/// The core application creates one manager at start-up and releases it first
/// when it goes. The module factory manager, module registration, discovery
/// and loading are attached to this class by the module framework.
class QTARNELBASEQTCORE_EXPORT qTarnelModuleManager : public QObject
{
  Q_OBJECT
public:
  typedef QObject Superclass;
  explicit qTarnelModuleManager(QObject* newParent = nullptr);
  ~qTarnelModuleManager() override;

protected:
  QScopedPointer<qTarnelModuleManagerPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelModuleManager);
  Q_DISABLE_COPY(qTarnelModuleManager);
};

#endif
