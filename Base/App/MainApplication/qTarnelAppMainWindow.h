#ifndef qTarnelAppMainWindow_h
#define qTarnelAppMainWindow_h

#include "qTarnelAppExport.h"

#include <qTarnelMainWindow.h>

class qTarnelAppMainWindowPrivate;

/// \brief The application's own main window: the base window with the
/// Help menu (documentation and community pages, the shortcut reference,
/// the about box and the error report dialog), a module panel title bar
/// with the logo, and the window title and icon.
class QTARNELAPP_EXPORT qTarnelAppMainWindow : public qTarnelMainWindow
{
  Q_OBJECT
public:
  typedef qTarnelMainWindow Superclass;
  explicit qTarnelAppMainWindow(QWidget* parent = nullptr);
  ~qTarnelAppMainWindow() override;

public slots:
  void on_HelpKeyboardShortcutsAction_triggered();
  void on_HelpBrowseTutorialsAction_triggered();
  void on_HelpDocumentationAction_triggered();
  void on_HelpQuickStartAction_triggered();
  void on_HelpGetHelpAction_triggered();
  void on_HelpUserInterfaceAction_triggered();
  void on_HelpVisitTarnelForumAction_triggered();
  void on_HelpJoinUsOnLinkedInAction_triggered();
  void on_HelpSearchFeatureRequestsAction_triggered();
  void on_HelpViewLicenseAction_triggered();
  void on_HelpHowToCiteAction_triggered();
  void on_HelpTarnelPublicationsAction_triggered();
  void on_HelpAcknowledgmentsAction_triggered();
  void on_HelpReportBugOrFeatureRequestAction_triggered();
  void on_HelpAboutTarnelAppAction_triggered();

protected:
  /// For further subclasses; they call the private part's init().
  qTarnelAppMainWindow(qTarnelAppMainWindowPrivate* pimpl, QWidget* parent);

private:
  Q_DECLARE_PRIVATE(qTarnelAppMainWindow);
  Q_DISABLE_COPY(qTarnelAppMainWindow);
};

#endif
