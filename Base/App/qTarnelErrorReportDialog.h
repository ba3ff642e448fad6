#ifndef qTarnelErrorReportDialog_h
#define qTarnelErrorReportDialog_h

#include "qTarnelBaseQTAppExport.h"

#include <QDialog>
#include <QScopedPointer>

class qTarnelErrorReportDialogPrivate;

/// \brief Tells the user where to report problems and lists the recent
/// log files of the application, newest first, with the content of the
/// chosen one; the content can be copied (after editing it, when "Edit Log"
/// is ticked), and the file or its folder opened with the desktop's
/// programs. No log file is ever written.
class QTARNELBASEQTAPP_EXPORT qTarnelErrorReportDialog : public QDialog
{
  Q_OBJECT
public:
  typedef QDialog Superclass;
  explicit qTarnelErrorReportDialog(QWidget* parent = nullptr);
  ~qTarnelErrorReportDialog() override;

protected slots:
  void onLogFileOpen();
  void onLogFileLocationOpen();
  void onLogCopy();
  void onLogFileSelectionChanged();
  void onLogFileEditClicked(bool);

protected:
  QScopedPointer<qTarnelErrorReportDialogPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelErrorReportDialog);
  Q_DISABLE_COPY(qTarnelErrorReportDialog);
};

#endif
