/*
 * Wraps the terminology editor widget in a modal dialog with Save and Cancel. The private class is
 * the actual QDialog, while the public class is a plain QObject that drives it. A bundle is copied
 * from the caller into the private object, from there into the editor widget when exec starts, and
 * back again only after Save. The static functions run this whole path on a dialog that lives on
 * the stack.
 */
#include "qTarnelTerminologyEditorDialog.h"

#include "qTarnelTerminologyEditorWidget.h"

#include <vtkTarnelTerminologyEntry.h>

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

//-----------------------------------------------------------------------------
class qTarnelTerminologyEditorDialogPrivate : public QDialog
{
public:
  qTarnelTerminologyEditorDialogPrivate(qTarnelTerminologyEditorDialog& object, QWidget* parent)
    : QDialog(parent)
    , q_ptr(&object)
  {
  }
  void init();

  qTarnelTerminologyEditorDialog* const q_ptr;
  // The widgets are created in init and belong to the dialog as children. exec and
  // setSaveButtonEnabled use these pointers without a test, so each constructor has to call init.
  qTarnelTerminologyEditorWidget* EditorWidget = nullptr;
  QPushButton* SaveButton = nullptr;
  QPushButton* CancelButton = nullptr;
  // The caller's bundle at first, then the result of the last saved run; edits in progress live in
  // the editor widget.
  qTarnelTerminologyNavigatorWidget::TerminologyInfoBundle TerminologyInfo;
};

//-----------------------------------------------------------------------------
void qTarnelTerminologyEditorDialogPrivate::init()
{
  this->setWindowTitle("Edit terminology");
  QVBoxLayout* layout = new QVBoxLayout(this);
  layout->setSpacing(4);
  layout->setContentsMargins(0, 0, 0, 0);
  this->EditorWidget = new qTarnelTerminologyEditorWidget(this);
  layout->addWidget(this->EditorWidget);
  QHBoxLayout* buttons = new QHBoxLayout;
  buttons->setSpacing(4);
  buttons->setContentsMargins(4, 4, 4, 4);
  buttons->addSpacing(16);
  this->SaveButton = new QPushButton("Save", this);
  this->SaveButton->setObjectName("SaveButton");
  this->SaveButton->setDefault(true);
  // Stretch 2 against 1: of 300 pixels shared by the buttons, Save gets about 200 and Cancel about
  // 100.
  buttons->addWidget(this->SaveButton, 2);
  this->CancelButton = new QPushButton("Cancel", this);
  this->CancelButton->setObjectName("CancelButton");
  buttons->addWidget(this->CancelButton, 1);
  layout->addLayout(buttons);
  QObject::connect(this->SaveButton, SIGNAL(clicked()), this, SLOT(accept()));
  // Closing the window or pressing Escape also ends in reject, so both count as Cancel.
  QObject::connect(this->CancelButton, SIGNAL(clicked()), this, SLOT(reject()));
}

//-----------------------------------------------------------------------------
qTarnelTerminologyEditorDialog::qTarnelTerminologyEditorDialog(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelTerminologyEditorDialogPrivate(*this, qobject_cast<QWidget*>(parent)))
{
  // A parent that is not a widget is cast to null, and the dialog window then has no parent
  // window.
  Q_D(qTarnelTerminologyEditorDialog);
  d->init();
}

//-----------------------------------------------------------------------------
qTarnelTerminologyEditorDialog::qTarnelTerminologyEditorDialog(TerminologyInfoBundle& initial, QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelTerminologyEditorDialogPrivate(*this, qobject_cast<QWidget*>(parent)))
{
  Q_D(qTarnelTerminologyEditorDialog);
  // Only stored here; the editor widget receives it when exec runs.
  d->TerminologyInfo = initial;
  d->init();
}

//-----------------------------------------------------------------------------
qTarnelTerminologyEditorDialog::~qTarnelTerminologyEditorDialog() = default;

//-----------------------------------------------------------------------------
void qTarnelTerminologyEditorDialog::setSaveButtonEnabled(bool enabled)
{
  Q_D(qTarnelTerminologyEditorDialog);
  d->SaveButton->setEnabled(enabled);
}

//-----------------------------------------------------------------------------
bool qTarnelTerminologyEditorDialog::exec()
{
  Q_D(qTarnelTerminologyEditorDialog);
  // Reloading the widget at each run drops whatever was typed in an earlier run that was
  // cancelled.
  d->EditorWidget->setTerminologyInfo(d->TerminologyInfo);
  d->adjustSize();
  const bool accepted = d->QDialog::exec() == QDialog::Accepted;
  if (accepted)
  {
    d->EditorWidget->terminologyInfo(d->TerminologyInfo);
  }
  return accepted;
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyEditorDialog::terminologyInfo(TerminologyInfoBundle& info)
{
  Q_D(qTarnelTerminologyEditorDialog);
  info = d->TerminologyInfo;
}

//-----------------------------------------------------------------------------
bool qTarnelTerminologyEditorDialog::getTerminology(TerminologyInfoBundle& info, QObject* parent)
{
  qTarnelTerminologyEditorDialog dialog(info, parent);
  const bool accepted = dialog.exec();
  // Needs no test of the result: after a cancel the dialog still holds its copy of the initial
  // bundle, so the caller gets the same values back.
  dialog.terminologyInfo(info);
  return accepted;
}

//-----------------------------------------------------------------------------
bool qTarnelTerminologyEditorDialog::getTerminology(vtkTarnelTerminologyEntry* entry, QObject* parent)
{
  if (!entry)
  {
    return false;
  }
  TerminologyInfoBundle bundle;
  // The dialog works on a copy, so the caller's entry stays as it was until Save. A name or colour
  // edited in the dialog is dropped, as only the entry is copied back.
  bundle.GetTerminologyEntry()->Copy(entry);
  qTarnelTerminologyEditorDialog dialog(bundle, parent);
  if (!dialog.exec())
  {
    return false;
  }
  dialog.terminologyInfo(bundle);
  entry->Copy(bundle.GetTerminologyEntry());
  return true;
}
