#ifndef qTarnelActionsDialog_h
#define qTarnelActionsDialog_h

#include "qTarnelBaseQTGUIExport.h"

#include <QDialog>
#include <QList>

class QAction;
class qTarnelActionsDialogPrivate;

/// \brief Lists the application's actions with their keyboard shortcuts,
/// grouped under titles ("Shortcuts" tab), and shows the documentation page
/// about mouse and keyboard shortcuts ("More..." tab). The main window fills
/// it with its action groups.
class QTARNELBASEQTGUI_EXPORT qTarnelActionsDialog : public QDialog
{
  Q_OBJECT
public:
  typedef QDialog Superclass;
  explicit qTarnelActionsDialog(QWidget* parent = nullptr);
  ~qTarnelActionsDialog() override;

  void addAction(QAction* action, const QString& group = QString());
  void addActions(const QList<QAction*>& actions, const QString& group = QString());
  void clear();
  void setActionsWithNoShortcutVisible(bool visible);
  void setMenuActionsVisible(bool visible);

protected:
  QScopedPointer<qTarnelActionsDialogPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelActionsDialog);
  Q_DISABLE_COPY(qTarnelActionsDialog);
};

#endif
