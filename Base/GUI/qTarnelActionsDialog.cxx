/*
 * Joins a list of actions with a web page in one dialog. The list methods pass straight to the
 * form's ActionsWidget, while the constructor adds the web view, if one can be made, and points it
 * at the documentation.
 */
#include "qTarnelActionsDialog.h"

#include "ui_qTarnelActionsDialog.h"

#include "qTarnelWebEngineLoader.h"

#include <qTarnelCoreApplication.h>

#include <QUrl>
#include <QVariant>

class qTarnelActionsDialogPrivate : public Ui_qTarnelActionsDialog
{
public:
  /// A QWebEngineView, made by the web engine's library (loaded with the
  /// first dialog); none when that library does not load.
  QWidget* WebView = nullptr;
};

qTarnelActionsDialog::qTarnelActionsDialog(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelActionsDialogPrivate)
{
  Q_D(qTarnelActionsDialog);
  const QString name = this->objectName();
  d->setupUi(this);
  if (!name.isEmpty())
  {
    this->setObjectName(name);
  }
  // The view is created by class name and handled as a plain QWidget, so this code needs no web
  // engine header. Without the engine the dialog still works, with the grid cell left empty.
  d->WebView = qTarnelWebEngineLoader::createWidget("QWebEngineView");
  if (d->WebView)
  {
    d->WebView->setObjectName("WebView");
    d->gridLayout->addWidget(d->WebView, 0, 0);
    qTarnelCoreApplication* app = qTarnelCoreApplication::application();
    const QString baseUrl = app ? app->documentationBaseUrl() : QString();
    // The address is set as a property because QWidget has no method for it. A translation may
    // name another page but has to keep %1, which takes the base address.
    d->WebView->setProperty("url", QUrl(tr("%1/user_guide/user_interface.html#mouse-keyboard-shortcuts").arg(baseUrl)));
  }
}

qTarnelActionsDialog::~qTarnelActionsDialog() = default;

void qTarnelActionsDialog::addAction(QAction* action, const QString& group)
{
  Q_D(qTarnelActionsDialog);
  d->ActionsWidget->addAction(action, group);
}

void qTarnelActionsDialog::addActions(const QList<QAction*>& actions, const QString& group)
{
  Q_D(qTarnelActionsDialog);
  d->ActionsWidget->addActions(actions, group);
}

void qTarnelActionsDialog::clear()
{
  Q_D(qTarnelActionsDialog);
  d->ActionsWidget->clear();
}

void qTarnelActionsDialog::setActionsWithNoShortcutVisible(bool visible)
{
  Q_D(qTarnelActionsDialog);
  d->ActionsWidget->setActionsWithNoShortcutVisible(visible);
}

void qTarnelActionsDialog::setMenuActionsVisible(bool visible)
{
  Q_D(qTarnelActionsDialog);
  d->ActionsWidget->setMenuActionsVisible(visible);
}
