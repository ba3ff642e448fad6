/*
 * Wraps the manager widget in a window and decides whether a restart is due by comparing settings,
 * not by counting events. init() takes a snapshot of three settings values; model signals and
 * batch changes lead to updateButtons(), which reads the values again and hands the result to
 * setRestartRequested(). The inner widget holds the model pointer, so the dialog asks for it
 * there. Closing through a button or the window frame first goes through the widget's
 * confirmClose(), which can keep the window open while work is running.
 */
#include "qTarnelExtensionsManagerDialog.h"

#include "qTarnelApplication.h"
#include "qTarnelExtensionsManagerWidget.h"

#include <qTarnelExtensionsManagerModel.h>

#include <ctkSettingsDialog.h>
#include <ctkSettingsPanel.h>

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

class qTarnelExtensionsManagerDialogPrivate
{
  Q_DECLARE_PUBLIC(qTarnelExtensionsManagerDialog);

protected:
  qTarnelExtensionsManagerDialog* const q_ptr;

public:
  explicit qTarnelExtensionsManagerDialogPrivate(qTarnelExtensionsManagerDialog& object)
    : q_ptr(&object)
  {
  }
  // Called from the body of the dialog's constructor and not from the constructor above, because
  // it calls setRestartRequested(), which reaches this object through d_ptr, and d_ptr is set only
  // once this object has been built.
  void init();
  void updateButtons();
  QSettings* settings() const;

  qTarnelExtensionsManagerWidget* ExtensionsManagerWidget = nullptr;
  QLabel* RestartRequestedLabel = nullptr;
  QDialogButtonBox* ButtonBox = nullptr;
  bool RestartRequested = false;
  // The three values as init() found them. They are not taken again later, so a setting that
  // returns to its first value compares equal and the restart request is withdrawn.
  QStringList PreviousModulesAdditionalPaths;
  QStringList PreviousExtensionsScheduledForUninstall;
  QVariantMap PreviousExtensionsScheduledForUpdate;
};

// Null when there is no qTarnelApplication: init() then leaves the snapshots empty and
// updateButtons() reports no change.
QSettings* qTarnelExtensionsManagerDialogPrivate::settings() const
{
  qTarnelApplication* app = qTarnelApplication::application();
  return app ? app->revisionUserSettings() : nullptr;
}

void qTarnelExtensionsManagerDialogPrivate::init()
{
  Q_Q(qTarnelExtensionsManagerDialog);
  if (q->objectName().isEmpty())
  {
    q->setObjectName("qTarnelExtensionsManagerDialog");
  }
  q->resize(708, 471);
  q->setWindowIcon(QIcon(":/Icons/ExtensionDefaultIcon.png"));
  q->setWindowTitle(qTarnelExtensionsManagerDialog::tr("Extensions Manager"));
  QVBoxLayout* layout = new QVBoxLayout(q);
  layout->setObjectName("verticalLayout");
  this->ExtensionsManagerWidget = new qTarnelExtensionsManagerWidget(q);
  this->ExtensionsManagerWidget->setObjectName("ExtensionsManagerWidget");
  this->ExtensionsManagerWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
  layout->addWidget(this->ExtensionsManagerWidget);
  QHBoxLayout* row = new QHBoxLayout;
  row->setObjectName("horizontalLayout");
  this->RestartRequestedLabel =
    new QLabel(qTarnelExtensionsManagerDialog::tr("<font color=\"red\">* Restart requested</font>"), q);
  this->RestartRequestedLabel->setObjectName("RestartRequestedLabel");
  row->addWidget(this->RestartRequestedLabel);
  row->addStretch(1);
  this->ButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Close, Qt::Horizontal, q);
  this->ButtonBox->setObjectName("ButtonBox");
  row->addWidget(this->ButtonBox);
  layout->addLayout(row);
  QObject::connect(this->ButtonBox, SIGNAL(accepted()), q, SLOT(accept()));
  QObject::connect(this->ButtonBox, SIGNAL(rejected()), q, SLOT(reject()));
  // The slot takes no argument and reads the state back with isInBatchProcessing(). This works
  // because the widget stores its flag before it emits the signal.
  QObject::connect(this->ExtensionsManagerWidget, SIGNAL(inBatchProcessing(bool)), q, SLOT(onBatchProcessingChanged()));
  this->ButtonBox->button(QDialogButtonBox::Ok)->setText(qTarnelExtensionsManagerDialog::tr("Restart"));
  // Touches the label and the Restart button, so both must exist by now.
  q->setRestartRequested(false);

  if (QSettings* settings = this->settings())
  {
    this->PreviousModulesAdditionalPaths = settings->value("Modules/AdditionalPaths").toStringList();
    this->PreviousExtensionsScheduledForUninstall = settings->value("Extensions/ScheduledForUninstall").toStringList();
    this->PreviousExtensionsScheduledForUpdate = settings->value("Extensions/ScheduledForUpdate").toMap();
  }
  qTarnelApplication* app = qTarnelApplication::application();
  ctkSettingsDialog* settingsDialog = app ? app->settingsDialog() : nullptr;
  ctkSettingsPanel* panel = settingsDialog ? settingsDialog->panel(qTarnelApplication::tr("Extensions")) : nullptr;
  // The panel is known here only as a ctkSettingsPanel, so its signal is looked up by name first;
  // a panel without it is left unconnected and Qt prints no connection warning.
  if (panel && panel->metaObject()->indexOfSignal("extensionsServerUrlChanged(QString)") >= 0)
  {
    QObject::connect(panel, SIGNAL(extensionsServerUrlChanged(QString)), this->ExtensionsManagerWidget,
      SLOT(refreshInstallWidget()));
  }
}

