/*
 * Adds two small services to the scene layout manager: a signal that asks for a module to be
 * shown, and a stored folder for Python displayable managers. Neither acts on views here, as the
 * first only emits and the second only records.
 */
#include "qTarnelLayoutManager.h"
#include "qTarnelLayoutManager_p.h"

#include <qTarnelCoreApplication.h>

#include <QWidget>

qTarnelLayoutManagerPrivate::qTarnelLayoutManagerPrivate(qTarnelLayoutManager& object)
  : qKSDLLayoutManagerPrivate(object)
{
}

qTarnelLayoutManagerPrivate::~qTarnelLayoutManagerPrivate() = default;

//-----------------------------------------------------------------------------
qTarnelLayoutManager::qTarnelLayoutManager(QWidget* viewport)
  : Superclass(new qTarnelLayoutManagerPrivate(*this), viewport, viewport)
{
  // Scripts reach the manager through qTarnelApplication::layoutManager().
  qRegisterMetaType<qTarnelLayoutManager*>("qTarnelLayoutManager*");
}

qTarnelLayoutManager::~qTarnelLayoutManager() = default;

void qTarnelLayoutManager::setCurrentModule(const QString& moduleName)
{
  emit this->selectModule(moduleName);
}

void qTarnelLayoutManager::setScriptedDisplayableManagerDirectory(const QString& scriptedDisplayableManagerDirectory)
{
  Q_D(qTarnelLayoutManager);
  // With Python disabled the call returns before storing, so the folder keeps its earlier value,
  // which is empty if none was set.
  if (qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_PythonDisabled))
  {
    return;
  }
  d->ScriptedDisplayableManagerDirectory = scriptedDisplayableManagerDirectory;
}
