/*
 * Runs a terminology navigator as a modal dialog and hands the choice back to the caller. The
 * public class is a plain QObject; its private class is the actual QDialog and holds the
 * navigator, the buttons and the bundle. exec() passes the bundle to the navigator, waits for the
 * user and reads it back only on acceptance. The static getTerminology functions wrap that whole
 * sequence around a temporary dialog, one for a bundle and one for a bare entry.
 */
#include "qTarnelTerminologySelectorDialog.h"

#include <vtkTarnelTerminologyEntry.h>

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

//-----------------------------------------------------------------------------
class qTarnelTerminologySelectorDialogPrivate : public QDialog
{
public:
  // Only the address of the object is stored, because the public object is still being constructed
  // when it passes itself in. The rest of the set-up waits for init().
  qTarnelTerminologySelectorDialogPrivate(qTarnelTerminologySelectorDialog& object, QWidget* parent)
    : QDialog(parent)
    , q_ptr(&object)
  {
  }
  void init();

  qTarnelTerminologySelectorDialog* const q_ptr;
  qTarnelTerminologyNavigatorWidget* NavigatorWidget = nullptr;
  QPushButton* SelectButton = nullptr;
  QPushButton* CancelButton = nullptr;
  // The starting choice before exec() and the accepted one after it; cancelling leaves it as it
  // was.
  qTarnelTerminologyNavigatorWidget::TerminologyInfoBundle TerminologyInfo;
};

//-----------------------------------------------------------------------------
void qTarnelTerminologySelectorDialogPrivate::init()
{
  this->setWindowTitle("Terminology");
  QVBoxLayout* layout = new QVBoxLayout(this);
  layout->setSpacing(4);
  layout->setContentsMargins(0, 0, 0, 0);
  // Created without a parent; adding it to the dialog's layout makes the dialog its parent, and so
  // its owner.
  this->NavigatorWidget = new qTarnelTerminologyNavigatorWidget;
  layout->addWidget(this->NavigatorWidget);
  QHBoxLayout* buttons = new QHBoxLayout;
  buttons->setSpacing(4);
  buttons->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(buttons);
  this->SelectButton = new QPushButton("Select", this);
  this->SelectButton->setObjectName("SelectButton");
  this->SelectButton->setDefault(true);
  // Stays disabled until the navigator reports a valid selection through the connection made
  // below.
  this->SelectButton->setEnabled(false);
  // The stretch factors 2 and 1 share the row about two to one: of 300 pixels, Select gets about
  // 200 and Cancel about 100.
  buttons->addWidget(this->SelectButton, 2);
  this->CancelButton = new QPushButton("Cancel", this);
  this->CancelButton->setObjectName("CancelButton");
  buttons->addWidget(this->CancelButton, 1);

  // The slot lives in the public class because this private class has no Q_OBJECT macro and cannot
  // declare slots of its own. Connecting here, before exec() fills the navigator, lets validity
  // signals sent during filling reach the button.
  QObject::connect(this->NavigatorWidget, SIGNAL(selectionValidityChanged(bool)), this->q_ptr,
    SLOT(setSelectButtonEnabled(bool)));
  // accept() and reject() are QDialog's own slots; they end the modal loop with the result that
  // exec() turns into true or false.
  QObject::connect(this->NavigatorWidget, SIGNAL(typeDoubleClicked()), this, SLOT(accept()));
  QObject::connect(this->NavigatorWidget, SIGNAL(colorDoubleClicked()), this, SLOT(accept()));
  QObject::connect(this->SelectButton, SIGNAL(clicked()), this, SLOT(accept()));
  QObject::connect(this->CancelButton, SIGNAL(clicked()), this, SLOT(reject()));
}

//-----------------------------------------------------------------------------
qTarnelTerminologySelectorDialog::qTarnelTerminologySelectorDialog(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelTerminologySelectorDialogPrivate(*this, qobject_cast<QWidget*>(parent)))
{
  Q_D(qTarnelTerminologySelectorDialog);
  d->init();
}

//-----------------------------------------------------------------------------
qTarnelTerminologySelectorDialog::qTarnelTerminologySelectorDialog(TerminologyInfoBundle& initial, QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelTerminologySelectorDialogPrivate(*this, qobject_cast<QWidget*>(parent)))
{
  Q_D(qTarnelTerminologySelectorDialog);
  // Only stored at this point; the navigator does not see it until exec().
  d->TerminologyInfo = initial;
  d->init();
}

//-----------------------------------------------------------------------------
qTarnelTerminologySelectorDialog::~qTarnelTerminologySelectorDialog() = default;

//-----------------------------------------------------------------------------
bool qTarnelTerminologySelectorDialog::exec()
{
  Q_D(qTarnelTerminologySelectorDialog);
  d->NavigatorWidget->setTerminologyInfo(d->TerminologyInfo);
  // Done after the navigator is filled and after any change to the override section, so the size
  // fits what will be shown.
  d->adjustSize();
  // Blocks until the dialog is closed. Escape and the window's close button count as rejection,
  // just like Cancel.
  const bool accepted = d->QDialog::exec() == QDialog::Accepted;
  if (accepted)
  {
    d->NavigatorWidget->terminologyInfo(d->TerminologyInfo);
  }
  return accepted;
}

//-----------------------------------------------------------------------------
bool qTarnelTerminologySelectorDialog::overrideSectionVisible() const
{
  Q_D(const qTarnelTerminologySelectorDialog);
  return d->NavigatorWidget->overrideSectionVisible();
}

//-----------------------------------------------------------------------------
void qTarnelTerminologySelectorDialog::setOverrideSectionVisible(bool visible)
{
  Q_D(qTarnelTerminologySelectorDialog);
  d->NavigatorWidget->setOverrideSectionVisible(visible);
}

//-----------------------------------------------------------------------------
void qTarnelTerminologySelectorDialog::setSelectButtonEnabled(bool enabled)
{
  Q_D(qTarnelTerminologySelectorDialog);
  d->SelectButton->setEnabled(enabled);
}

//-----------------------------------------------------------------------------
void qTarnelTerminologySelectorDialog::terminologyInfo(TerminologyInfoBundle& info)
{
  Q_D(qTarnelTerminologySelectorDialog);
  info = d->TerminologyInfo;
}

//-----------------------------------------------------------------------------
bool qTarnelTerminologySelectorDialog::getTerminology(TerminologyInfoBundle& info, QObject* parent)
{
  qTarnelTerminologySelectorDialog dialog(info, parent);
  const bool accepted = dialog.exec();
  // Copied back even after a cancel, which is harmless to the caller's choice: the dialog's bundle
  // then still holds what it was constructed with.
  dialog.terminologyInfo(info);
  return accepted;
}

//-----------------------------------------------------------------------------
bool qTarnelTerminologySelectorDialog::getTerminology(vtkTarnelTerminologyEntry* entry, QObject* parent)
{
  // A null entry gives false without showing a dialog, the same result as a cancel.
  if (!entry)
  {
    return false;
  }
  TerminologyInfoBundle bundle;
  // The dialog works on a copy, so the caller's entry stays untouched unless the user selects.
  bundle.GetTerminologyEntry()->Copy(entry);
  qTarnelTerminologySelectorDialog dialog(bundle, parent);
  dialog.setOverrideSectionVisible(false);
  if (!dialog.exec())
  {
    return false;
  }
  dialog.terminologyInfo(bundle);
  // Copies into the caller's object instead of replacing it, so pointers to the entry held
  // elsewhere see the new choice.
  entry->Copy(bundle.GetTerminologyEntry());
  return true;
}
