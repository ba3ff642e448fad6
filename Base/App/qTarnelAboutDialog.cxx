/*
 * Fills the about box once, in the constructor, from what the running application object reports,
 * so later changes to that object do not show. The private class carries the generated form's
 * widgets, and setLogo can replace the picture afterwards. Without an application object the box
 * still opens, showing just the name.
 */
#include "qTarnelAboutDialog.h"

#include "ui_qTarnelAboutDialog.h"

#include <qTarnelApplication.h>
#include <qTarnelApplicationUpdateManager.h>

class qTarnelAboutDialogPrivate : public Ui_qTarnelAboutDialog
{
};

qTarnelAboutDialog::qTarnelAboutDialog(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelAboutDialogPrivate)
{
  Q_D(qTarnelAboutDialog);
  d->setupUi(this);
  qTarnelCoreApplication* app = qTarnelApplication::application();
  // Either lookup can come back null, so app is tested again before each later use.
  if (!app)
  {
    app = qTarnelCoreApplication::application();
  }
  const QString displayName = app ? app->mainApplicationDisplayName() : QCoreApplication::applicationName();
  this->setWindowTitle(tr("About %1").arg(displayName));

  QTextBrowser* credits = d->CreditsTextBrowser;
  // The size applies to text added after the call, so it has to come before the append: 25 points
  // for the name, 11 from there on.
  credits->setFontPointSize(25);
  credits->append(displayName);
  credits->setFontPointSize(11);
  credits->append("");
  if (app && app->isCustomMainApplication())
  {
    credits->append(QCoreApplication::applicationVersion() + " (" + app->mainApplicationRepositoryRevision() + ")");
    credits->append("");
  }
  else if (app)
  {
    credits->append(
      QCoreApplication::applicationVersion() + " " + "r" + app->revision() + " / " + app->repositoryRevision());
    credits->append("");
    qTarnelApplicationUpdateManager* updateManager = app->applicationUpdateManager();
    // The manager is tested before it is asked, so a null one just leaves the notice out.
    if (qTarnelApplicationUpdateManager::isApplicationUpdateEnabled() && updateManager &&
        updateManager->isUpdateAvailable())
    {
      const QString notice = tr("New application version is available: %1").arg(updateManager->latestReleaseVersion());
      credits->insertHtml(QString("<b><a href=\"%1\"><font color=\"orange\">%2</font></a></b>")
                            .arg(updateManager->applicationDownloadPageUrl().toString())
                            .arg(notice));
      credits->append("");
    }
    credits->append("");
  }
  if (app)
  {
    credits->insertHtml(app->acknowledgment());
    credits->insertHtml(app->libraries());
    d->TarnelLinksTextBrowser->insertHtml(app->copyrights());
  }
  // Adding text can leave the view at its end; this brings the name at the top back into sight.
  credits->moveCursor(QTextCursor::Start, QTextCursor::MoveAnchor);
  connect(d->ButtonBox, SIGNAL(rejected()), this, SLOT(close()));
}

qTarnelAboutDialog::~qTarnelAboutDialog() = default;

void qTarnelAboutDialog::setLogo(const QPixmap& logo)
{
  Q_D(qTarnelAboutDialog);
  d->TarnelLabel->setPixmap(logo);
}
