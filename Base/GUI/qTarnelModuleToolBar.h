#ifndef qTarnelModuleToolBar_h
#define qTarnelModuleToolBar_h

#include "qTarnelBaseQTGUIExport.h"

class QToolBar;

/// \brief Puts a module's tool bar into the main window: on a new row of the
/// top tool bar area, its toggle action in the "WindowToolBarsMenu" menu, and
/// the window's saved state restored (settings "MainWindow/windowState", when
/// "MainWindow/RestoreGeometry" is true) so that the tool bar comes back where
/// the user left it. The main window owns the tool bar from then on.
class QTARNELBASEQTGUI_EXPORT qTarnelModuleToolBar
{
public:
  /// False, with nothing changed, when the application has no main window.
  static bool addToMainWindow(QToolBar* toolBar);
};

#endif
