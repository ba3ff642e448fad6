#include "qTarnelScriptedUtils.h"

#include "qTarnelCorePythonManager.h"

#include <PythonQt.h>

#include <QDebug>
#include <QDir>
#include <QFileInfo>

//-----------------------------------------------------------------------------
bool qTarnelScriptedUtils::loadSourceAsModule(
  const QString& moduleName, const QString& filePath, PyObject* globalDict, PyObject* localDict)
{
  PythonQt* bridge = PythonQt::self();
  bool success = false;
  if (bridge && (filePath.endsWith(".py") || filePath.endsWith(".pyc")))
  {
    const QString code = QString("import importlib.util;import sys;"
                                 "spec = importlib.util.spec_from_file_location(%2, %1);"
                                 "module = importlib.util.module_from_spec(spec);"
                                 "sys.modules[%2] = module;"
                                 "spec.loader.exec_module(module)")
                           .arg(qTarnelCorePythonManager::toPythonStringLiteral(filePath),
                             qTarnelCorePythonManager::toPythonStringLiteral(moduleName));
    PythonQtObjectPtr result = bridge->runString(code, globalDict, localDict, Py_file_input);
    success = !result.isNull();
  }
  if (!success)
  {
    if (bridge)
    {
      bridge->handleError();
    }
    else
    {
      PyErr_Clear();
    }
    qCritical() << "loadSourceAsModule - Failed to load file" << filePath << " as module" << moduleName << "!";
  }
  return success;
}

//-----------------------------------------------------------------------------
bool qTarnelScriptedUtils::setModuleAttribute(
  const QString& moduleName, const QString& attributeName, PyObject* attributeValue)
{
  if (!attributeValue)
  {
    return false;
  }
  PythonQt* bridge = PythonQt::self();
  if (!bridge)
  {
    return false;
  }
  PythonQtObjectPtr module;
  if (moduleName.isEmpty())
  {
    module = bridge->getMainModule();
  }
  else
  {
    module.setNewRef(PyImport_ImportModule(moduleName.toUtf8().constData()));
  }
  if (module.isNull())
  {
    bridge->handleError();
    return false;
  }
  if (PyObject_SetAttrString(module, attributeName.toUtf8().constData(), attributeValue) != 0)
  {
    bridge->handleError();
    return false;
  }
  return true;
}

//-----------------------------------------------------------------------------
bool qTarnelScriptedUtils::importModulePythonExtensions(
  qTarnelCorePythonManager* pythonManager, const QString& intDir, const QString& modulePath, bool isEmbedded)
{
  Q_UNUSED(intDir);
  if (!pythonManager)
  {
    return false;
  }
  QString folder = QFileInfo(modulePath).absoluteFilePath();
  if (!QFileInfo(folder).isDir())
  {
    folder = QFileInfo(folder).absolutePath();
  }

  // The folder is the current folder for the rest of the call.
  struct CurrentFolderRestorer
  {
    QString Previous = QDir::currentPath();
    ~CurrentFolderRestorer() { QDir::setCurrent(this->Previous); }
  } restorer;
  QDir::setCurrent(folder);

  if (!isEmbedded)
  {
    pythonManager->appendPythonPaths(QStringList() << folder);
  }
  const QString literal = qTarnelCorePythonManager::toPythonStringLiteral(folder);
  pythonManager->executeString(
    QString("from tarnel.util import importVTKClassesFromDirectory;"
            "importVTKClassesFromDirectory(%1, 'tarnel', filematch='vtkTarnel*ModuleLogicPython.*');"
            "importVTKClassesFromDirectory(%1, 'tarnel', filematch='vtkTarnel*ModuleKSDLPython.*');"
            "importVTKClassesFromDirectory(%1, 'tarnel', filematch='vtkTarnel*ModuleKSDLDisplayableManagerPython.*');"
            "importVTKClassesFromDirectory(%1, 'tarnel', filematch='vtkTarnel*ModuleVTKWidgetsPython.*');")
      .arg(literal));
  pythonManager->executeString(QString("from tarnel.util import importQtClassesFromDirectory;"
                                       "importQtClassesFromDirectory(%1, 'tarnel', filematch='qTarnel*PythonQt.*');")
                                 .arg(literal));
  return !pythonManager->pythonErrorOccured();
}
