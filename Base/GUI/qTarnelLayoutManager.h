#ifndef qTarnelLayoutManager_h
#define qTarnelLayoutManager_h

#include "qTarnelBaseQTGUIExport.h"

#include <qKSDLLayoutManager.h>

/// \brief The application's layout manager: the scene's layout manager of
/// the main window's views, given to the application with
/// qTarnelApplication::setLayoutManager().
class QTARNELBASEQTGUI_EXPORT qTarnelLayoutManager : public qKSDLLayoutManager
{
  Q_OBJECT
public:
  typedef qKSDLLayoutManager Superclass;
  explicit qTarnelLayoutManager(QWidget* viewport, QObject* parent = nullptr);
  ~qTarnelLayoutManager() override;
};

#endif
