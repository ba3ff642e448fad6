#include "qTarnelCorePythonManager.h"

class qTarnelCorePythonManagerPrivate
{
public:
  bool SystemExitExceptionHandlerEnabled = false;
};

qTarnelCorePythonManager::qTarnelCorePythonManager(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelCorePythonManagerPrivate)
{
}

qTarnelCorePythonManager::~qTarnelCorePythonManager() = default;

QString qTarnelCorePythonManager::toPythonStringLiteral(QString text)
{
  text.replace("\\", "\\\\");
  text.replace("'", "\\'");
  return "'" + text + "'";
}

bool qTarnelCorePythonManager::isPythonInitialized() const
{
  return false;
}

bool qTarnelCorePythonManager::pythonErrorOccured() const
{
  return false;
}

QVariant qTarnelCorePythonManager::executeString(const QString& code)
{
  Q_UNUSED(code);
  return QVariant();
}

void qTarnelCorePythonManager::executeFile(const QString& filePath)
{
  Q_UNUSED(filePath);
}

void* qTarnelCorePythonManager::mainContext()
{
  return nullptr;
}

void qTarnelCorePythonManager::setSystemExitExceptionHandlerEnabled(bool enable)
{
  Q_D(qTarnelCorePythonManager);
  d->SystemExitExceptionHandlerEnabled = enable;
}

bool qTarnelCorePythonManager::systemExitExceptionHandlerEnabled() const
{
  Q_D(const qTarnelCorePythonManager);
  return d->SystemExitExceptionHandlerEnabled;
}
