#ifndef qTarnelAboutDialog_h
#define qTarnelAboutDialog_h

#include "qTarnelBaseQTAppExport.h"

#include <QDialog>
#include <QScopedPointer>

class qTarnelAboutDialogPrivate;

/// \brief The about box: logo, display name, version and revision, a
/// notice when a newer release is known, acknowledgments, the libraries
/// the application is built on and a row of links.
class QTARNELBASEQTAPP_EXPORT qTarnelAboutDialog : public QDialog
{
  Q_OBJECT
public:
  typedef QDialog Superclass;
  explicit qTarnelAboutDialog(QWidget* parent = nullptr);
  ~qTarnelAboutDialog() override;

  Q_INVOKABLE void setLogo(const QPixmap& logo);

protected:
  QScopedPointer<qTarnelAboutDialogPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelAboutDialog);
  Q_DISABLE_COPY(qTarnelAboutDialog);
};

#endif
