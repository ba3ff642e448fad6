#include "qTarnelModuleManager.h"

class qTarnelModuleManagerPrivate
{
public:
};

qTarnelModuleManager::qTarnelModuleManager(QObject* newParent)
  : Superclass(newParent)
  , d_ptr(new qTarnelModuleManagerPrivate)
{
}

qTarnelModuleManager::~qTarnelModuleManager() = default;