// Recomputes both button states from scratch, so it can be called at any time after init() and any
// number of times.
void qTarnelExtensionsManagerDialogPrivate::updateButtons()
{
  Q_Q(qTarnelExtensionsManagerDialog);
  bool changed = false;
  if (QSettings* settings = this->settings())
  {
    // Writes out pending changes and reloads those made through other QSettings objects or
    // processes, so that the comparison sees current values.
    settings->sync();
    changed = settings->value("Modules/AdditionalPaths").toStringList() != this->PreviousModulesAdditionalPaths ||
              settings->value("Extensions/ScheduledForUninstall").toStringList() !=
                this->PreviousExtensionsScheduledForUninstall ||
              settings->value("Extensions/ScheduledForUpdate").toMap() != this->PreviousExtensionsScheduledForUpdate;
  }
  // Disabling the box also disables the buttons in it. A Restart button enabled by the next call
  // stays unusable until the box itself is enabled again at the end of the batch.
  this->ButtonBox->setEnabled(!this->ExtensionsManagerWidget->isInBatchProcessing());
  q->setRestartRequested(changed);
}

qTarnelExtensionsManagerDialog::qTarnelExtensionsManagerDialog(QWidget* parent)
  : QDialog(parent)
  , d_ptr(new qTarnelExtensionsManagerDialogPrivate(*this))
{
  Q_D(qTarnelExtensionsManagerDialog);
  d->init();
}

// Defined here, where the private class is complete, because QScopedPointer needs the full type to
// delete it.
qTarnelExtensionsManagerDialog::~qTarnelExtensionsManagerDialog() = default;

qTarnelExtensionsManagerModel* qTarnelExtensionsManagerDialog::extensionsManagerModel() const
{
  Q_D(const qTarnelExtensionsManagerDialog);
  return d->ExtensionsManagerWidget->extensionsManagerModel();
}

// Hands the model to the widget and listens to it as well. With a null model the old connections
// are dropped and the buttons keep their last state.
void qTarnelExtensionsManagerDialog::setExtensionsManagerModel(qTarnelExtensionsManagerModel* model)
{
  Q_D(qTarnelExtensionsManagerDialog);
  qTarnelExtensionsManagerModel* previous = this->extensionsManagerModel();
  if (previous == model)
  {
    return;
  }
  if (previous)
  {
    // Removes just the connections that end at this dialog; the widget drops its own when it gets
    // the new model.
    disconnect(previous, nullptr, this, nullptr);
  }
  d->ExtensionsManagerWidget->setExtensionsManagerModel(model);
  if (!model)
  {
    return;
  }
  d->updateButtons();
  for (const char* signal : { SIGNAL(modelUpdated()), SIGNAL(extensionInstalled(QString)),
         SIGNAL(extensionScheduledForUninstall(QString)), SIGNAL(extensionCancelledScheduleForUninstall(QString)),
         SIGNAL(extensionScheduledForUpdate(QString)), SIGNAL(extensionCancelledScheduleForUpdate(QString)),
         SIGNAL(extensionEnabledChanged(QString, bool)), SIGNAL(extensionUninstalled(QString)) })
  {
    // The signals carry different arguments, which Qt drops for a slot that takes none. A new
    // model signal that can alter one of the compared settings belongs in this list, or the
    // restart notice will lag behind.
    connect(model, signal, this, SLOT(onModelUpdated()));
  }
}

bool qTarnelExtensionsManagerDialog::restartRequested() const
{
  Q_D(const qTarnelExtensionsManagerDialog);
  return d->RestartRequested;
}

void qTarnelExtensionsManagerDialog::setRestartRequested(bool value)
{
  Q_D(qTarnelExtensionsManagerDialog);
  d->RestartRequested = value;
  d->RestartRequestedLabel->setVisible(value);
  d->ButtonBox->button(QDialogButtonBox::Ok)->setEnabled(value);
}

void qTarnelExtensionsManagerDialog::setFocusToSearchBox()
{
  Q_D(qTarnelExtensionsManagerDialog);
  d->ExtensionsManagerWidget->setFocusToSearchBox();
}

void qTarnelExtensionsManagerDialog::onModelUpdated()
{
  Q_D(qTarnelExtensionsManagerDialog);
  d->updateButtons();
}

void qTarnelExtensionsManagerDialog::onBatchProcessingChanged()
{
  Q_D(qTarnelExtensionsManagerDialog);
  d->updateButtons();
}

// Answers the event without calling QDialog::closeEvent(), which would go through reject() and so
// put the question from there.
void qTarnelExtensionsManagerDialog::closeEvent(QCloseEvent* event)
{
  Q_D(qTarnelExtensionsManagerDialog);
  if (d->ExtensionsManagerWidget->confirmClose())
  {
    event->accept();
  }
  else
  {
    event->ignore();
  }
}

// When the user chooses to wait, the base call is skipped, so the dialog stays open and no result
// is set.
void qTarnelExtensionsManagerDialog::accept()
{
  Q_D(qTarnelExtensionsManagerDialog);
  if (d->ExtensionsManagerWidget->confirmClose())
  {
    QDialog::accept();
  }
}

void qTarnelExtensionsManagerDialog::reject()
{
  Q_D(qTarnelExtensionsManagerDialog);
  if (d->ExtensionsManagerWidget->confirmClose())
  {
    QDialog::reject();
  }
}
