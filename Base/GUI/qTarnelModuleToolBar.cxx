#include "qTarnelModuleToolBar.h"

#include "qTarnelApplication.h"

#include <QMainWindow>
#include <QMenu>
#include <QSettings>
#include <QToolBar>

//-----------------------------------------------------------------------------
bool qTarnelModuleToolBar::addToMainWindow(QToolBar* toolBar)
{
  qTarnelApplication* app = qTarnelApplication::application();
  QMainWindow* mainWindow = app ? app->mainWindow() : nullptr;
  if (!mainWindow || !toolBar)
  {
    return false;
  }
  mainWindow->addToolBarBreak(Qt::TopToolBarArea);
  mainWindow->addToolBar(Qt::TopToolBarArea, toolBar);
  for (QMenu* menu : mainWindow->findChildren<QMenu*>())
  {
    if (menu->objectName() == "WindowToolBarsMenu")
    {
      menu->addAction(toolBar->toggleViewAction());
      break;
    }
  }
  QSettings settings;
  settings.beginGroup("MainWindow");
  if (settings.value("RestoreGeometry", false).toBool())
  {
    mainWindow->restoreState(settings.value("windowState").toByteArray());
  }
  settings.endGroup();
  return true;
}
