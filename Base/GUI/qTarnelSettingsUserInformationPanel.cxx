/*
 * Shows the fields of a vtkPersonInformation object and writes edits straight back to it, without
 * waiting for the settings to be applied. A change of the object from elsewhere comes back through
 * its ModifiedEvent and refreshes the fields. Because edits act immediately, a text snapshot of
 * the object is kept as the state to return to: applying renews it, resetting loads it back. Until
 * an object is set, edits are ignored.
 */
#include "qTarnelSettingsUserInformationPanel.h"
#include "ui_qTarnelSettingsUserInformationPanel.h"

#include <vtkCommand.h>
#include <vtkPersonInformation.h>
#include <vtkSmartPointer.h>

class qTarnelSettingsUserInformationPanelPrivate : public Ui_qTarnelSettingsUserInformationPanel
{
  Q_DECLARE_PUBLIC(qTarnelSettingsUserInformationPanel);

protected:
  qTarnelSettingsUserInformationPanel* const q_ptr;

public:
  explicit qTarnelSettingsUserInformationPanelPrivate(qTarnelSettingsUserInformationPanel& object)
    : q_ptr(&object)
  {
  }
  void init();

  // Holds a reference, so the object stays alive as long as the panel shows it.
  vtkSmartPointer<vtkPersonInformation> UserInfo;
  /// The text form of the user information when last applied.
  QByteArray Snapshot;
};

void qTarnelSettingsUserInformationPanelPrivate::init()
{
  Q_Q(qTarnelSettingsUserInformationPanel);
  this->setupUi(q);
  // editingFinished() comes from the user's Return key or loss of focus, not from setText(), so
  // refreshing such a field does not write it back to the object.
  QObject::connect(this->NameLineEdit, SIGNAL(editingFinished()), q, SLOT(onNameChanged()));
  QObject::connect(this->LoginLineEdit, SIGNAL(editingFinished()), q, SLOT(onLoginChanged()));
  // Unlike the other fields, this one reports each change of the text, so the format is judged
  // while the user types.
  QObject::connect(this->EmailLineEdit, SIGNAL(textChanged(QString)), q, SLOT(onEmailChanged(QString)));
  QObject::connect(this->OrganizationLineEdit, SIGNAL(editingFinished()), q, SLOT(onOrganizationChanged()));
  QObject::connect(this->OrganizationRoleLineEdit, SIGNAL(editingFinished()), q, SLOT(onOrganizationRoleChanged()));
  QObject::connect(this->ProcedureRoleLineEdit, SIGNAL(editingFinished()), q, SLOT(onProcedureRoleChanged()));
}

//-----------------------------------------------------------------------------
qTarnelSettingsUserInformationPanel::qTarnelSettingsUserInformationPanel(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSettingsUserInformationPanelPrivate(*this))
{
  Q_D(qTarnelSettingsUserInformationPanel);
  d->init();
}

qTarnelSettingsUserInformationPanel::~qTarnelSettingsUserInformationPanel() = default;

void qTarnelSettingsUserInformationPanel::setUserInformation(vtkPersonInformation* userInfo)
{
  Q_D(qTarnelSettingsUserInformationPanel);
  // Setting the same object again keeps the snapshot, and with it the chance to reset edits not
  // yet applied.
  if (userInfo == d->UserInfo)
  {
    return;
  }
  // Must run while UserInfo is still the old object, whose observer is to be removed.
  this->qvtkReconnect(d->UserInfo, userInfo, vtkCommand::ModifiedEvent, this, SLOT(updateFromUserInformation()));
  d->UserInfo = userInfo;
  // With a null object this returns at once and leaves the fields as they are; the snapshot below
  // becomes empty.
  this->updateFromUserInformation();
  d->Snapshot = userInfo ? QByteArray::fromStdString(userInfo->GetAsString()) : QByteArray();
}

