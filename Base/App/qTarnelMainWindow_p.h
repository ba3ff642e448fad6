#ifndef qTarnelMainWindow_p_h
#define qTarnelMainWindow_p_h

// Private part of the main window, shared with the application's own main
// window that derives from it.

#include "qTarnelBaseQTAppExport.h"
#include "qTarnelMainWindow.h"
#include "ui_qTarnelMainWindow.h"

#include <qTarnelIO.h>

#include <QIcon>
#include <QList>
#include <QPointer>

class ctkErrorLogWidget;
class qTarnelLayoutManager;
class QToolButton;

class QTARNELBASEQTAPP_EXPORT qTarnelMainWindowPrivate : public Ui_qTarnelMainWindow
{
  Q_DECLARE_PUBLIC(qTarnelMainWindow);

public:
  typedef qTarnelMainWindowPrivate Self;
  explicit qTarnelMainWindowPrivate(qTarnelMainWindow& object);
  virtual ~qTarnelMainWindowPrivate();

  virtual void init();
  virtual void setupUi(QMainWindow* mainWindow);
  virtual void setupStatusBar();
  // The steps of setupUi.
  void setupModuleSelector();
  void setupLayoutManager();
  void setupLayoutMenus(QMainWindow* mainWindow);
  void setupErrorLog();
  void setupPythonConsole();

  virtual void setupRecentlyLoadedMenu(const QList<qTarnelIO::IOProperties>& fileProperties);
  virtual void filterRecentlyLoadedFileProperties();
  /// Lists in \a details the nodes changed since the scene was read; true
  /// when at least one is listed.
  virtual bool isSceneContentModifiedSinceRead(QString& details);
  /// Whether the application may exit.
  virtual bool confirmCloseApplication();
  /// Whether the scene may be closed.
  virtual bool confirmCloseScene();

  void updatePythonConsolePalette();
  void setErrorLogIconHighlighted(bool);
  /// The window on most of the screen and the module panel at its usual width.
  void applyFirstStartGeometry();
  void addFavoriteModule(const QString& moduleName);

  static QList<qTarnelIO::IOProperties> readRecentlyLoadedFiles();
  static void writeRecentlyLoadedFiles(const QList<qTarnelIO::IOProperties>& fileProperties);

  qTarnelMainWindow* q_ptr;

  QDockWidget* PythonConsoleDockWidget = nullptr;
  QAction* PythonConsoleToggleViewAction = nullptr;
  QDockWidget* ErrorLogDockWidget = nullptr;
  QAction* ErrorLogToggleViewAction = nullptr;
  ctkErrorLogWidget* ErrorLogWidget = nullptr;
  QToolButton* ErrorLogToolButton = nullptr;
  QIcon ErrorLogIconHighlighted;
  QIcon ErrorLogIcon;
  bool ErrorLogIconHighlightedFlag = false;
  QToolButton* LayoutButton = nullptr;
  qTarnelModuleSelectorToolBar* ModuleSelectorToolBar = nullptr;
  QStringList FavoriteModules;
  QPointer<qTarnelLayoutManager> LayoutManager;
  QList<qTarnelIO::IOProperties> RecentlyLoadedFileProperties;
  QByteArray DefaultWindowState;
  bool WindowInitialShowCompleted = false;
  /// No stored geometry was restored: the first show sizes the window to the
  /// screen and the module panel to its usual width.
  bool FirstStartGeometry = true;
  bool IsClosing = false;
};

#endif
