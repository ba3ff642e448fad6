/*
 * Gives compiled-in modules a do-nothing setup() and a private object without members.
 */
#include "qTarnelCoreModule.h"

class qTarnelCoreModulePrivate
{
};

qTarnelCoreModule::qTarnelCoreModule(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelCoreModulePrivate)
{
}

qTarnelCoreModule::~qTarnelCoreModule() = default;

void qTarnelCoreModule::setup() {}
