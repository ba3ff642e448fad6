/*
 * Adds a tool bar to the main window first and restores the saved window state last, because
 * QMainWindow::restoreState() can only place tool bars the window already has.
 */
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
  // Only the first menu of that name gets the action; without one, the tool bar is still added.
  for (QMenu* menu : mainWindow->findChildren<QMenu*>())
  {
    if (menu->objectName() == "WindowToolBarsMenu")
    {
      menu->addAction(toolBar->toggleViewAction());
      break;
    }
  }
  // The application's settings object: a new one would read the settings
  // file again for each module's tool bar.
  QSettings* settings = app->userSettings();
  // An unset value counts as false and leaves the tool bar on its new row.
  if (settings && settings->value("MainWindow/RestoreGeometry", false).toBool())
  {
    mainWindow->restoreState(settings->value("MainWindow/windowState").toByteArray());
  }
  return true;
}
