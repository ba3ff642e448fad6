#include "qTarnelWebEngineLoader.h"

#include <QByteArray>
#include <QDebug>
#include <QFileInfo>
#include <QLibrary>
#include <QWidget>

#include <dlfcn.h>

namespace
{
typedef QWidget* (*CreateWidgetFunction)(const char* className, QWidget* parent);

const char CreateWidgetSymbol[] = "qTarnelBaseQTGUIWebEngineCreateWidget";

QLibrary& library()
{
  static QLibrary theLibrary;
  return theLibrary;
}

CreateWidgetFunction createFunction()
{
  static CreateWidgetFunction function = nullptr;
  if (!function)
  {
    QLibrary& lib = library();
    if (!lib.isLoaded())
    {
      lib.setFileName(qTarnelWebEngineLoader::libraryPath());
      if (!lib.load())
      {
        qWarning().noquote() << "qTarnelWebEngineLoader: cannot load" << lib.fileName() << ":" << lib.errorString();
        return nullptr;
      }
    }
    function = reinterpret_cast<CreateWidgetFunction>(lib.resolve(CreateWidgetSymbol));
    if (!function)
    {
      qWarning().noquote() << "qTarnelWebEngineLoader:" << lib.fileName() << "has no" << CreateWidgetSymbol;
    }
  }
  return function;
}
} // namespace

QString qTarnelWebEngineLoader::libraryPath()
{
  QString folder;
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(&qTarnelWebEngineLoader::libraryPath), &info) && info.dli_fname)
  {
    folder = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
  }
  return folder.isEmpty() ? QString(TARNEL_WEBENGINE_LIBRARY) : folder + "/" TARNEL_WEBENGINE_LIBRARY;
}

bool qTarnelWebEngineLoader::load()
{
  return createFunction() != nullptr;
}

bool qTarnelWebEngineLoader::isLoaded()
{
  void* handle = dlopen(libraryPath().toLocal8Bit().constData(), RTLD_LAZY | RTLD_NOLOAD);
  if (handle)
  {
    dlclose(handle);
    return true;
  }
  return false;
}

QWidget* qTarnelWebEngineLoader::createWidget(const QString& className, QWidget* parent)
{
  CreateWidgetFunction function = createFunction();
  if (!function)
  {
    return nullptr;
  }
  QWidget* widget = function(className.toLatin1().constData(), parent);
  if (!widget)
  {
    qWarning().noquote() << "qTarnelWebEngineLoader: no widget class" << className << "in" << library().fileName();
  }
  return widget;
}
