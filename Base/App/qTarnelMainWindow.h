#ifndef qTarnelMainWindow_h
#define qTarnelMainWindow_h

#include "qTarnelBaseQTAppExport.h"

#include <ctkErrorLogLevel.h>
#include <qTarnelIO.h>

#include <QMainWindow>
#include <QScopedPointer>

class ctkErrorLogWidget;
class ctkPythonConsole;
class qTarnelMainWindowPrivate;
class qTarnelModuleSelectorToolBar;
class QDockWidget;
class vtkObject;

/// \brief The application's main window.
///
/// The module panel dock on the left, the views of the layout manager in
/// the centre, the error log dock, the Python console (a dock or a window
/// of its own), the tool bars (load/save, module selection, favourite
/// modules, layout, mouse mode, crosshair, extensions), the menu bar and a
/// status bar. It loads and saves data through the IO managers, keeps the
/// recently loaded files, asks before the scene or the application is
/// closed with unsaved changes, chooses layouts, follows the favourite
/// modules and keeps its state across runs.
///
/// Modules find its tool bar menu by the object name "WindowToolBarsMenu".
class QTARNELBASEQTAPP_EXPORT qTarnelMainWindow : public QMainWindow
{
  Q_OBJECT
public:
  typedef QMainWindow Superclass;
  explicit qTarnelMainWindow(QWidget* parent = nullptr);
  ~qTarnelMainWindow() override;

  Q_INVOKABLE qTarnelModuleSelectorToolBar* moduleSelector() const;
  /// Null when Python is disabled.
  Q_INVOKABLE ctkPythonConsole* pythonConsole() const;
  Q_INVOKABLE ctkErrorLogWidget* errorLogWidget() const;
  Q_INVOKABLE QDockWidget* errorLogDockWidget() const;

public slots:
  virtual void setHomeModuleCurrent();
  virtual void restoreToolbars();

  virtual void on_FileFavoriteModulesAction_triggered();
  virtual void on_FileAddDataAction_triggered();
  virtual void on_FileLoadDataAction_triggered();
  virtual void on_FileImportSceneAction_triggered();
  virtual void on_FileLoadSceneAction_triggered();
  virtual void on_FileAddVolumeAction_triggered();
  virtual void on_FileAddTransformAction_triggered();
  virtual void on_FileSaveSceneAction_triggered();
  virtual void on_FileExitAction_triggered();
  virtual void onFileRecentLoadedActionTriggered();
  virtual void on_TDBSaveToDirectoryAction_triggered();
  virtual void on_TDBSaveToKSBAction_triggered();
  virtual void on_FileCloseSceneAction_triggered();
  virtual void on_LoadDICOMAction_triggered();

  virtual void on_EditRecordMacroAction_triggered();
  virtual void on_EditPlayMacroAction_triggered();
  virtual void on_EditUndoAction_triggered();
  virtual void on_EditRedoAction_triggered();

  virtual void on_ModuleHomeAction_triggered();

  virtual void onLayoutActionTriggered(QAction* action);
  virtual void onLayoutCompareActionTriggered(QAction* action);
  virtual void onLayoutCompareGridActionTriggered(QAction* action);
  virtual void setLayout(int);
  virtual void removeAllMaximizedViewNodes();
  virtual void setLayoutNumberOfCompareViewRows(int);
  virtual void setLayoutNumberOfCompareViewColumns(int);

  virtual void onPythonConsoleToggled(bool);
  virtual void onErrorLogToggled(bool);

  virtual void on_WindowToolbarsResetToDefaultAction_triggered();
  virtual void on_EditApplicationSettingsAction_triggered();
  virtual void on_CutAction_triggered();
  virtual void on_CopyAction_triggered();
  virtual void on_PasteAction_triggered();
  virtual void on_ViewExtensionsManagerAction_triggered();
  virtual void on_ShowStatusBarAction_triggered(bool);

  /// Stores the geometry, window state and layout when \a force or
  /// "MainWindow/RestoreGeometry" asks for it; writes the recent files in
  /// every case.
  virtual void saveGUIState(bool force = false);
  virtual void restoreGUIState(bool force = false);

  virtual void addFileToRecentFiles(qTarnelIO::IOProperties fileProperties);

  virtual void on_FavoriteModulesChanged();

signals:
  /// Emitted once, at the end of the first show.
  void initialWindowShown();

protected slots:
  virtual void onModuleLoaded(QString moduleName);
  virtual void onModuleAboutToBeUnloaded(QString moduleName);
  virtual void onNewFileLoaded(qTarnelIO::IOProperties fileProperties);
  virtual void onFileSaved(qTarnelIO::IOProperties fileProperties);
  /// Does nothing.
  virtual void onKSDLSceneModified(vtkObject*);
  virtual void onLayoutChanged(int);
  virtual void onWarningsOrErrorsOccurred(ctkErrorLogLevel::LogLevel logLevel);
  void setExtensionUpdatesAvailable(bool updateAvailable);
  virtual void onPythonConsoleUserInput(QString);
  virtual void onErrorLogDockWidgetAreaChanged(Qt::DockWidgetArea);
  void onUserViewedErrorLog();

protected:
  /// For subclasses with their own private part; they call its init().
  qTarnelMainWindow(qTarnelMainWindowPrivate* pimpl, QWidget* parent);

  virtual void setupMenuActions();
  virtual void pythonConsoleInitialDisplay();
  virtual void disclaimer();

  bool eventFilter(QObject* object, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

  QScopedPointer<qTarnelMainWindowPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelMainWindow);
  Q_DISABLE_COPY(qTarnelMainWindow);
};

#endif
