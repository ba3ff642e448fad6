/*
 * Private half of the application's main window, which extends the base class's set-up with the
 * Help actions, window title, icon and module panel title bar.
 */
#ifndef qTarnelAppMainWindow_p_h
#define qTarnelAppMainWindow_p_h

#include "qTarnelAppMainWindow.h"

#include <qTarnelMainWindow_p.h>

class QTARNELAPP_EXPORT qTarnelAppMainWindowPrivate : public qTarnelMainWindowPrivate
{
  Q_DECLARE_PUBLIC(qTarnelAppMainWindow);

public:
  typedef qTarnelMainWindowPrivate Superclass;
  explicit qTarnelAppMainWindowPrivate(qTarnelAppMainWindow& object);
  ~qTarnelAppMainWindowPrivate() override;

  void init() override;
  void setupUi(QMainWindow* mainWindow) override;
};

#endif
