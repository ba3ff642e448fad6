/*
 * Opens the web engine library at run time, finds its widget-making function by name and passes
 * widget requests on to it. Loading and creating both go through createFunction(), which keeps the
 * function once found.
 */
#include "qTarnelWebEngineLoader.h"

#include <QByteArray>
#include <QDebug>
#include <QWidget>

#include <tarnelLibraryLoader.h>

namespace
{
// Must match the signature of the exported factory function: the symbol is cast to this type with
// no check.
typedef QWidget* (*CreateWidgetFunction)(const char* className, QWidget* parent);

const char CreateWidgetSymbol[] = "qTarnelBaseQTGUIWebEngineCreateWidget";

CreateWidgetFunction createFunction()
{
  // Set on success only, so after a failed load the next call tries again and warns again.
  static CreateWidgetFunction function = nullptr;
  if (!function)
  {
    const std::string path = qTarnelWebEngineLoader::libraryPath().toStdString();
    std::string error;
    void* handle = tarnel::OpenLibrary(path, &error);
    void* symbol = handle ? tarnel::LibrarySymbol(handle, path, CreateWidgetSymbol, &error) : nullptr;
    if (!symbol)
    {
      qWarning().noquote() << "qTarnelWebEngineLoader:" << QString::fromStdString(error);
      return nullptr;
    }
    function = reinterpret_cast<CreateWidgetFunction>(symbol);
  }
  return function;
}
} // namespace

QString qTarnelWebEngineLoader::libraryPath()
{
  // The address of this very function tells which library file the code runs from.
  const QString folder =
    QString::fromStdString(tarnel::FolderOfCodeAt(reinterpret_cast<void*>(&qTarnelWebEngineLoader::libraryPath)));
  return folder.isEmpty() ? QString(TARNEL_WEBENGINE_LIBRARY) : folder + "/" TARNEL_WEBENGINE_LIBRARY;
}

bool qTarnelWebEngineLoader::load()
{
  return createFunction() != nullptr;
}

bool qTarnelWebEngineLoader::isLoaded()
{
  return tarnel::IsLibraryLoaded(libraryPath().toStdString());
}

QWidget* qTarnelWebEngineLoader::createWidget(const QString& className, QWidget* parent)
{
  CreateWidgetFunction function = createFunction();
  if (!function)
  {
    return nullptr;
  }
  // The Latin-1 temporary lives until the call returns.
  QWidget* widget = function(className.toLatin1().constData(), parent);
  if (!widget)
  {
    qWarning().noquote() << "qTarnelWebEngineLoader: no widget class" << className << "in" << libraryPath();
  }
  return widget;
}