void qTarnelSettingsUserInformationPanel::updateFromUserInformation()
{
  Q_D(qTarnelSettingsUserInformationPanel);
  if (!d->UserInfo)
  {
    return;
  }
  // The e-mail field is set without signals: an address shown back is not a
  // new edit.
  d->NameLineEdit->setText(QString::fromStdString(d->UserInfo->GetName()));
  d->LoginLineEdit->setText(QString::fromStdString(d->UserInfo->GetLogin()));
  // A ModifiedEvent caused by typing leads back here. Skipping an equal text leaves the field
  // alone, since setText() would move the cursor to the end in the middle of an edit.
  if (d->EmailLineEdit->text() != QString::fromStdString(d->UserInfo->GetEmail()))
  {
    const bool wasBlocked = d->EmailLineEdit->blockSignals(true);
    d->EmailLineEdit->setText(QString::fromStdString(d->UserInfo->GetEmail()));
    d->EmailLineEdit->blockSignals(wasBlocked);
  }
  d->OrganizationLineEdit->setText(QString::fromStdString(d->UserInfo->GetOrganization()));
  d->OrganizationRoleLineEdit->setText(QString::fromStdString(d->UserInfo->GetOrganizationRole()));
  d->ProcedureRoleLineEdit->setText(QString::fromStdString(d->UserInfo->GetProcedureRole()));
  this->resetWarnings();
}

void qTarnelSettingsUserInformationPanel::resetWarnings()
{
  Q_D(qTarnelSettingsUserInformationPanel);
  d->EmailValidationLabel->clear();
}

void qTarnelSettingsUserInformationPanel::onNameChanged()
{
  Q_D(qTarnelSettingsUserInformationPanel);
  if (d->UserInfo)
  {
    d->UserInfo->SetName(d->NameLineEdit->text().toStdString());
  }
}

void qTarnelSettingsUserInformationPanel::onLoginChanged()
{
  Q_D(qTarnelSettingsUserInformationPanel);
  if (d->UserInfo)
  {
    d->UserInfo->SetLogin(d->LoginLineEdit->text().toStdString());
  }
}

void qTarnelSettingsUserInformationPanel::onEmailChanged(QString value)
{
  Q_D(qTarnelSettingsUserInformationPanel);
  if (!d->UserInfo)
  {
    return;
  }
  // The label is set after this call because a ModifiedEvent from it runs
  // updateFromUserInformation(), which clears the label; a warning written earlier would be lost.
  const bool valid = d->UserInfo->SetEmail(value.toStdString());
  if (valid)
  {
    d->EmailValidationLabel->clear();
  }
  else
  {
    d->EmailValidationLabel->setText(tr("Invalid format"));
  }
}

void qTarnelSettingsUserInformationPanel::onOrganizationChanged()
{
  Q_D(qTarnelSettingsUserInformationPanel);
  if (d->UserInfo)
  {
    d->UserInfo->SetOrganization(d->OrganizationLineEdit->text().toStdString());
  }
}

void qTarnelSettingsUserInformationPanel::onOrganizationRoleChanged()
{
  Q_D(qTarnelSettingsUserInformationPanel);
  if (d->UserInfo)
  {
    d->UserInfo->SetOrganizationRole(d->OrganizationRoleLineEdit->text().toStdString());
  }
}

void qTarnelSettingsUserInformationPanel::onProcedureRoleChanged()
{
  Q_D(qTarnelSettingsUserInformationPanel);
  if (d->UserInfo)
  {
    d->UserInfo->SetProcedureRole(d->ProcedureRoleLineEdit->text().toStdString());
  }
}

void qTarnelSettingsUserInformationPanel::applySettings()
{
  Q_D(qTarnelSettingsUserInformationPanel);
  if (d->UserInfo)
  {
    // From now on resetSettings() returns to this state. If the name was "A" and is edited to "B",
    // a reset gives "A" before this line has run and "B" afterwards.
    d->Snapshot = QByteArray::fromStdString(d->UserInfo->GetAsString());
  }
  // Replaces an e-mail text that differs from what the object holds, and clears the warning.
  this->updateFromUserInformation();
  this->Superclass::applySettings();
}

void qTarnelSettingsUserInformationPanel::resetSettings()
{
  Q_D(qTarnelSettingsUserInformationPanel);
  if (d->UserInfo)
  {
    // The object already contains the unapplied edits, so they are undone by loading the whole
    // snapshot, not field by field.
    d->UserInfo->SetFromString(d->Snapshot.toStdString());
  }
  // Called directly so that the fields and the warning are refreshed even if loading the snapshot
  // sends no ModifiedEvent.
  this->updateFromUserInformation();
  this->Superclass::resetSettings();
}
