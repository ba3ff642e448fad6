#ifndef qTarnelLayoutManager_h
#define qTarnelLayoutManager_h

#include "qTarnelBaseQTGUIExport.h"

#include <qKSDLLayoutManager.h>

class qTarnelLayoutManagerPrivate;

/// \brief The layout manager of the main window's views.
///
/// Everything about layouts, viewports, views and the scene is the scene
/// layout manager's; this class adds the channel through which any module
/// asks the main window to show a module (setCurrentModule() emits
/// selectModule(), which the main window routes to its module selector),
/// and keeps the folder of the Python displayable managers. The main window
/// makes one on its central frame and gives it to the application
/// (qTarnelApplication::setLayoutManager()); other code reaches it through
/// qTarnelApplication::layoutManager().
class QTARNELBASEQTGUI_EXPORT qTarnelLayoutManager : public qKSDLLayoutManager
{
  Q_OBJECT
public:
  typedef qKSDLLayoutManager Superclass;
  /// The manager is a child of \a viewport, whose views it lays out.
  explicit qTarnelLayoutManager(QWidget* viewport);
  ~qTarnelLayoutManager() override;

  /// Emits selectModule(moduleName); whether such a module exists is up to
  /// whoever listens.
  void setCurrentModule(const QString& moduleName);

  /// Records the folder of the Python displayable managers (nothing while
  /// Python is disabled).
  Q_INVOKABLE void setScriptedDisplayableManagerDirectory(const QString& scriptedDisplayableManagerDirectory);

signals:
  void selectModule(const QString& moduleName);

private:
  Q_DECLARE_PRIVATE(qTarnelLayoutManager);
  Q_DISABLE_COPY(qTarnelLayoutManager);
};

#endif
