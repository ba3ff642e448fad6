// The widget maker that qTarnelWebEngineLoader finds in this library once it
// has loaded it: the application makes its web engine widgets through it and
// does not link this library.

#include "qTarnelBaseQTGUIWebEngineExport.h"
#include "qTarnelExtensionsManagerDialog.h"
#include "qTarnelExtensionsManagerWidget.h"
#include "qTarnelExtensionsServerWidget.h"
#include "qTarnelWebWidget.h"

#include <QWebEngineView>

#include <cstring>

extern "C" QTARNELBASEQTGUIWEBENGINE_EXPORT QWidget* qTarnelBaseQTGUIWebEngineCreateWidget(const char* className,
  QWidget* parent)
{
  if (!className)
  {
    return nullptr;
  }
  if (!std::strcmp(className, "QWebEngineView"))
  {
    return new QWebEngineView(parent);
  }
  if (!std::strcmp(className, "qTarnelWebWidget"))
  {
    return new qTarnelWebWidget(parent);
  }
  if (!std::strcmp(className, "qTarnelExtensionsServerWidget"))
  {
    return new qTarnelExtensionsServerWidget(parent);
  }
  if (!std::strcmp(className, "qTarnelExtensionsManagerWidget"))
  {
    return new qTarnelExtensionsManagerWidget(parent);
  }
  if (!std::strcmp(className, "qTarnelExtensionsManagerDialog"))
  {
    return new qTarnelExtensionsManagerDialog(parent);
  }
  return nullptr;
}
